#include "remote/lirc_reader.h"

#include <string.h>

#include "core/app.h"
#include "core/contract.h"
#include "remote/lirc_key_queue.h"
#include "remote/lirc_lines.h"
#include "remote/lirc_state.h"

#define LIRC_WINDOW_CLASS "MirabeamNetworkRemote"

enum {
    JOB_FREE = 0,
    JOB_RUNNING = 1,
    JOB_ENDED = 2,     /* the thread has finished with the record */
    JOB_ABANDONED = 3  /* the close stopped waiting: the thread frees the record */
};

enum { JOB_COUNT = 4, RECEIVE_SIZE = 2048, READS_PER_MESSAGE = 16, QUEUE_FULL_WAIT_MS = 5 };

/* Name lookups, each with a buffer of its own that Winsock may write into
 * until the lookup's answer has come, also after a cancel. A cancelled
 * lookup whose answer never comes (its window has gone) is reused after
 * LOOKUP_KEEP_MS. Static: shared by every reader thread. */
enum { LOOKUP_COUNT = 8, LOOKUP_KEEP_MS = 300000 };

struct LircLookup {
    char host_entry[MAXGETHOSTSTRUCT];
    HANDLE request;
    volatile LONG busy;
    volatile LONG cancelled;
    DWORD cancelled_at;
};

static LircLookup lookups[LOOKUP_COUNT];

static LircLookup *ClaimLookup(void)
{
    DWORD now = GetTickCount();
    for (int i = 0; i < LOOKUP_COUNT; ++i) {
        LircLookup *lookup = &lookups[i];
        if (lookup->busy && lookup->cancelled && now - lookup->cancelled_at >= LOOKUP_KEEP_MS)
            InterlockedExchange((LONG *)&lookup->busy, 0);
        if (InterlockedExchange((LONG *)&lookup->busy, 1) == 0) {
            lookup->request = 0;
            lookup->cancelled = 0;
            return lookup;
        }
    }
    return 0;
}

static void ReleaseLookup(LircLookup *lookup)
{
    lookup->request = 0;
    lookup->cancelled = 0;
    InterlockedExchange((LONG *)&lookup->busy, 0);
}

/* The answer of a cancelled lookup: Winsock is done with its buffer. */
static void CancelledLookupAnswered(HANDLE request)
{
    for (int i = 0; i < LOOKUP_COUNT; ++i)
        if (lookups[i].busy && lookups[i].cancelled && lookups[i].request == request)
            ReleaseLookup(&lookups[i]);
}

/* Messages to the thread's window: the end of a name lookup, and socket
 * events with a number of their own per connection, so that events still
 * queued for an earlier socket are told apart. */
enum { MSG_RESOLVED = WM_APP + 1, MSG_SOCKET_FIRST = WM_APP + 0x100, SOCKET_MESSAGE_SPAN = 0x100 };

/* Static, so that a thread that a close gave up on never writes into a
 * record that has gone. */
struct LircJob {
    const LircSocketApi *sockets;
    char host[LIRC_HOST_SIZE];
    unsigned port;
    HANDLE stop_event;
    HANDLE thread;
    HWND window;
    SOCKET socket;
    UINT socket_message;
    LircLineFramer framer;
    unsigned queue_reader;  /* this reader's number in the key queue */
    int line_arrived;       /* the connection has brought a whole line */
    int link_reason;        /* why the last try failed */
    unsigned char received[RECEIVE_SIZE];
    volatile LONG state;
};

static LircJob jobs[JOB_COUNT];
static LircJob *running;  /* written by the user-interface thread only */

/* The running reader's state, written by its thread. */
static volatile LONG linkState = LIRC_LINK_OFF;
static volatile LONG linkReason = LIRC_REASON_NONE;

static void SetLink(LONG state, LONG reason)
{
    LONG old_state = InterlockedExchange((LONG *)&linkState, state);
    LONG old_reason = InterlockedExchange((LONG *)&linkReason, reason);
    if ((old_state != state || old_reason != reason) && mainWindow)
        PostMessageA(mainWindow, MSG_REMOTE_STATE, 0, 0);
}

enum { WAITED_STOP, WAITED_MESSAGE, WAITED_TIMEOUT };

/* Waits for the stop event or for a message number wanted posted to the
 * job's window, until the tick count deadline (no limit when unlimited).
 * Every other message is dispatched. */
