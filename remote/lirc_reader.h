/* The network remote's reader thread: one TCP connection to lircd or
 * WinLIRC, kept up while the remote is open. Resolving, connecting and
 * reading all happen on the thread, which waits on its socket (through
 * WSAAsyncSelect messages to a hidden window of its own) and on its stop
 * event together; it queues each key by its button's name and tells the
 * main window with MSG_NETWORK_KEY (lirc_key_queue.h). */
#ifndef MIRABEAM_LIRC_READER_H
#define MIRABEAM_LIRC_READER_H

#include "remote/lirc_winsock.h"

enum {
    LIRC_CONNECT_LIMIT_MS = 3000,   /* a connect without an answer gives up */
    LIRC_RESOLVE_LIMIT_MS = 10000,  /* a name lookup without an answer gives up */
    LIRC_RETRY_FIRST_MS = 1000,     /* after a loss or the first failed try */
    LIRC_RETRY_EVERY_MS = 3000,     /* while the server stays away */
    LIRC_STOP_LIMIT_MS = 3000       /* a close waits this long for the thread */
};

/* Starts the reader for host and port. 1 on success. */
int StartLircReader(const LircSocketApi *sockets, const char *host, unsigned port);

/* Ends the reader (bounded wait). 1 when a reader ran and has ended, so that
 * its start of Windows Sockets may be ended; 0 when none ran or it was left
 * to end by itself. */
int StopLircReader(void);

/* The network remote's state for the tray tip and the Remote tab:
 * "connected to host:port", "trying host:port (refused)", ... or "off".
 * Each change is posted to the main window as MSG_REMOTE_STATE. */
void LircReaderStateText(char *out, int out_size);

#endif
