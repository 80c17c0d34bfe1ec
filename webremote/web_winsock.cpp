#include "webremote/web_winsock.h"

#include <stdio.h>

#include "core/dll_functions.h"
#include "keyserver/server_winsock.h"

struct WebSocketApi {
    int(PASCAL *shutdown_socket)(SOCKET s, int how);
    int(PASCAL *host_name)(char *name, int length);
    struct hostent *(PASCAL *host_by_name)(const char *name);
};

static WebSocketApi api;
static HMODULE library;

static const DllFunction functions[] = {
    {(FARPROC *)&api.shutdown_socket, "shutdown"},
    {(FARPROC *)&api.host_name, "gethostname"},
    {(FARPROC *)&api.host_by_name, "gethostbyname"},
};

static int LoadApi(void)
{
    return LoadDllFunctions(&library, serverSocketLibrary, functions,
                            sizeof functions / sizeof functions[0]);
}

int WebShutdownSending(SOCKET socket)
{
    return LoadApi() && api.shutdown_socket(socket, 1) == 0;
}

int WebLocalAddresses(char *name, int name_size, char addresses[][16], int max)
{
    if (name_size > 0)
        name[0] = 0;
    if (!LoadApi() || name_size < 2 || api.host_name(name, name_size - 1) != 0) {
        if (name_size > 0)
            name[0] = 0;
        return 0;
    }
    name[name_size - 1] = 0;
    struct hostent *host = api.host_by_name(name);
    int count = 0;
    if (host && host->h_addrtype == AF_INET && host->h_length == 4)
        for (int i = 0; host->h_addr_list[i] && count < max; ++i) {
            const unsigned char *a = (const unsigned char *)host->h_addr_list[i];
            snprintf(addresses[count++], 16, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
        }
    return count;
}
