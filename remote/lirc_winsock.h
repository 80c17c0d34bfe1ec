/* Windows Sockets 1.1 for the network remote, looked up at run time in
 * wsock32.dll (every Windows 95 with networking has it), so that the
 * program imports nothing of it and starts on a machine without it. */
#ifndef MIRABEAM_LIRC_WINSOCK_H
#define MIRABEAM_LIRC_WINSOCK_H

#include <windows.h>
#include <winsock.h>

struct LircSocketApi {
    int(PASCAL *startup)(WORD version, LPWSADATA data);
    int(PASCAL *cleanup)(void);
    SOCKET(PASCAL *open_socket)(int family, int type, int protocol);
    int(PASCAL *close_socket)(SOCKET s);
    int(PASCAL *connect_socket)(SOCKET s, const struct sockaddr *name, int length);
    int(PASCAL *receive)(SOCKET s, char *buffer, int length, int flags);
    int(PASCAL *async_select)(SOCKET s, HWND window, u_int message, long events);
    HANDLE(PASCAL *async_host_by_name)(HWND window, u_int message, const char *name, char *buffer,
                                       int length);
    int(PASCAL *cancel_async)(HANDLE request);
    int(PASCAL *last_error)(void);
};

/* The library looked in; tests may name one that is not there. */
extern const char *lircSocketLibrary;

/* Loads the library and its functions once and starts Windows Sockets 1.1
 * (one start per successful call). Null when any of it is missing. */
const LircSocketApi *StartLircSockets(void);
/* Ends one start of StartLircSockets. */
void EndLircSockets(void);

#endif
