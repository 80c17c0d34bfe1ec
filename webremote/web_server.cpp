/*
 * Serves HTTP connections on a thread of its own, driven by socket messages to a hidden window and
 * by two events. Accept gives each client a slot, Advance frames its bytes and posts a complete
 * request to the interface thread, and TakeAnswers sends what WebServerAnswer left in the slot.
 * The lock guards this exchange; handed says which side has the request. A handler that returns 0
 * wants the connection dropped, and its caller calls Drop. StartWebServer prepares the shared job
 * before the thread exists, and StopWebServer ends the sockets only after the thread has ended.
 */
#include "webremote/web_server.h"

#include <string.h>

#include "core/app.h"
#include "keyserver/server_winsock.h"
#include "webremote/web_winsock.h"

#define WEB_SERVER_WINDOW_CLASS "MirabeamWebServer"

/* Socket messages to the thread's window: the listener's, then one number
 * per connection slot and generation. A closed socket's handle value is
 * handed to the next accept at once, so a slot's events are told apart by
 * their number: each connection a slot takes gets the slot's next
 * generation, and what a dropped connection left queued is removed. */
enum {
    MSG_LISTENER = WM_APP + 1,
    MSG_CONNECTION_FIRST = WM_APP + 0x10,
    CONNECTION_GENERATIONS = 64,
    MSG_CONNECTION_END = MSG_CONNECTION_FIRST + CONNECTION_GENERATIONS * WEB_CONNECTIONS
};
enum {
    RECEIVE_SIZE = 4096,
    READS_PER_MESSAGE = 16,
    LISTEN_BACKLOG = 5,
    SEND_BUFFER = 8192,
    TIMER_DEADLINES = 1,
    DEADLINE_CHECK_MS = 250,
    DRAIN_LIMIT_MS = 2000          /* a closed connection's last bytes are read this long */
};

// The server thread's own, apart from the shared fields. While handed is set the interface thread
// may also copy request and address, so the server thread leaves both alone until the answer is
// there.
struct Connection {
    SOCKET socket;                 /* INVALID_SOCKET: a free slot */
    UINT message;                  /* the socket messages of this connection */
    int generation;                /* of the slot's latest connection */
    unsigned address;
    HttpRequest request;
    unsigned char input[RECEIVE_SIZE];
    int input_at, input_length;    /* received, not yet framed */
    unsigned char output[WEB_OUTPUT_MAX];
    int output_at, output_length;  /* queued, not yet sent */
    unsigned since_ms;             /* start of the wait for a request, or of unsent output */
    int closing;                   /* ends once its output has gone */
    int draining;                  /* output gone and sending shut: reads what still comes */
    /* Shared with the interface thread, under the lock. */
    LONG number;                   /* changes with every client of the slot */
    int handed;                    /* the request is with the interface thread */
    int answered;                  /* answer holds its response */
    WebResponse answer;
};

// The one server's data. Once the thread runs, it closes the listener itself; the events and the
// lock are kept from one start to the next.
struct ServerJob {
    CRITICAL_SECTION lock;
    int lock_ready;
    const ServerSocketApi *sockets;
    SOCKET listener;
    HANDLE stop_event;
    HANDLE wake_event;
    HANDLE thread;
    HWND window;
    HWND requests_window;
    UINT request_message;
    LONG next_number;
    Connection connections[WEB_CONNECTIONS];
    // Set before the thread is created and cleared as its last act: while it is 1 the job must not
    // be prepared again.
    volatile LONG thread_running;
};

static ServerJob job;
static int serverRunning;

static void Lock(void)
{
    // The first call comes from StartWebServer before the thread is created, so two threads cannot
    // both initialise the lock.
    if (!job.lock_ready) {
        InitializeCriticalSection(&job.lock);
        job.lock_ready = 1;
    }
    EnterCriticalSection(&job.lock);
}

static void Unlock(void)
{
    LeaveCriticalSection(&job.lock);
}

int WebServerRunning(void)
{
    return serverRunning;
}

/* After the select is cancelled no event of the socket is posted any more;
 * the ones already queued go with it. */
