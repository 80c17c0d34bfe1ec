#include "remote/remote_reader.h"

#include <string.h>

#include "core/app.h"
#include "core/contract.h"
#include "remote/serial_port.h"

CancelIoProc LookUpCancelIo(void)
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? (CancelIoProc)GetProcAddress(kernel, "CancelIo") : 0;
}

CancelIoProc readerCancelIo = LookUpCancelIo();

static ReaderJob readerJobs[READER_JOB_COUNT];

/* How long the end of a read may take once it was cancelled. */
enum { READ_END_WAIT_MS = 1000 };

/* Ends a read still pending, before its buffer and event are let go:
 * CancelIo where there is one, else (or if that does not end it) closing
 * the port, which ends every request on it. */
static void EndPendingRead(ReaderJob *job)
{
    if (!job->read_pending)
        return;
    DWORD count;
    if (readerCancelIo && readerCancelIo(job->port) &&
        WaitForSingleObject(job->read_event, READ_END_WAIT_MS) == WAIT_OBJECT_0) {
        GetOverlappedResult(job->port, &job->overlapped, &count, FALSE);
    } else {
        CloseHandle(job->port);
        job->port = 0;
        WaitForSingleObject(job->read_event, READ_END_WAIT_MS);
    }
    job->read_pending = 0;
}

enum { PASS_STOP = -1, PASS_FAILED = -2 };

/* One read of the bytes the packet still needs. Returns the bytes read (0
 * for a read that brought none), PASS_FAILED for a read that failed, or
 * PASS_STOP when the stop event came first. */
static int ReadPass(ReaderJob *job)
{
    PacketFramer *framer = &job->framer;
    ResetEvent(job->read_event);
    memset(&job->overlapped, 0, sizeof job->overlapped);
    job->overlapped.hEvent = job->read_event;
    DWORD count = 0;
    if (ReadFile(job->port, FramerSpace(framer), (DWORD)FramerWanted(framer), &count,
                 &job->overlapped))
        return (int)count;
    if (GetLastError() != ERROR_IO_PENDING)
        return PASS_FAILED;
    job->read_pending = 1;
    HANDLE events[2] = {job->read_event, job->stop_event};
    DWORD woke = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (woke == WAIT_OBJECT_0) {
        job->read_pending = 0;
        if (!GetOverlappedResult(job->port, &job->overlapped, &count, FALSE))
            return PASS_FAILED;
        return (int)count;
    }
    if (woke == WAIT_OBJECT_0 + 1)
        return PASS_STOP;
    EndPendingRead(job);
    return PASS_FAILED;
}

/* The port is taken for gone: closed as a close of the remote does. */
static void DropPort(ReaderJob *job)
{
    EndPendingRead(job);
    if (!job->port)
        return;
    if (job->row->close)
        job->row->close(job->port);
    ReleaseSerialPort(job->port);
    job->port = 0;
}

/* Opens the port again with the row's line settings and set-up (the IRMan
 * handshake); shows nothing. 1 when the port is back. */
static int ReopenPort(ReaderJob *job)
{
    SerialPortFailure failure;
    HANDLE port = OpenSerialPort(job->row, job->port_name, &failure);
    if (port == INVALID_HANDLE_VALUE)
        return 0;
    if (job->row->open && !job->row->open(port)) {
        CloseHandle(port);
        return 0;
    }
    job->port = port;
    return 1;
}

/* Hands the handles back: to the closing thread, or, if it stopped waiting,
 * closes them here. Nothing of the record is touched after this. */
static void FinishJob(ReaderJob *job)
{
    if (InterlockedExchange((LONG *)&job->state, READER_ENDED) != READER_ABANDONED)
        return;
    if (job->port)
        ReleaseSerialPort(job->port);
    CloseHandle(job->stop_event);
    InterlockedExchange((LONG *)&job->state, READER_FREE);
}

static int StopSignalled(HANDLE stop_event, DWORD wait_ms)
{
    return WaitForSingleObject(stop_event, wait_ms) != WAIT_TIMEOUT;
}

