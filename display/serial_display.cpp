#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "display/module_commands.h"
#include "display/name_source.h"
#include "display/serial_display.h"

enum {
    WRITER_FREE = 0,      /* the record may be used for a new thread          */
    WRITER_RUNNING = 1,   /* the thread runs; the stop waits for it           */
    WRITER_ENDED = 2,     /* the thread has finished                          */
    WRITER_ABANDONED = 3  /* the stop gave up waiting: the thread cleans up   */
};

enum { WRITER_COUNT = 2 };

/* What the system may still write into after a cancel that was not seen to
 * finish: every open of the port has its own, and one whose read or write
 * did not end is left alone for good (never used or freed again). */
struct PortIo {
    HANDLE write_event, read_event;
    OVERLAPPED write_overlapped, read_overlapped;
    unsigned char read_buffer[16];
    unsigned char write_bytes[MODULE_BATCH_SIZE];
};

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
    LcdHeldLine latest_hold;  /* the hold of the latest text */
    unsigned latest_serial;
    /* The thread's own. */
    LcdText model;            /* wanted: the text taken; shown: what the module has */
    unsigned taken_serial;
    ModuleBatch batch;
    NameOverlay name;
    int name_line;
    HANDLE port;
    PortIo *io;               /* this open's; null while the port is closed */
    int write_pending, read_pending;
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

static PortIo *NewPortIo(void)
{
    PortIo *io = (PortIo *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(PortIo));
    if (!io)
        return 0;
    io->write_event = CreateEventA(0, TRUE, FALSE, 0);
    io->read_event = CreateEventA(0, TRUE, FALSE, 0);
    if (io->write_event && io->read_event)
        return io;
    if (io->write_event)
        CloseHandle(io->write_event);
    if (io->read_event)
        CloseHandle(io->read_event);
    HeapFree(GetProcessHeap(), 0, io);
    return 0;
}

static void FreePortIo(PortIo *io)
{
    CloseHandle(io->write_event);
    CloseHandle(io->read_event);
    HeapFree(GetProcessHeap(), 0, io);
}

/* Ends what is pending on the port and closes it. The open's I/O record is
 * freed only when every pending read and write was seen to end. */
static void DropPort(SerialWriter *w)
{
    if (!w->port)
        return;
    static CancelIoProc cancelIo = FindCancelIo();
    PortIo *io = w->io;
    if ((w->read_pending || w->write_pending) && !(cancelIo && cancelIo(w->port))) {
        CloseHandle(w->port);
        w->port = 0;
    }
    DWORD count;
    int ended = 1;
    if (w->read_pending) {
        if (WaitForSingleObject(io->read_event, 1000) == WAIT_OBJECT_0) {
            if (w->port)
                GetOverlappedResult(w->port, &io->read_overlapped, &count, FALSE);
        } else {
            ended = 0;
        }
    }
    if (w->write_pending) {
        if (WaitForSingleObject(io->write_event, 1000) == WAIT_OBJECT_0) {
            if (w->port)
                GetOverlappedResult(w->port, &io->write_overlapped, &count, FALSE);
        } else {
            ended = 0;
        }
    }
    w->read_pending = w->write_pending = 0;
    if (w->port)
        CloseHandle(w->port);
    w->port = 0;
    w->batch.count = 0;
    if (ended)
        FreePortIo(io);
    w->io = 0;
}

/* A read is kept pending on the port, so that a port that goes away is
 * noticed while nothing is written. Without time-outs a read ends only with
 * bytes (the keys of a module with a keypad, not used) or with the port: a
 * read that fails or ends empty means the port is gone. 0 then. */
