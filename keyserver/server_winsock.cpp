#include "core/dll_functions.h"
#include "keyserver/server_winsock.h"

const char *serverSocketLibrary = "wsock32.dll";

static ServerSocketApi api;
static HMODULE library;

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
