#include "keyserver/key_server.h"

#include <string.h>

#include "core/app.h"
#include "keyserver/server_winsock.h"

#define KEY_SERVER_WINDOW_CLASS "MirabeamKeyServer"

/* Socket messages to the thread's window: the listener's, then one number
 * per client slot and connection generation. A closed socket's handle value
 * is handed to the next accept at once, so a slot's events are told apart by
 * their number: each connection a slot takes gets the slot's next
 * generation, and what a dropped connection left queued is removed. */
enum {
    MSG_LISTENER = WM_APP + 1,
    MSG_CLIENT_FIRST = WM_APP + 0x10,
    CLIENT_GENERATIONS = 64,
    MSG_CLIENT_END = MSG_CLIENT_FIRST + CLIENT_GENERATIONS * KEY_SERVER_CLIENTS
};

/* The system's send buffer of a client is kept small, so that what waits
 * for a client that stops reading is the client's own 64 KB. */
enum { RECEIVE_SIZE = 2048, READS_PER_MESSAGE = 16, LISTEN_BACKLOG = 5, SEND_BUFFER = 8192 };

struct ServerClient {
    SOCKET socket;                 /* INVALID_SOCKET: a free slot */
    UINT message;                  /* the socket messages of this connection */
    int generation;                /* of the slot's latest connection */
    ServerCommandFramer commands;
    ServerOutput output;
};

struct QueuedLine {
    int length;
    char text[SERVER_LINE_SIZE];
};

/* Shared with the interface thread, under the lock. */
struct ServerShared {
    CRITICAL_SECTION lock;
    int lock_ready;
    QueuedLine lines[KEY_SERVER_QUEUED_LINES];
    int first_line;
    int line_count;
    ServerCatalogue catalogue;
};

/* The thread's own state. Static: a thread that a stop gave up on never
 * writes into a record that has gone, and a new start waits for it. */
struct ServerJob {
    const ServerSocketApi *sockets;
    SOCKET listener;
    HANDLE stop_event;
    HANDLE wake_event;
    HANDLE thread;
    HWND window;
    ServerClient clients[KEY_SERVER_CLIENTS];
    unsigned char received[RECEIVE_SIZE];
    QueuedLine taken[KEY_SERVER_QUEUED_LINES];
    ServerCatalogue catalogue;     /* a copy for one answer */
    volatile LONG thread_running;  /* 1 from the start until the thread ends */
};

static ServerShared shared;
static ServerJob job;
static int serverRunning;          /* written by the interface thread only */
static const char *serverVersion = "";

static void Lock(void)
{
    if (!shared.lock_ready) {
        InitializeCriticalSection(&shared.lock);
        shared.lock_ready = 1;
    }
    EnterCriticalSection(&shared.lock);
}

static void Unlock(void)
{
    LeaveCriticalSection(&shared.lock);
}

void KeyServerSetVersion(const char *version)
{
    serverVersion = version;
}

void KeyServerSetCatalogue(const ServerCatalogue *catalogue)
{
    Lock();
    shared.catalogue = *catalogue;
    Unlock();
}

void KeyServerSendLine(const char *line, int length)
{
    if (!serverRunning || length <= 0 || length >= SERVER_LINE_SIZE)
        return;
    Lock();
    if (shared.line_count < KEY_SERVER_QUEUED_LINES) {
        QueuedLine *slot =
            &shared.lines[(shared.first_line + shared.line_count) % KEY_SERVER_QUEUED_LINES];
        memcpy(slot->text, line, (size_t)length);
        slot->length = length;
        ++shared.line_count;
    }
    Unlock();
    SetEvent(job.wake_event);
}

int KeyServerRunning(void)
{
    return serverRunning;
}

/* After the select is cancelled no event of the socket is posted any more;
 * the ones already queued go with it. */
static void DropClient(ServerClient *client)
{
    if (client->socket == INVALID_SOCKET)
        return;
    job.sockets->async_select(client->socket, job.window, 0, 0);
    job.sockets->close_socket(client->socket);
    client->socket = INVALID_SOCKET;
    MSG stale;
    while (PeekMessageA(&stale, job.window, client->message, client->message, PM_REMOVE)) {
    }
}

