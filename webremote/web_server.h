/* The web remote's HTTP server: a listening socket and its connections on
 * a thread with a hidden window of its own (WSAAsyncSelect, as Windows 95's
 * Winsock 1.1 has no event select), bounded buffers per connection. The
 * thread frames requests; a complete one is handed to the interface thread
 * by a posted message, whose answer comes back through WebServerAnswer.
 * Neither thread ever waits on a socket. */
#ifndef MIRABEAM_WEB_SERVER_H
#define MIRABEAM_WEB_SERVER_H

#include <windows.h>

#include "webremote/http_request.h"
#include "webremote/web_api.h"

enum {
    WEB_CONNECTIONS = 16,
    WEB_OUTPUT_MAX = 65536,       /* a client that has this much waiting is dropped */
    WEB_REQUEST_LIMIT_MS = 10000, /* a request not complete in this time: closed */
    WEB_STOP_LIMIT_MS = 3000
};

/* Why a start failed: WEB_SERVER_NO_SOCKETS, WEB_SERVER_NO_THREAD or the
 * Windows Sockets error of the socket, bind or listen. */
enum { WEB_SERVER_NO_SOCKETS = -1, WEB_SERVER_NO_THREAD = -2 };

/* Listens on port (127.0.0.1, or every address with network) and starts
 * the thread, which posts message (wParam: the connection's slot, lParam:
 * its number) to window for every complete request. 1, or 0 with *error. */
int StartWebServer(unsigned port, int network, HWND window, UINT message, int *error);

/* Ends the thread (bounded wait) and closes every socket. */
void StopWebServer(void);

int WebServerRunning(void);

/* Interface thread: the request that slot's message told of, and the
 * client's IPv4 address (host order); 0 when the connection has gone. */
int WebServerTakeRequest(int slot, LPARAM number, HttpRequest *request, unsigned *address);

/* Interface thread: the answer to slot's request; nothing when the
 * connection has gone. Never waits for the client. */
void WebServerAnswer(int slot, LPARAM number, const WebResponse *response);

#endif
