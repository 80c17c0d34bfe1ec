#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "display/module_commands.h"
#include "display/serial_display.h"

enum {
    WRITER_FREE = 0,      /* the record may be used for a new thread          */
    WRITER_RUNNING = 1,   /* the thread runs; the stop waits for it           */
    WRITER_ENDED = 2,     /* the thread has finished                          */
    WRITER_ABANDONED = 3  /* the stop gave up waiting: the thread cleans up   */
};

enum { WRITER_COUNT = 2 };

/* One writer thread's record. Static, so that it outlives a thread that a
 * stop had to leave behind. */
struct SerialWriter {
    char port_name[8];
    unsigned baud;
    HANDLE thread, stop_event, wake_event;
    /* Shared with the user-interface thread under lock. */
    CRITICAL_SECTION lock;
    int lock_made;
    char latest[LCD_MAX_LINES][LCD_MAX_WIDTH];
    unsigned latest_serial;
    /* The thread's own. */
    LcdText model;            /* wanted: the text taken; shown: what the module has */
    unsigned taken_serial;
    ModuleBatch batch;
    HANDLE port;
    HANDLE write_event, read_event;
    OVERLAPPED write_overlapped, read_overlapped;
    int write_pending, read_pending;
    unsigned char read_buffer[16];
    volatile LONG state;
};

static SerialWriter writers[WRITER_COUNT];
static SerialWriter *running;

typedef BOOL(WINAPI *CancelIoProc)(HANDLE file);

static CancelIoProc FindCancelIo(void)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? (CancelIoProc)GetProcAddress(kernel, "CancelIo") : 0;
}

/* 8 data bits, no parity, one stop bit, no flow control of either kind;
 * writes and reads without time-outs (the thread bounds its own waits). A
 * line the device refuses to change (it may have these settings already)
 * is used as it is. */
static HANDLE OpenModulePort(const char *name, unsigned baud)
{
    HANDLE port = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, 0, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, 0);
    if (port == INVALID_HANDLE_VALUE)
        return 0;
    DCB line;
    memset(&line, 0, sizeof line);
    line.DCBlength = sizeof line;
    if (!GetCommState(port, &line)) {
        CloseHandle(port);
        return 0;
    }
    line.BaudRate = baud;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fNull = FALSE;
    line.fAbortOnError = FALSE;
    SetCommState(port, &line);
    COMMTIMEOUTS timeouts;
    memset(&timeouts, 0, sizeof timeouts);
    SetCommTimeouts(port, &timeouts);
    return port;
}

/* Ends what is pending on the port and closes it. */
static void DropPort(SerialWriter *w)
{
    if (!w->port)
        return;
    static CancelIoProc cancelIo = FindCancelIo();
    if ((w->read_pending || w->write_pending) && !(cancelIo && cancelIo(w->port))) {
        CloseHandle(w->port);
        w->port = 0;
    }
    DWORD count;
    if (w->read_pending && WaitForSingleObject(w->read_event, 1000) == WAIT_OBJECT_0 && w->port)
        GetOverlappedResult(w->port, &w->read_overlapped, &count, FALSE);
    if (w->write_pending && WaitForSingleObject(w->write_event, 1000) == WAIT_OBJECT_0 && w->port)
        GetOverlappedResult(w->port, &w->write_overlapped, &count, FALSE);
    w->read_pending = w->write_pending = 0;
    if (w->port)
        CloseHandle(w->port);
    w->port = 0;
    w->batch.count = 0;
}

/* A read is kept pending on the port, so that a port that goes away is
 * noticed while nothing is written. Without time-outs a read ends only with
 * bytes (the keys of a module with a keypad, not used) or with the port: a
 * read that fails or ends empty means the port is gone. 0 then. */
static int StartRead(SerialWriter *w)
{
    for (;;) {
        ResetEvent(w->read_event);
        memset(&w->read_overlapped, 0, sizeof w->read_overlapped);
        w->read_overlapped.hEvent = w->read_event;
        DWORD count = 0;
        if (!ReadFile(w->port, w->read_buffer, sizeof w->read_buffer, &count, &w->read_overlapped))
            break;
        if (count == 0)
            return 0;
    }
    if (GetLastError() != ERROR_IO_PENDING)
        return 0;
    w->read_pending = 1;
    return 1;
}