static int WaitForMessage(LircJob *job, UINT wanted, int unlimited, DWORD deadline, MSG *got)
{
    if (WaitForSingleObject(job->stop_event, 0) != WAIT_TIMEOUT)
        return WAITED_STOP;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            if (wanted && msg.hwnd == job->window && msg.message == wanted) {
                *got = msg;
                return WAITED_MESSAGE;
            }
            DispatchMessageA(&msg);
        }
        DWORD left = INFINITE;
        if (!unlimited) {
            LONG remaining = (LONG)(deadline - GetTickCount());
            if (remaining <= 0)
                return WAITED_TIMEOUT;
            left = (DWORD)remaining;
        }
        DWORD woke = MsgWaitForMultipleObjects(1, &job->stop_event, FALSE, left, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED)
            return WAITED_STOP;
    }
}

static int Pause(LircJob *job, DWORD ms)
{
    MSG got;
    return WaitForMessage(job, 0, 0, GetTickCount() + ms, &got) == WAITED_STOP;
}

static void PostKey(void *context, const char *line)
{
    LircJob *job = (LircJob *)context;
    LircEvent event;
    if (!LircParseEvent(line, &event))
        return;
    /* The button goes by its name; the user-interface thread learns it.
     * While the queue is full nothing more is read, so a flooding server
     * waits for its socket. */
    unsigned now = GetTickCount();
    int queued;
    while ((queued = LircQueuePush(job->queue_reader, &event, now)) == LIRC_QUEUE_FULL) {
        if (WaitForSingleObject(job->stop_event, QUEUE_FULL_WAIT_MS) != WAIT_TIMEOUT) {
            SetEvent(job->stop_event);  /* seen again by the session's wait */
            return;
        }
    }
    if (queued && !PostMessageA(mainWindow, MSG_NETWORK_KEY, 0, 0))
        LircQueueNotTold();
}

/* SESSION_LOST: the connection stood and has ended. STEP_DONE: a step of
 * the session went well. */
enum { SESSION_STOP, SESSION_FAILED, SESSION_LOST, STEP_DONE };

/* The server's address, the name looked up on this thread. */
static int Resolve(LircJob *job, unsigned char address[4])
{
    if (LircDottedAddress(job->host, address))
        return STEP_DONE;
    LircLookup *lookup = ClaimLookup();
    if (!lookup) {
        job->link_reason = LIRC_REASON_NO_ANSWER;
        return SESSION_FAILED;
    }
    HANDLE request = job->sockets->async_host_by_name(job->window, MSG_RESOLVED, job->host,
                                                      lookup->host_entry, sizeof lookup->host_entry);
    if (!request) {
        ReleaseLookup(lookup);
        job->link_reason = LIRC_REASON_NOT_FOUND;
        return SESSION_FAILED;
    }
    lookup->request = request;
    DWORD deadline = GetTickCount() + LIRC_RESOLVE_LIMIT_MS;
    for (;;) {
        MSG got;
        int waited = WaitForMessage(job, MSG_RESOLVED, 0, deadline, &got);
        if (waited != WAITED_MESSAGE) {
            /* The buffer stays the lookup's until its answer comes. */
            lookup->cancelled_at = GetTickCount();
            InterlockedExchange((LONG *)&lookup->cancelled, 1);
            job->sockets->cancel_async(request);
            job->link_reason = LIRC_REASON_NO_ANSWER;
            return waited == WAITED_STOP ? SESSION_STOP : SESSION_FAILED;
        }
        if ((HANDLE)got.wParam != request) {
            CancelledLookupAnswered((HANDLE)got.wParam);
            continue;
        }
        const struct hostent *entry = (const struct hostent *)lookup->host_entry;
        int found = WSAGETASYNCERROR(got.lParam) == 0 && entry->h_addrtype == AF_INET &&
                    entry->h_length == 4 && entry->h_addr_list && entry->h_addr_list[0];
        if (found)
            memcpy(address, entry->h_addr_list[0], 4);
        ReleaseLookup(lookup);
        if (!found) {
            job->link_reason = LIRC_REASON_NOT_FOUND;
            return SESSION_FAILED;
        }
        return STEP_DONE;
    }
}

/* Reads what has come; 1 while the connection stands, 0 at its end. After
 * FD_CLOSE (closing) nothing more can come: a read that would wait is the
 * end too. */
