/*
 * Fills one static table of function pointers from the library and hands out that same table after
 * each successful WSAStartup. Loading succeeds at most once, but Windows Sockets counts the
 * starts, so each non-null result of StartLircSockets needs its own EndLircSockets.
 */
#include "remote/lirc_winsock.h"

const char *lircSocketLibrary = "wsock32.dll";

static LircSocketApi api;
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
    HMODULE module = LoadLibraryA(lircSocketLibrary);
    if (!module)
        return 0;
    // Set before the lookups because Find reads it. If a function is missing it is cleared again,
    // so that a half-filled table is never taken for a loaded one.
    library = module;
    if (Find(&api.startup, "WSAStartup") && Find(&api.cleanup, "WSACleanup") &&
        Find(&api.open_socket, "socket") && Find(&api.close_socket, "closesocket") &&
        Find(&api.connect_socket, "connect") && Find(&api.receive, "recv") &&
        Find(&api.async_select, "WSAAsyncSelect") &&
        Find(&api.async_host_by_name, "WSAAsyncGetHostByName") &&
        Find(&api.cancel_async, "WSACancelAsyncRequest") &&
        Find(&api.last_error, "WSAGetLastError"))
        return 1;
    FreeLibrary(module);
    library = 0;
    return 0;
}

const LircSocketApi *StartLircSockets(void)
{
    if (!LoadApi())
        return 0;
    WSADATA data;
    if (api.startup(MAKEWORD(1, 1), &data) != 0)
        return 0;
    return &api;
}

void EndLircSockets(void)
{
    /* The library stays loaded: a reader that a close gave up on may still
     * be inside it. */
    if (library)
        api.cleanup();
}
