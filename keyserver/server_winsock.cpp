#include "keyserver/server_winsock.h"

const char *serverSocketLibrary = "wsock32.dll";

static ServerSocketApi api;
static HMODULE library;

template <class F> static int Find(F *slot, const char *name)
{
    *slot = (F)GetProcAddress(library, name);
    return *slot != 0;
}

static int LoadApi(void)
{
    if (library)
        return 1;
    HMODULE module = LoadLibraryA(serverSocketLibrary);
    if (!module)
        return 0;
    library = module;
    if (Find(&api.startup, "WSAStartup") && Find(&api.cleanup, "WSACleanup") &&
        Find(&api.open_socket, "socket") && Find(&api.close_socket, "closesocket") &&
        Find(&api.bind_socket, "bind") && Find(&api.listen_socket, "listen") &&
        Find(&api.accept_socket, "accept") && Find(&api.receive, "recv") &&
        Find(&api.send_bytes, "send") && Find(&api.async_select, "WSAAsyncSelect") &&
        Find(&api.set_option, "setsockopt") &&
        Find(&api.last_error, "WSAGetLastError"))
        return 1;
    FreeLibrary(module);
    library = 0;
    return 0;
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