static void Drop(Connection *connection)
{
    // A free slot is left alone, so the thread can call this for every slot when it ends.
    if (connection->socket == INVALID_SOCKET)
        return;
    job.sockets->async_select(connection->socket, job.window, 0, 0);
    job.sockets->close_socket(connection->socket);
    MSG stale;
    while (PeekMessageA(&stale, job.window, connection->message, connection->message, PM_REMOVE)) {
    }
    Lock();
    connection->socket = INVALID_SOCKET;
    connection->handed = 0;
    connection->answered = 0;
    // The new number makes a request message or an answer still under way for this client miss its
    // mark.
    ++connection->number;
    Unlock();
}

/* Sends what waits until the system would wait; 0 when the client is gone. */
static int Flush(Connection *connection)
{
    if (connection->draining)
        return 1;
    while (connection->output_length > connection->output_at) {
        int pending = connection->output_length - connection->output_at;
        int sent = job.sockets->send_bytes(connection->socket,
                                           (const char *)connection->output + connection->output_at,
                                           pending, 0);
        // A full system buffer is no failure: the rest stays queued, and FD_WRITE brings the
        // connection back to Settle.
        if (sent == SOCKET_ERROR)
            return job.sockets->last_error() == WSAEWOULDBLOCK;
        if (sent <= 0)
            return 0;
        connection->output_at += sent;
        // Every bit of progress restarts the time limit, so a slow client that keeps taking bytes
        // is not dropped.
        connection->since_ms = GetTickCount();
    }
    connection->output_at = connection->output_length = 0;
    return 1;
}

/* After every event: sends what waits; a connection that is to end, once
 * its output has gone, shuts its sending and reads what the client still
 * sends, so that the client is not reset before it has read the answer.
 * 0 when it is to be dropped now. */
static int Settle(Connection *connection)
{
    if (!Flush(connection))
        return 0;
    if (connection->closing && !connection->draining &&
        connection->output_length == connection->output_at) {
        connection->draining = 1;
        // From here since_ms measures the draining, which has its own, shorter limit.
        connection->since_ms = GetTickCount();
        if (!WebShutdownSending(connection->socket))
            return 0;
    }
    return 1;
}

/* Queues bytes; 0 when WEB_OUTPUT_MAX would be passed. */
static int Queue(Connection *connection, const void *bytes, int length)
{
    if (length <= 0)
        return 1;
    // Moves the unsent bytes to the front so that the free room is in one piece: with output_at
    // 100 and output_length 300, 200 bytes move and the length becomes 200.
    if (connection->output_at > 0) {
        memmove(connection->output, connection->output + connection->output_at,
                (size_t)(connection->output_length - connection->output_at));
        connection->output_length -= connection->output_at;
        connection->output_at = 0;
    }
    if (length > WEB_OUTPUT_MAX - connection->output_length)
        return 0;
    // The time limit starts with the first byte queued. After a long poll since_ms is many seconds
    // old and would otherwise count against a client that has only just been given its answer.
    if (connection->output_length == 0)
        connection->since_ms = GetTickCount();
    memcpy(connection->output + connection->output_length, bytes, (size_t)length);
    connection->output_length += length;
    return 1;
}

static int QueueResponse(Connection *connection, const WebResponse *response)
{
    // If the body does not fit, the text is already queued; both callers drop the connection on 0,
    // so half an answer is not continued.
    if (!Queue(connection, response->text, response->length) ||
        !Queue(connection, response->body, response->body_length))
        return 0;
    if (response->close)
        connection->closing = 1;
    return 1;
}

/* Frames what has come and hands on a complete request; reads more while
 * none is with the interface thread. 0 when the client is to be dropped. */