static UINT ClientMessage(int slot, int generation)
{
    return (UINT)(MSG_CLIENT_FIRST + generation * KEY_SERVER_CLIENTS + slot);
}

/* Sends what waits until the system would wait; 0 when the client is gone. */
static int Flush(ServerClient *client)
{
    while (client->output.count > 0) {
        const unsigned char *bytes;
        int pending = ServerOutputPending(&client->output, &bytes);
        int sent = job.sockets->send_bytes(client->socket, (const char *)bytes, pending, 0);
        if (sent == SOCKET_ERROR)
            return job.sockets->last_error() == WSAEWOULDBLOCK;
        if (sent <= 0)
            return 0;
        ServerOutputSent(&client->output, sent);
    }
    return 1;
}

static int QueueAnswer(void *context, const char *bytes, int length)
{
    return ServerOutputQueue(&((ServerClient *)context)->output, bytes, length);
}

static int AnswerLine(void *context, const char *line, int length)
{
    Lock();
    job.catalogue = shared.catalogue;
    Unlock();
    return ServerAnswerCommand(line, length, serverVersion, &job.catalogue, QueueAnswer, context);
}

/* Takes one waiting connection; 0 when none waits. */
static int Accept(void)
{
    SOCKET socket = job.sockets->accept_socket(job.listener, 0, 0);
    if (socket == INVALID_SOCKET)
        return 0;
    for (int i = 0; i < KEY_SERVER_CLIENTS; ++i) {
        ServerClient *client = &job.clients[i];
        if (client->socket != INVALID_SOCKET)
            continue;
        int generation = (client->generation + 1) % CLIENT_GENERATIONS;
        UINT message = ClientMessage(i, generation);
        if (job.sockets->async_select(socket, job.window, message,
                                      FD_READ | FD_WRITE | FD_CLOSE) != 0)
            break;
        client->generation = generation;
        client->message = message;
        int send_buffer = SEND_BUFFER;
        job.sockets->set_option(socket, SOL_SOCKET, SO_SNDBUF, (const char *)&send_buffer,
                                sizeof send_buffer);
        client->socket = socket;
        ServerCommandStart(&client->commands);
        ServerOutputStart(&client->output);
        return 1;
    }
    /* No free slot: the client is turned away at once. */
    job.sockets->close_socket(socket);
    return 1;
}

/* Reads and answers what has come; 0 when the client is to be dropped. */
static int Receive(ServerClient *client)
{
    for (int i = 0; i < READS_PER_MESSAGE; ++i) {
        int count = job.sockets->receive(client->socket, (char *)job.received, RECEIVE_SIZE, 0);
        if (count == 0)
            return 0;
        if (count == SOCKET_ERROR)
            return job.sockets->last_error() == WSAEWOULDBLOCK;
        if (!ServerCommandFeed(&client->commands, job.received, count, AnswerLine, client))
            return 0;
    }
    /* More may wait: the system posts FD_READ again for it. */
    return 1;
}

static void ClientEvent(UINT message, WPARAM wparam, LPARAM lparam)
{
    ServerClient *client = &job.clients[(message - MSG_CLIENT_FIRST) % KEY_SERVER_CLIENTS];
    if (client->socket == INVALID_SOCKET || message != client->message ||
        (SOCKET)wparam != client->socket)
        return;
    int event = WSAGETSELECTEVENT(lparam);
    int keep = 1;
    if (event == FD_CLOSE || WSAGETSELECTERROR(lparam) != 0)
        keep = 0;
    else if (event == FD_READ)
        keep = Receive(client) && Flush(client);
    else if (event == FD_WRITE)
        keep = Flush(client);
    if (!keep)
        DropClient(client);
}

/* Every line handed over goes to every client; a client that cannot take
 * it (64 KB already wait for it) is dropped. */