DWORD WINAPI RemoteReaderThread(LPVOID argument)
{
    ReaderJob *job = (ReaderJob *)argument;
    job->read_event = CreateEventA(0, TRUE, FALSE, 0);
    if (!job->read_event) {
        FinishJob(job);
        return 0;
    }
    FramerStart(&job->framer, job->row->decode, job->row->packet_length);
    DWORD retry_ms = 0;
    int failures = 0;
    /* Every wait of the loop also waits for the stop event (auto-reset: the
     * wait that sees it ends the loop). */
    for (;;) {
        if (!job->port) {
            if (!job->port_name || StopSignalled(job->stop_event, job->open_wait_ms))
                break;
            job->open_wait_ms = REOPEN_EVERY_MS;
            if (!ReopenPort(job))
                continue;
            FramerStart(&job->framer, job->row->decode, job->row->packet_length);
            retry_ms = 0;
            failures = 0;
        }
        /* Reads that complete at once never wait, so the stop event is also
         * looked at before each one. */
        if (StopSignalled(job->stop_event, 0))
            break;
        int count = ReadPass(job);
        if (count == PASS_STOP)
            break;
        if (count > 0) {
            retry_ms = 0;
            failures = 0;
            int code = FramerTake(&job->framer, count, GetTickCount());
            if (code >= 0)
                PostMessageA(mainWindow, MSG_REMOTE_KEY, (WPARAM)code, job->key_tag);
            else if (code == FRAMER_RELEASE)
                PostMessageA(mainWindow, MSG_REMOTE_KEY, 0, job->key_tag | REMOTE_KEY_RELEASE);
            continue;
        }
        if (count == PASS_FAILED && job->port_name && ++failures >= READ_FAILURES_TO_REOPEN) {
            DropPort(job);
            job->open_wait_ms = REOPEN_FIRST_MS;
            continue;
        }
        /* Nothing came: a port whose reads keep coming back empty or
         * failing is read again later. */
        retry_ms = retry_ms == 0 ? (DWORD)READ_RETRY_FIRST_MS : retry_ms * 2;
        if (retry_ms > READ_RETRY_MAX_MS)
            retry_ms = READ_RETRY_MAX_MS;
        if (StopSignalled(job->stop_event, retry_ms))
            break;
    }
    EndPendingRead(job);
    CloseHandle(job->read_event);
    FinishJob(job);
    return 0;
}

int StartRemoteReader(const RemoteEntry *row, RemoteState *state, const char *port_name)
{
    ReaderJob *job = 0;
    for (int i = 0; i < READER_JOB_COUNT && !job; ++i)
        if (readerJobs[i].state == READER_FREE)
            job = &readerJobs[i];
    if (!job)
        return 0;
    memset(job, 0, sizeof *job);
    job->row = row;
    /* A row of the table tells its type; another (a test's) tells none. */
    job->key_tag = row >= RemoteTable && row < RemoteTable + REMOTE_TYPE_COUNT
                       ? (LPARAM)((row - RemoteTable) + 1)
                       : 0;
    job->port_name = port_name;
    job->port = state->handle;
    job->stop_event = state->stop_event;
    job->open_wait_ms = 0;
    job->state = READER_RUNNING;
    DWORD thread_id;
    HANDLE thread = CreateThread(0, 0, RemoteReaderThread, job, 0, &thread_id);
    if (!thread) {
        job->state = READER_FREE;
        return 0;
    }
    state->thread = thread;
    state->reader = job;
    return 1;
}

int StopRemoteReader(RemoteState *state, int *exit_status_failed)
{
    ReaderJob *job = state->reader;
    HANDLE thread = state->thread;
    SetEvent(state->stop_event);
    DWORD waited = WaitForSingleObject(thread, READER_STOP_FIRST_MS);
    if (waited == WAIT_TIMEOUT)
        waited = WaitForSingleObject(thread, READER_STOP_LIMIT_MS - READER_STOP_FIRST_MS);
    DWORD status = 0;
    *exit_status_failed = !GetExitCodeThread(thread, &status) || status == STILL_ACTIVE;
    CloseHandle(thread);
    state->thread = 0;
    state->reader = 0;

    int ended = waited == WAIT_OBJECT_0 ||
                InterlockedExchange((LONG *)&job->state, READER_ABANDONED) == READER_ENDED;
    if (!ended) {
        /* The thread closes the port and the stop event when it ends. */
        state->stop_event = 0;
        state->handle = 0;
        return 0;
    }
    CloseHandle(state->stop_event);
    state->stop_event = 0;
    /* The thread may have closed the port, or opened it anew. */
    state->handle = job->port;
    job->state = READER_FREE;
    return state->handle != 0;
}