static int ReadEnded(SerialWriter *w)
{
    w->read_pending = 0;
    DWORD count = 0;
    if (!GetOverlappedResult(w->port, &w->read_overlapped, &count, FALSE) || count == 0)
        return 0;
    return StartRead(w);
}

/* Takes count bytes as written. */
static void Written(SerialWriter *w, DWORD count)
{
    if ((int)count >= w->batch.count) {
        w->batch.count = 0;
        return;
    }
    memmove(w->batch.bytes, w->batch.bytes + count, (size_t)(w->batch.count - (int)count));
    w->batch.count -= (int)count;
}

/* Starts writing the batch: 0 when the port is gone. */
static int StartWrite(SerialWriter *w)
{
    ResetEvent(w->write_event);
    memset(&w->write_overlapped, 0, sizeof w->write_overlapped);
    w->write_overlapped.hEvent = w->write_event;
    DWORD count = 0;
    if (WriteFile(w->port, w->batch.bytes, (DWORD)w->batch.count, &count, &w->write_overlapped)) {
        Written(w, count);
        return count > 0;
    }
    if (GetLastError() != ERROR_IO_PENDING)
        return 0;
    w->write_pending = 1;
    return 1;
}

static int WriteEnded(SerialWriter *w)
{
    w->write_pending = 0;
    DWORD count = 0;
    if (!GetOverlappedResult(w->port, &w->write_overlapped, &count, FALSE))
        return 0;
    Written(w, count);
    return 1;
}

/* The newest text handed over, into the model's wanted text. */
static void TakeLatest(SerialWriter *w)
{
    EnterCriticalSection(&w->lock);
    if (w->latest_serial != w->taken_serial) {
        memcpy(w->model.wanted_text, w->latest, sizeof w->latest);
        w->taken_serial = w->latest_serial;
    }
    LeaveCriticalSection(&w->lock);
}

/* The port just opened: the module may have lost power, so it is started
 * again and the whole text is sent. */
static int StartModule(SerialWriter *w)
{
    w->batch.count = 0;
    LcdTextStart(&w->model, &ModuleOps, &w->batch);
    return StartRead(w);
}

/* Writes the module's clear and backlight-off, after what is under way,
 * each within SERIAL_STOP_WRITE_MS. */
static void SwitchModuleOff(SerialWriter *w)
{
    if (w->write_pending && (WaitForSingleObject(w->write_event, SERIAL_STOP_WRITE_MS) != WAIT_OBJECT_0 ||
                             !WriteEnded(w)))
        return;
    w->batch.count = 0;
    LcdTextStop(&ModuleOps, &w->batch);
    while (w->batch.count) {
        if (!StartWrite(w))
            return;
        if (w->write_pending && (WaitForSingleObject(w->write_event, SERIAL_STOP_WRITE_MS) != WAIT_OBJECT_0 ||
                                 !WriteEnded(w)))
            return;
    }
}

static void FinishWriter(SerialWriter *w)
{
    if (InterlockedExchange(&w->state, WRITER_ENDED) != WRITER_ABANDONED)
        return;
    CloseHandle(w->thread);
    CloseHandle(w->stop_event);
    CloseHandle(w->wake_event);
    InterlockedExchange(&w->state, WRITER_FREE);
}