static int Advance(Connection *connection)
{
    // What arrives now is read and thrown away. A count of 0 means that the client has closed its
    // side too, and the connection can go.
    if (connection->draining) {
        for (int reads = 0; reads < READS_PER_MESSAGE; ++reads) {
            int count = job.sockets->receive(connection->socket, (char *)connection->input,
                                             RECEIVE_SIZE, 0);
            if (count == 0)
                return 0;
            if (count == SOCKET_ERROR)
                return job.sockets->last_error() == WSAEWOULDBLOCK;
        }
        return 1;
    }
    // At most 16 reads of 4096 bytes, 64 KB, are made for one message, so a busy client cannot
    // hold up the others. Only receives count, not passes over bytes already here.
    for (int reads = 0; reads < READS_PER_MESSAGE;) {
        // Bytes of a following request stay in input, or in the system, until this one is
        // answered. FD_READ is not posted again before the next receive, so TakeAnswers has to
        // call Advance itself.
        if (connection->handed || connection->closing)
            return 1;
        if (connection->input_at == connection->input_length) {
            int count = job.sockets->receive(connection->socket, (char *)connection->input,
                                             RECEIVE_SIZE, 0);
            ++reads;
            if (count == 0)
                return 0;
            if (count == SOCKET_ERROR)
                return job.sockets->last_error() == WSAEWOULDBLOCK;
            connection->input_at = 0;
            connection->input_length = count;
        }
        // The parser may take fewer bytes than it is offered; input_at remembers where the next
        // request begins.
        connection->input_at += HttpRequestFeed(&connection->request,
                                                connection->input + connection->input_at,
                                                connection->input_length - connection->input_at);
        if (connection->request.state == HTTP_FAILED) {
            static WebResponse failure;
            WebFailureResponse(connection->request.status, &failure);
            return QueueResponse(connection, &failure);
        }
        if (connection->request.state == HTTP_COMPLETE) {
            Lock();
            // Set before the message is posted: otherwise the interface thread could look first,
            // find nothing handed over and ignore the request.
            connection->handed = 1;
            LONG number = connection->number;
            Unlock();
            // The slot and the number identify the request. If the post fails no answer would ever
            // come, so the client is dropped.
            if (!PostMessageA(job.requests_window, job.request_message,
                              (WPARAM)(connection - job.connections), (LPARAM)number))
                return 0;
        }
    }
    /* More may wait: the system posts FD_READ again for it. */
    return 1;
}

static void Accept(void)
{
    struct sockaddr_in from;
    int from_length = sizeof from;
    SOCKET socket = job.sockets->accept_socket(job.listener, (struct sockaddr *)&from, &from_length);
    if (socket == INVALID_SOCKET)
        return;
    for (int i = 0; i < WEB_CONNECTIONS; ++i) {
        Connection *connection = &job.connections[i];
        if (connection->socket != INVALID_SOCKET)
            continue;
        // Runs from 0 to 63 and round again. Generation 3 of slot 2 gets the first number + 3 *
        // WEB_CONNECTIONS + 2, from which ConnectionEvent recovers slot 2 as the remainder.
        int generation = (connection->generation + 1) % CONNECTION_GENERATIONS;
        UINT message = (UINT)(MSG_CONNECTION_FIRST + generation * WEB_CONNECTIONS + i);
        // An accepted socket inherits the listener's window and message, so it has to be given its
        // own. Its events wait in the queue until this handler returns, by which time the slot is
        // filled in.
        if (job.sockets->async_select(socket, job.window, message,
                                      FD_READ | FD_WRITE | FD_CLOSE) != 0)
            break;
        connection->generation = generation;
        connection->message = message;
        int send_buffer = SEND_BUFFER;
        job.sockets->set_option(socket, SOL_SOCKET, SO_SNDBUF, (const char *)&send_buffer,
                                sizeof send_buffer);
        // Without this the system may hold back a small segment until earlier ones are
        // acknowledged, which would delay short answers.
        int no_delay = 1;
        job.sockets->set_option(socket, IPPROTO_TCP, TCP_NODELAY, (const char *)&no_delay,
                                sizeof no_delay);
        const unsigned char *host = (const unsigned char *)&from.sin_addr;
        Lock();
        connection->socket = socket;
        connection->number = ++job.next_number;
        connection->handed = 0;
        connection->answered = 0;
        Unlock();
        connection->address = (unsigned)host[0] << 24 | (unsigned)host[1] << 16 |
                              (unsigned)host[2] << 8 | host[3];
        HttpRequestStart(&connection->request);
        connection->input_at = connection->input_length = 0;
        connection->output_at = connection->output_length = 0;
        connection->closing = connection->draining = 0;
        connection->since_ms = GetTickCount();
        return;
    }
    /* Every slot taken: turned away at once. */
    job.sockets->close_socket(socket);
}

static void ConnectionEvent(UINT message, WPARAM wparam, LPARAM lparam)
{
    Connection *connection = &job.connections[(message - MSG_CONNECTION_FIRST) % WEB_CONNECTIONS];
    // Turns away events that belong to a former connection of the slot or to another socket.
    if (connection->socket == INVALID_SOCKET || message != connection->message ||
        (SOCKET)wparam != connection->socket)
        return;
    int event = WSAGETSELECTEVENT(lparam);
    int keep = 1;
    if (event == FD_CLOSE || WSAGETSELECTERROR(lparam) != 0)
        keep = 0;
    else if (event == FD_READ)
        keep = Advance(connection) && Settle(connection);
    else if (event == FD_WRITE)
        keep = Settle(connection);
    if (!keep)
        Drop(connection);
}

