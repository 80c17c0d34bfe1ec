/*
 * Fills a table of Windows Sockets functions at run time and opens the listening socket through
 * it. StartServerSockets must succeed before its table is used or given to OpenServerListener, and
 * each success is to be matched by one EndServerSockets. The table and the library handle are
 * static and shared by all callers.
 */
#include "core/dll_functions.h"
#include "keyserver/server_winsock.h"

#include <string.h>

const char *serverSocketLibrary = "wsock32.dll";

static ServerSocketApi api;
static HMODULE library;

// Ties each slot of api to the export it is looked up by; a slot added to ServerSocketApi needs a
// row here, or it stays null.
static const DllFunction functions[] = {
    {(FARPROC *)&api.startup, "WSAStartup"},
    {(FARPROC *)&api.cleanup, "WSACleanup"},
    {(FARPROC *)&api.open_socket, "socket"},
    {(FARPROC *)&api.close_socket, "closesocket"},
    {(FARPROC *)&api.bind_socket, "bind"},
    {(FARPROC *)&api.listen_socket, "listen"},
    {(FARPROC *)&api.accept_socket, "accept"},
    {(FARPROC *)&api.receive, "recv"},
    {(FARPROC *)&api.send_bytes, "send"},
    {(FARPROC *)&api.async_select, "WSAAsyncSelect"},
    {(FARPROC *)&api.set_option, "setsockopt"},
    {(FARPROC *)&api.last_error, "WSAGetLastError"},
};

static int LoadApi(void)
{
    return LoadDllFunctions(&library, serverSocketLibrary, functions, sizeof functions / sizeof functions[0]);
}

const ServerSocketApi *StartServerSockets(void)
{
    if (!LoadApi())
        return 0;
    WSADATA data;
    if (api.startup(MAKEWORD(1, 1), &data) != 0)
        return 0;
    return &api;
}

void EndServerSockets(void)
{
    /* The library stays loaded: a server thread that a stop gave up on may
     * still be inside it. */
    if (library)
        api.cleanup();
}

SOCKET OpenServerListener(const ServerSocketApi *sockets, unsigned port, int network, int backlog,
                          int *error)
{
    SOCKET listener = sockets->open_socket(AF_INET, SOCK_STREAM, 0);
    if (listener == INVALID_SOCKET) {
        *error = sockets->last_error();
        return INVALID_SOCKET;
    }
    struct sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    /* Network byte order, written byte by byte. */
    unsigned char *port_bytes = (unsigned char *)&address.sin_port;
    // High byte first: port 8765 (0x223D) is stored as 0x22, 0x3D.
    port_bytes[0] = (unsigned char)(port >> 8);
    port_bytes[1] = (unsigned char)port;
    unsigned char *host_bytes = (unsigned char *)&address.sin_addr;
    // The address left at zero means every local address; bytes 0 and 3 turn it into 127.0.0.1.
    if (!network) {
        host_bytes[0] = 127;
        host_bytes[3] = 1;
    }
    if (sockets->bind_socket(listener, (const struct sockaddr *)&address, sizeof address) != 0 ||
        sockets->listen_socket(listener, backlog) != 0) {
        *error = sockets->last_error();
        // The error code is read before this call, since closing the socket may replace it.
        sockets->close_socket(listener);
        return INVALID_SOCKET;
    }
    return listener;
}