static int ReadAvailable(LircJob *job, int closing)
{
    for (int i = 0; i < READS_PER_MESSAGE; ++i) {
        int count = job->sockets->receive(job->socket, (char *)job->received, RECEIVE_SIZE, 0);
        if (count == 0)
            return 0;
        if (count == SOCKET_ERROR)
            return !closing && job->sockets->last_error() == WSAEWOULDBLOCK;
        if (!job->line_arrived && memchr(job->received, '\n', (size_t)count))
            job->line_arrived = 1;
        LircFramerFeed(&job->framer, job->received, count, PostKey, job);
    }
    /* More may wait: the system posts FD_READ again for it. */
    return 1;
}

static void CloseSocket(LircJob *job)
{
    if (job->socket == INVALID_SOCKET)
        return;
    job->sockets->async_select(job->socket, job->window, 0, 0);
    job->sockets->close_socket(job->socket);
    job->socket = INVALID_SOCKET;
}

/* Waits for the connect to be answered, bounded. */
static int WaitConnected(LircJob *job)
{
    DWORD deadline = GetTickCount() + LIRC_CONNECT_LIMIT_MS;
    for (;;) {
        MSG got;
        int waited = WaitForMessage(job, job->socket_message, 0, deadline, &got);
        if (waited == WAITED_STOP)
            return SESSION_STOP;
        if (waited == WAITED_TIMEOUT) {
            job->link_reason = LIRC_REASON_NO_ANSWER;
            return SESSION_FAILED;
        }
        int event = WSAGETSELECTEVENT(got.lParam);
        int error = WSAGETSELECTERROR(got.lParam);
        if ((event == FD_CONNECT && error != 0) || event == FD_CLOSE) {
            job->link_reason = error == WSAECONNREFUSED || event == FD_CLOSE
                                   ? LIRC_REASON_REFUSED
                                   : LIRC_REASON_NO_ANSWER;
            return SESSION_FAILED;
        }
        if (event == FD_CONNECT)
            return STEP_DONE;
    }
}

/* One connection from lookup to its end. */
static int Session(LircJob *job)
{
    unsigned char address[4];
    int result = Resolve(job, address);
    if (result != STEP_DONE)
        return result;
    struct sockaddr_in server;
    memset(&server, 0, sizeof server);
    server.sin_family = AF_INET;
    /* Network byte order, written byte by byte. */
    unsigned char *port_bytes = (unsigned char *)&server.sin_port;
    port_bytes[0] = (unsigned char)(job->port >> 8);
    port_bytes[1] = (unsigned char)job->port;
    memcpy(&server.sin_addr, address, 4);

    job->socket = job->sockets->open_socket(AF_INET, SOCK_STREAM, 0);
    job->link_reason = LIRC_REASON_NO_ANSWER;
    if (job->socket == INVALID_SOCKET)
        return SESSION_FAILED;
    job->socket_message = MSG_SOCKET_FIRST +
                          (job->socket_message + 1 - MSG_SOCKET_FIRST) % SOCKET_MESSAGE_SPAN;
    if (job->sockets->async_select(job->socket, job->window, job->socket_message,
                                   FD_CONNECT | FD_READ | FD_CLOSE) != 0) {
        CloseSocket(job);
        return SESSION_FAILED;
    }
    int connected = job->sockets->connect_socket(job->socket, (const struct sockaddr *)&server,
                                                 sizeof server) == 0;
    if (!connected) {
        int error = job->sockets->last_error();
        if (error != WSAEWOULDBLOCK) {
            job->link_reason =
                error == WSAECONNREFUSED ? LIRC_REASON_REFUSED : LIRC_REASON_NO_ANSWER;
            CloseSocket(job);
            return SESSION_FAILED;
        }
    }
    if (!connected) {
        result = WaitConnected(job);
        if (result != STEP_DONE) {
            CloseSocket(job);
            return result;
        }
    }
    LircFramerStart(&job->framer);
    job->line_arrived = 0;
    job->link_reason = LIRC_REASON_NONE;
    SetLink(LIRC_LINK_CONNECTED, LIRC_REASON_NONE);
    for (;;) {
        MSG got;
        if (WaitForMessage(job, job->socket_message, 1, 0, &got) == WAITED_STOP) {
            result = SESSION_STOP;
            break;
        }
        int event = WSAGETSELECTEVENT(got.lParam);
        if (event != FD_READ && event != FD_CLOSE)
            continue;
        /* After FD_CLOSE the bytes still held are read to the end. */
        int closing = event == FD_CLOSE;
        int open = ReadAvailable(job, closing);
        while (open && closing)
            open = ReadAvailable(job, closing);
        if (!open) {
            result = SESSION_LOST;
            break;
        }
    }
    CloseSocket(job);
    return result;
}

