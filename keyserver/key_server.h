/* The key server: a TCP listener for LIRC clients with a thread of its own.
 * The thread accepts, reads commands, answers them and writes key lines,
 * waiting on its sockets (WSAAsyncSelect messages to a hidden window of its
 * own), its stop event and its wake event together. The interface thread
 * only hands it lines and the served remote's names and never waits for it
 * beyond a bounded stop. */
#ifndef MIRABEAM_KEY_SERVER_H
#define MIRABEAM_KEY_SERVER_H

#include "keyserver/server_lines.h"

enum {
    KEY_SERVER_CLIENTS = 16,
    /* Lines handed over but not yet taken: about a second of keys at the
     * fastest a serial receiver sends (one-byte packets at 9600 bit/s), so
     * that a server thread kept from running that long loses none. */
    KEY_SERVER_QUEUED_LINES = 1024,
    KEY_SERVER_STOP_LIMIT_MS = 3000
};

/* Why a start failed: KEY_SERVER_NO_SOCKETS, or the Windows Sockets error
 * of the socket, bind or listen (WSAEADDRINUSE, WSAEACCES, ...). */
enum { KEY_SERVER_NO_SOCKETS = -1, KEY_SERVER_NO_THREAD = -2 };

/* Listens on port, on 127.0.0.1 only or (network) on every address, and
 * starts the thread. 1 on success; 0 with *error set. */
int StartKeyServer(unsigned port, int network, int *error);

/* Ends the thread (bounded wait) and closes every socket, so that the port
 * is free when it returns. Harmless when no server runs. */
void StopKeyServer(void);

int KeyServerRunning(void);

/* Hands one line (with its LF) to every client. Never waits: with
 * KEY_SERVER_QUEUED_LINES lines not yet taken, the line is dropped. */
void KeyServerSendLine(const char *line, int length);

/* The remote that LIST and LIST <remote> name from now on. */
void KeyServerSetCatalogue(const ServerCatalogue *catalogue);

/* The version that VERSION answers (a static text). */
void KeyServerSetVersion(const char *version);

#endif