static int StartRead(SerialWriter *w)
{
    PortIo *io = w->io;
    for (;;) {
        ResetEvent(io->read_event);
        memset(&io->read_overlapped, 0, sizeof io->read_overlapped);
        io->read_overlapped.hEvent = io->read_event;
        DWORD count = 0;
        if (!ReadFile(w->port, io->read_buffer, sizeof io->read_buffer, &count, &io->read_overlapped))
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
    if (!GetOverlappedResult(w->port, &w->io->read_overlapped, &count, FALSE) || count == 0)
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
    PortIo *io = w->io;
    ResetEvent(io->write_event);
    memset(&io->write_overlapped, 0, sizeof io->write_overlapped);
    io->write_overlapped.hEvent = io->write_event;
    memcpy(io->write_bytes, w->batch.bytes, (size_t)w->batch.count);
    DWORD count = 0;
    if (WriteFile(w->port, io->write_bytes, (DWORD)w->batch.count, &count, &io->write_overlapped)) {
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
    if (!GetOverlappedResult(w->port, &w->io->write_overlapped, &count, FALSE))
        return 0;
    Written(w, count);
    return 1;
}

/* The newest text handed over, into the model's wanted text, and the name
 * over its line; the milliseconds until the name's frame changes, or
 * INFINITE. */
static DWORD TakeLatest(SerialWriter *w)
{
    EnterCriticalSection(&w->lock);
    memcpy(w->model.wanted_text, w->latest, sizeof w->latest);
    w->model.bottom = w->latest_hold;
    w->taken_serial = w->latest_serial;
    LeaveCriticalSection(&w->lock);
    long next = NameOverlayCompose(&w->name, &w->model, GetTickCount());
    LcdTextApplyHold(&w->model);
    return next < 0 ? INFINITE : (DWORD)next;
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
    if (w->write_pending && (WaitForSingleObject(w->io->write_event, SERIAL_STOP_WRITE_MS) != WAIT_OBJECT_0 ||
                             !WriteEnded(w)))
        return;
    w->batch.count = 0;
    LcdTextStop(&ModuleOps, &w->batch);
    while (w->batch.count) {
        if (!StartWrite(w))
            return;
        if (w->write_pending && (WaitForSingleObject(w->io->write_event, SERIAL_STOP_WRITE_MS) != WAIT_OBJECT_0 ||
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
    NameOverlayStart(&w->name, w->name_line, &w->model);
    DWORD open_wait = 0;
    DWORD name_wait = INFINITE;
    for (;;) {
        if (!w->port) {
            if (WaitForSingleObject(w->stop_event, open_wait) != WAIT_TIMEOUT)
                break;
            open_wait = SERIAL_REOPEN_EVERY_MS;
            w->io = NewPortIo();
            if (!w->io)
                continue;
            w->port = OpenModulePort(w->port_name, w->baud);
            if (!w->port) {
                FreePortIo(w->io);
                w->io = 0;
                continue;
            }
            if (!StartModule(w)) {
                DropPort(w);
                continue;
            }
        }
        if (!w->write_pending) {
            if (!w->batch.count) {
                name_wait = TakeLatest(w);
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
        events[n++] = w->write_pending ? w->io->write_event : w->wake_event;
        if (w->read_pending)
            events[n++] = w->io->read_event;
        /* A marquee step is due after name_wait (a pending write first). */
        DWORD woke = WaitForMultipleObjects(n, events, FALSE, w->write_pending ? INFINITE : name_wait);
        if (woke == WAIT_OBJECT_0)
            break;
        if (woke >= WAIT_OBJECT_0 + n)
            continue;
        HANDLE event = events[woke - WAIT_OBJECT_0];
        int ok = 1;
        if (w->io && event == w->io->write_event)
            ok = WriteEnded(w);
        else if (w->io && event == w->io->read_event)
            ok = ReadEnded(w);
        if (!ok) {
            DropPort(w);
            open_wait = SERIAL_REOPEN_FIRST_MS;
        }
    }
    if (w->port)
        SwitchModuleOff(w);
    DropPort(w);
    FinishWriter(w);
    return 0;
}

int SerialDisplayStart(int com, unsigned baud, const LcdText *text, int name_line)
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
    w->latest_hold = text->bottom;
    w->latest_serial = w->taken_serial = 0;
    w->batch.count = w->batch.dropped = 0;
    w->name_line = name_line;
    w->port = 0;
    w->io = 0;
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
    w->latest_hold = text->bottom;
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