/* Answers that the interface thread has left. */
static void TakeAnswers(void)
{
    static WebResponse answer;
    // Several answers can merge into one signal of the event, so every slot is looked at each
    // time.
    for (int i = 0; i < WEB_CONNECTIONS; ++i) {
        Connection *connection = &job.connections[i];
        Lock();
        int answered = connection->socket != INVALID_SOCKET && connection->answered;
        if (answered) {
            // Copied out so that the sending below runs without the lock and the interface thread
            // does not wait for it.
            answer = connection->answer;
            connection->answered = 0;
            connection->handed = 0;
        }
        Unlock();
        if (!answered)
            continue;
        // The request is the server thread's again now that handed is 0, and it is made ready for
        // the client's next one.
        HttpRequestStart(&connection->request);
        // Sends the answer, then turns to bytes that came meanwhile, which may hold the next
        // request, and sends whatever that produced.
        if (!(QueueResponse(connection, &answer) && Settle(connection) && Advance(connection) &&
              Settle(connection)))
            Drop(connection);
    }
}

/* A client that takes too long to send a request, or to take its answer. */
static void CheckDeadlines(void)
{
    unsigned now = GetTickCount();
    for (int i = 0; i < WEB_CONNECTIONS; ++i) {
        Connection *connection = &job.connections[i];
        if (connection->socket == INVALID_SOCKET)
            continue;
        unsigned waited = now - connection->since_ms;
        // A request with the interface thread is not the client's delay, so a parked long poll is
        // exempt. Arriving bytes do not restart since_ms: a request sent in trickles has to be
        // complete within the limit.
        int waiting_for_client = connection->output_length > connection->output_at ||
                                 (!connection->handed && !connection->closing);
        if (connection->draining ? waited >= DRAIN_LIMIT_MS
                                 : waiting_for_client && waited >= WEB_REQUEST_LIMIT_MS)
            Drop(connection);
    }
}

static LRESULT CALLBACK ServerWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == MSG_LISTENER) {
        if (WSAGETSELECTEVENT(lparam) == FD_ACCEPT)
            Accept();
        return 0;
    }
    if (message >= MSG_CONNECTION_FIRST && message < (UINT)MSG_CONNECTION_END) {
        ConnectionEvent(message, wparam, lparam);
        return 0;
    }
    if (message == WM_TIMER && wparam == TIMER_DEADLINES) {
        CheckDeadlines();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static HINSTANCE Instance(void)
{
    return appInstance ? appInstance : GetModuleHandleA(0);
}

static DWORD WINAPI ServerThread(LPVOID)
{
    // Made on this thread because a window's messages go to the thread that created it.
    job.window = CreateWindowExA(0, WEB_SERVER_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, 0, 0,
                                 Instance(), 0);
    if (job.window && SetTimer(job.window, TIMER_DEADLINES, DEADLINE_CHECK_MS, 0) &&
        job.sockets->async_select(job.listener, job.window, MSG_LISTENER, FD_ACCEPT) == 0) {
        HANDLE events[2] = {job.stop_event, job.wake_event};
        for (;;) {
            MSG msg;
            // The queue is emptied before every wait, because the wait wakes only for input that
            // came after the last look at the queue.
            while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            DWORD woke = MsgWaitForMultipleObjects(2, events, FALSE, INFINITE, QS_ALLINPUT);
            // The stop event stands first in the array, so it wins when both are signalled.
            if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED)
                break;
            if (woke == WAIT_OBJECT_0 + 1)
                TakeAnswers();
        }
    }
    // The connections go before the window, since Drop still needs it to cancel events and clear
    // the queue.
    for (int i = 0; i < WEB_CONNECTIONS; ++i)
        Drop(&job.connections[i]);
    job.sockets->close_socket(job.listener);
    job.listener = INVALID_SOCKET;
    if (job.window)
        DestroyWindow(job.window);
    job.window = 0;
    InterlockedExchange((LONG *)&job.thread_running, 0);
    return 0;
}

static int Fail(int *error, int code)
{
    if (error)
        *error = code;
    return 0;
}

