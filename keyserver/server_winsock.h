/* The Windows Sockets 1.1 functions of the key server, looked up at run
 * time in wsock32.dll as the network remote does, so that the program
 * imports nothing of it and starts on a machine without it. */
#ifndef MIRABEAM_SERVER_WINSOCK_H
#define MIRABEAM_SERVER_WINSOCK_H

#include <windows.h>
#include <winsock.h>

struct ServerSocketApi {
    int(PASCAL *startup)(WORD version, LPWSADATA data);
    int(PASCAL *cleanup)(void);
    SOCKET(PASCAL *open_socket)(int family, int type, int protocol);
    int(PASCAL *close_socket)(SOCKET s);
    int(PASCAL *bind_socket)(SOCKET s, const struct sockaddr *name, int length);
    int(PASCAL *listen_socket)(SOCKET s, int backlog);
    SOCKET(PASCAL *accept_socket)(SOCKET s, struct sockaddr *name, int *length);
    int(PASCAL *receive)(SOCKET s, char *buffer, int length, int flags);
    int(PASCAL *send_bytes)(SOCKET s, const char *buffer, int length, int flags);
    int(PASCAL *async_select)(SOCKET s, HWND window, u_int message, long events);
    int(PASCAL *set_option)(SOCKET s, int level, int name, const char *value, int length);
    int(PASCAL *last_error)(void);
};

/* The library looked in; tests may name one that is not there. */
extern const char *serverSocketLibrary;

/* Loads the library once and starts Windows Sockets 1.1 (one start per
 * successful call). Null when any of it is missing. */
const ServerSocketApi *StartServerSockets(void);
/* Ends one start of StartServerSockets. */
void EndServerSockets(void);

/* A socket listening on port (on 127.0.0.1 only unless network), with
 * backlog waiting connections. INVALID_SOCKET when it cannot be opened, with
 * the system's error code in *error. */
SOCKET OpenServerListener(const ServerSocketApi *sockets, unsigned port, int network, int backlog,
                          int *error);

#endif