static void DeliverLines(void)
{
    Lock();
    int count = shared.line_count;
    for (int i = 0; i < count; ++i)
        job.taken[i] = shared.lines[(shared.first_line + i) % KEY_SERVER_QUEUED_LINES];
    shared.first_line = (shared.first_line + count) % KEY_SERVER_QUEUED_LINES;
    shared.line_count = 0;
    Unlock();
    if (count == 0)
        return;
    /* A client whose connection was made before these keys gets them, also
     * when its FD_ACCEPT is still in the queue. Bounded: a crowd that keeps
     * connecting is taken by the FD_ACCEPT messages. */
    for (int i = 0; i <= KEY_SERVER_CLIENTS && Accept(); ++i) {
    }
    for (int c = 0; c < KEY_SERVER_CLIENTS; ++c) {
        ServerClient *client = &job.clients[c];
        if (client->socket == INVALID_SOCKET)
            continue;
        int keep = 1;
        for (int i = 0; i < count && keep; ++i)
            keep = ServerOutputQueue(&client->output, job.taken[i].text, job.taken[i].length);
        if (!keep || !Flush(client))
            DropClient(client);
    }
}

static LRESULT CALLBACK ServerWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == MSG_LISTENER) {
        if (WSAGETSELECTEVENT(lparam) == FD_ACCEPT)
            Accept();
        return 0;
    }
    if (message >= MSG_CLIENT_FIRST && message < MSG_CLIENT_END) {
        ClientEvent(message, wparam, lparam);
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
    /* A plain hidden window: Windows 95 has no message-only windows. */
    job.window = CreateWindowExA(0, KEY_SERVER_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, 0, 0,
                                 Instance(), 0);
    if (job.window &&
        job.sockets->async_select(job.listener, job.window, MSG_LISTENER, FD_ACCEPT) == 0) {
        HANDLE events[2] = {job.stop_event, job.wake_event};
        for (;;) {
            MSG msg;
            while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            DWORD woke = MsgWaitForMultipleObjects(2, events, FALSE, INFINITE, QS_ALLINPUT);
            if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED)
                break;
            if (woke == WAIT_OBJECT_0 + 1)
                DeliverLines();
        }
    }
    for (int i = 0; i < KEY_SERVER_CLIENTS; ++i)
        DropClient(&job.clients[i]);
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

int StartKeyServer(unsigned port, int network, int *error)
{
    StopKeyServer();
    /* A thread that an earlier stop gave up on still owns the record. */
    if (job.thread_running)
        return Fail(error, KEY_SERVER_NO_THREAD);
    if (job.thread) {
        CloseHandle(job.thread);
        job.thread = 0;
    }
    WNDCLASSA window_class;
    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = ServerWindowProc;
    window_class.hInstance = Instance();
    window_class.lpszClassName = KEY_SERVER_WINDOW_CLASS;
    if (!RegisterClassA(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return Fail(error, KEY_SERVER_NO_THREAD);
    const ServerSocketApi *sockets = StartServerSockets();
    if (!sockets)
        return Fail(error, KEY_SERVER_NO_SOCKETS);
    int code = 0;
    SOCKET listener = OpenServerListener(sockets, port, network, LISTEN_BACKLOG, &code);
    if (listener == INVALID_SOCKET) {
        EndServerSockets();
        return Fail(error, code);
    }
    job.sockets = sockets;
    job.listener = listener;
    for (int i = 0; i < KEY_SERVER_CLIENTS; ++i) {
        job.clients[i].socket = INVALID_SOCKET;
        job.clients[i].message = 0;
    }
    if (!job.stop_event)
        job.stop_event = CreateEventA(0, FALSE, FALSE, 0);
    if (!job.wake_event)
        job.wake_event = CreateEventA(0, FALSE, FALSE, 0);
    Lock();
    shared.first_line = 0;
    shared.line_count = 0;
    Unlock();
    if (job.stop_event && job.wake_event) {
        ResetEvent(job.stop_event);
        job.thread_running = 1;
        DWORD thread_id;
        job.thread = CreateThread(0, 0, ServerThread, 0, 0, &thread_id);
        if (job.thread) {
            serverRunning = 1;
            return 1;
        }
        job.thread_running = 0;
    }
    sockets->close_socket(listener);
    job.listener = INVALID_SOCKET;
    EndServerSockets();
    return Fail(error, KEY_SERVER_NO_THREAD);
}

void StopKeyServer(void)
{
    if (!serverRunning)
        return;
    serverRunning = 0;
    SetEvent(job.stop_event);
    if (WaitForSingleObject(job.thread, KEY_SERVER_STOP_LIMIT_MS) != WAIT_OBJECT_0)
        return;  /* the thread closes its sockets when it ends */
    CloseHandle(job.thread);
    job.thread = 0;
    EndServerSockets();
}