static DWORD WINAPI WriterThread(LPVOID argument)
{
    SerialWriter *w = (SerialWriter *)argument;
    w->write_event = CreateEventA(0, TRUE, FALSE, 0);
    w->read_event = CreateEventA(0, TRUE, FALSE, 0);
    DWORD open_wait = 0;
    while (w->write_event && w->read_event) {
        if (!w->port) {
            if (WaitForSingleObject(w->stop_event, open_wait) != WAIT_TIMEOUT)
                break;
            open_wait = SERIAL_REOPEN_EVERY_MS;
            w->port = OpenModulePort(w->port_name, w->baud);
            if (!w->port)
                continue;
            if (!StartModule(w)) {
                DropPort(w);
                continue;
            }
        }
        if (!w->write_pending) {
            if (!w->batch.count) {
                TakeLatest(w);
                LcdTextFlush(&w->model, &ModuleOps, &w->batch);
            }
            if (w->batch.count && !StartWrite(w)) {
                DropPort(w);
                open_wait = SERIAL_REOPEN_FIRST_MS;
                continue;
            }
            if (w->batch.count && !w->write_pending)
                continue;  /* written in part at once: the rest next */
        }
        HANDLE events[3];
        DWORD n = 0;
        events[n++] = w->stop_event;
        events[n++] = w->write_pending ? w->write_event : w->wake_event;
        if (w->read_pending)
            events[n++] = w->read_event;
        DWORD woke = WaitForMultipleObjects(n, events, FALSE, INFINITE);
        if (woke == WAIT_OBJECT_0)
            break;
        if (woke >= WAIT_OBJECT_0 + n)
            continue;
        HANDLE event = events[woke - WAIT_OBJECT_0];
        int ok = 1;
        if (event == w->write_event)
            ok = WriteEnded(w);
        else if (event == w->read_event)
            ok = ReadEnded(w);
        if (!ok) {
            DropPort(w);
            open_wait = SERIAL_REOPEN_FIRST_MS;
        }
    }
    if (w->port)
        SwitchModuleOff(w);
    DropPort(w);
    if (w->write_event)
        CloseHandle(w->write_event);
    if (w->read_event)
        CloseHandle(w->read_event);
    FinishWriter(w);
    return 0;
}

int SerialDisplayStart(int com, unsigned baud, const LcdText *text)
{
    if (running || com < 1 || com > 9)
        return 0;
    SerialWriter *w = 0;
    for (int i = 0; i < WRITER_COUNT && !w; ++i)
        if (writers[i].state == WRITER_FREE)
            w = &writers[i];
    if (!w)
        return 0;
    if (!w->lock_made) {
        InitializeCriticalSection(&w->lock);
        w->lock_made = 1;
    }
    snprintf(w->port_name, sizeof w->port_name, "COM%d", com);
    w->baud = baud;
    w->model = *text;
    LcdTextBlank(&w->model);
    memcpy(w->latest, w->model.wanted_text, sizeof w->latest);
    w->latest_serial = w->taken_serial = 0;
    w->batch.count = w->batch.dropped = 0;
    w->port = 0;
    w->write_event = w->read_event = 0;
    w->write_pending = w->read_pending = 0;
    w->stop_event = CreateEventA(0, TRUE, FALSE, 0);
    w->wake_event = CreateEventA(0, FALSE, FALSE, 0);
    if (!w->stop_event || !w->wake_event) {
        if (w->stop_event)
            CloseHandle(w->stop_event);
        if (w->wake_event)
            CloseHandle(w->wake_event);
        return 0;
    }
    w->state = WRITER_RUNNING;
    DWORD id;
    w->thread = CreateThread(0, 0, WriterThread, w, 0, &id);
    if (!w->thread) {
        CloseHandle(w->stop_event);
        CloseHandle(w->wake_event);
        w->state = WRITER_FREE;
        return 0;
    }
    running = w;
    return 1;
}

void SerialDisplayHandOver(const LcdText *text)
{
    SerialWriter *w = running;
    if (!w)
        return;
    EnterCriticalSection(&w->lock);
    memcpy(w->latest, text->wanted_text, sizeof w->latest);
    ++w->latest_serial;
    LeaveCriticalSection(&w->lock);
    SetEvent(w->wake_event);
}

void SerialDisplayStop(void)
{
    SerialWriter *w = running;
    if (!w)
        return;
    running = 0;
    SetEvent(w->stop_event);
    if (WaitForSingleObject(w->thread, SERIAL_STOP_LIMIT_MS) != WAIT_OBJECT_0 &&
        InterlockedExchange(&w->state, WRITER_ABANDONED) == WRITER_RUNNING)
        return;  /* the thread closes its handles when it ends */
    CloseHandle(w->thread);
    CloseHandle(w->stop_event);
    CloseHandle(w->wake_event);
    w->state = WRITER_FREE;
}