static void FinishJob(LircJob *job)
{
    if (InterlockedExchange((LONG *)&job->state, JOB_ENDED) != JOB_ABANDONED)
        return;
    CloseHandle(job->stop_event);
    CloseHandle(job->thread);
    InterlockedExchange((LONG *)&job->state, JOB_FREE);
}

static LRESULT CALLBACK SocketWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == MSG_RESOLVED)
        CancelledLookupAnswered((HANDLE)wparam);
    return DefWindowProcA(window, message, wparam, lparam);
}

static HINSTANCE Instance(void)
{
    return appInstance ? appInstance : GetModuleHandleA(0);
}

static DWORD WINAPI LircReaderThread(LPVOID argument)
{
    LircJob *job = (LircJob *)argument;
    /* A plain hidden window: Windows 95 has no message-only windows. */
    job->window = CreateWindowExA(0, LIRC_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, 0, 0,
                                  Instance(), 0);
    if (job->window) {
        /* The first try at once; after a loss or a first failure again in
         * about a second, then every few seconds while the server is away.
         * A connection counts as working once a whole line has come: a
         * server that accepts and closes at once is a failure. */
        int failures = 0;
        for (;;) {
            int result = Session(job);
            if (result == SESSION_STOP)
                break;
            failures = result == SESSION_LOST && job->line_arrived ? 1 : failures + 1;
            SetLink(LIRC_LINK_TRYING, result == SESSION_LOST ? LIRC_REASON_NONE : job->link_reason);
            if (Pause(job, failures == 1 ? LIRC_RETRY_FIRST_MS : LIRC_RETRY_EVERY_MS))
                break;
        }
        DestroyWindow(job->window);
        job->window = 0;
    }
    FinishJob(job);
    return 0;
}

int StartLircReader(const LircSocketApi *sockets, const char *host, unsigned port)
{
    if (running)
        return 0;
    WNDCLASSA window_class;
    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = SocketWindowProc;
    window_class.hInstance = Instance();
    window_class.lpszClassName = LIRC_WINDOW_CLASS;
    if (!RegisterClassA(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return 0;
    LircJob *job = 0;
    for (int i = 0; i < JOB_COUNT && !job; ++i)
        if (jobs[i].state == JOB_FREE)
            job = &jobs[i];
    if (!job)
        return 0;
    memset(job, 0, sizeof *job);
    job->sockets = sockets;
    lstrcpynA(job->host, host, sizeof job->host);
    job->port = port;
    job->socket = INVALID_SOCKET;
    job->socket_message = MSG_SOCKET_FIRST;
    job->queue_reader = LircQueueNewReader();
    job->stop_event = CreateEventA(0, FALSE, FALSE, 0);
    if (!job->stop_event)
        return 0;
    job->state = JOB_RUNNING;
    DWORD thread_id;
    job->thread = CreateThread(0, 0, LircReaderThread, job, 0, &thread_id);
    if (!job->thread) {
        CloseHandle(job->stop_event);
        job->state = JOB_FREE;
        return 0;
    }
    running = job;
    SetLink(LIRC_LINK_TRYING, LIRC_REASON_NONE);
    return 1;
}

void LircReaderStateText(char *out, int out_size)
{
    if (!running) {
        LircStateText(LIRC_LINK_OFF, LIRC_REASON_NONE, "", 0, out, out_size);
        return;
    }
    LircStateText((int)linkState, (int)linkReason, running->host, running->port, out, out_size);
}

int StopLircReader(void)
{
    LircJob *job = running;
    if (!job)
        return 0;
    running = 0;
    SetLink(LIRC_LINK_OFF, LIRC_REASON_NONE);
    SetEvent(job->stop_event);
    if (WaitForSingleObject(job->thread, LIRC_STOP_LIMIT_MS) != WAIT_OBJECT_0 &&
        InterlockedExchange((LONG *)&job->state, JOB_ABANDONED) != JOB_ENDED)
        return 0;  /* the thread frees its record when it ends */
    CloseHandle(job->stop_event);
    CloseHandle(job->thread);
    job->state = JOB_FREE;
    return 1;
}
