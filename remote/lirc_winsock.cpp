/*
 * Fills one static table of socket functions from the library at run time and hands out its
 * address, each successful start to be matched by one EndLircSockets.
 */
#include "core/dll_functions.h"
#include "remote/lirc_winsock.h"

const char *lircSocketLibrary = "wsock32.dll";

static LircSocketApi api;
static HMODULE library;

// Each row pairs a field of api with its exported name; a function added to LircSocketApi needs a
// row here, or its pointer stays null.
static const DllFunction functions[] = {
    {(FARPROC *)&api.startup, "WSAStartup"},
    {(FARPROC *)&api.cleanup, "WSACleanup"},
    {(FARPROC *)&api.open_socket, "socket"},
    {(FARPROC *)&api.close_socket, "closesocket"},
    {(FARPROC *)&api.connect_socket, "connect"},
    {(FARPROC *)&api.receive, "recv"},
    {(FARPROC *)&api.async_select, "WSAAsyncSelect"},
    {(FARPROC *)&api.async_host_by_name, "WSAAsyncGetHostByName"},
    {(FARPROC *)&api.cancel_async, "WSACancelAsyncRequest"},
    {(FARPROC *)&api.last_error, "WSAGetLastError"},
};

static int LoadApi(void)
{
    return LoadDllFunctions(&library, lircSocketLibrary, functions, sizeof functions / sizeof functions[0]);
}

const LircSocketApi *StartLircSockets(void)
{
    if (!LoadApi())
        return 0;
    WSADATA data;
    // A failed startup counts as no start, so the caller must not call EndLircSockets for it.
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