int StartWebServer(unsigned port, int network, HWND window, UINT message, int *error)
{
    StopWebServer();
    // A thread that outlasted the stop limit still works on the job, so no second one is started
    // beside it.
    if (job.thread_running)
        return Fail(error, WEB_SERVER_NO_THREAD);
    // A handle left by a stop that timed out; the thread has ended since.
    if (job.thread) {
        CloseHandle(job.thread);
        job.thread = 0;
    }
    WNDCLASSA window_class;
    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = ServerWindowProc;
    window_class.hInstance = Instance();
    window_class.lpszClassName = WEB_SERVER_WINDOW_CLASS;
    if (!RegisterClassA(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return Fail(error, WEB_SERVER_NO_THREAD);
    const ServerSocketApi *sockets = StartServerSockets();
    if (!sockets)
        return Fail(error, WEB_SERVER_NO_SOCKETS);
    int code = 0;
    // Opened here and not on the thread, so that a port in use can be reported to the caller
    // directly.
    SOCKET listener = OpenServerListener(sockets, port, network, LISTEN_BACKLOG, &code);
    if (listener == INVALID_SOCKET) {
        EndServerSockets();
        return Fail(error, code);
    }
    job.sockets = sockets;
    job.listener = listener;
    job.requests_window = window;
    job.request_message = message;
    Lock();
    // Free slots have to be marked: the zero of static memory is not INVALID_SOCKET.
    for (int i = 0; i < WEB_CONNECTIONS; ++i) {
        job.connections[i].socket = INVALID_SOCKET;
        job.connections[i].handed = job.connections[i].answered = 0;
    }
    Unlock();
    if (!job.stop_event)
        job.stop_event = CreateEventA(0, FALSE, FALSE, 0);
    if (!job.wake_event)
        job.wake_event = CreateEventA(0, FALSE, FALSE, 0);
    if (job.stop_event && job.wake_event) {
        // A stop signal stays set if the thread ended without waiting for it, and would end the
        // new thread at once.
        ResetEvent(job.stop_event);
        // Set before CreateThread, because a thread that ends quickly clears it and a later 1
        // would hide that.
        job.thread_running = 1;
        DWORD thread_id;
        job.thread = CreateThread(0, 0, ServerThread, 0, 0, &thread_id);
        if (job.thread) {
            serverRunning = 1;
            return 1;
        }
        job.thread_running = 0;
    }
    // No thread has taken over the listener, so it is closed here.
    sockets->close_socket(listener);
    job.listener = INVALID_SOCKET;
    EndServerSockets();
    return Fail(error, WEB_SERVER_NO_THREAD);
}

void StopWebServer(void)
{
    if (!serverRunning)
        return;
    // Cleared first, so that requests and answers are refused from here on.
    serverRunning = 0;
    SetEvent(job.stop_event);
    // On a timeout the thread may still be using the sockets, so they and its handle are left
    // alone; StartWebServer looks at them again.
    if (WaitForSingleObject(job.thread, WEB_STOP_LIMIT_MS) != WAIT_OBJECT_0)
        return;
    CloseHandle(job.thread);
    job.thread = 0;
    EndServerSockets();
}

int WebServerTakeRequest(int slot, LPARAM number, HttpRequest *request, unsigned *address)
{
    if (slot < 0 || slot >= WEB_CONNECTIONS || !serverRunning)
        return 0;
    Connection *connection = &job.connections[slot];
    Lock();
    // A message for a client who has gone carries an old number and finds no match. The copy lets
    // the caller read the request without the lock.
    int live = connection->socket != INVALID_SOCKET && connection->number == (LONG)number &&
               connection->handed && !connection->answered;
    if (live) {
        memcpy(request, &connection->request, sizeof *request);
        *address = connection->address;
    }
    Unlock();
    return live;
}

void WebServerAnswer(int slot, LPARAM number, const WebResponse *response)
{
    if (slot < 0 || slot >= WEB_CONNECTIONS || !serverRunning)
        return;
    Connection *connection = &job.connections[slot];
    Lock();
    int live = connection->socket != INVALID_SOCKET && connection->number == (LONG)number &&
               connection->handed && !connection->answered;
    if (live) {
        // Copies the text, but of the body only the pointer, which must stay valid until the
        // server thread has queued it.
        connection->answer = *response;
        // A second answer to the same request is ignored, because answered is set or handed
        // already cleared.
        connection->answered = 1;
    }
    Unlock();
    if (live)
        SetEvent(job.wake_event);
}
