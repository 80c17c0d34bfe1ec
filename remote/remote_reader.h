/* The reader thread of an open serial remote and the records it runs on. */
#ifndef MIRABEAM_REMOTE_READER_H
#define MIRABEAM_REMOTE_READER_H

#include <windows.h>

#include "remote/packet_framer.h"
#include "remote/remote_table.h"

enum {
    READER_FREE = 0,      /* the record may be used for a new thread */
    READER_RUNNING = 1,   /* the thread runs; the user-interface thread owns the handles */
    READER_ENDED = 2,     /* the thread has finished with the handles */
    READER_ABANDONED = 3  /* the close stopped waiting: the thread closes the handles */
};

enum { READER_JOB_COUNT = 8 };

/* One reader thread's record. Static, so that its buffer and OVERLAPPED
 * outlive the thread; handed back by the thread itself if a close stopped
 * waiting for it. */
struct ReaderJob {
    const RemoteEntry *row;   /* line settings, open, close, decode, packet_length */
    const char *port_name;    /* where a lost port is opened again; null: never */
    HANDLE port;              /* the port the thread reads; 0 while it holds none */
    HANDLE stop_event;
    HANDLE read_event;
    OVERLAPPED overlapped;
    PacketFramer framer;
    int read_pending;
    DWORD open_wait_ms;       /* before the next try to open a lost port */
    LPARAM key_tag;           /* the remote type + 1, in lParam of every key posted */
    volatile LONG state;
};

/* Delays between reads that come back empty or fail, so that a dead port
 * is not read in a busy loop; the stop event ends every delay. */
enum { READ_RETRY_FIRST_MS = 10, READ_RETRY_MAX_MS = 250 };

/* A port whose reads fail this many times in a row (a USB adapter pulled
 * out, a handle gone bad) is closed by the reader, which opens it again
 * after about a second and then every few seconds until it is back. */
enum { READ_FAILURES_TO_REOPEN = 5, REOPEN_FIRST_MS = 1000, REOPEN_EVERY_MS = 3000 };

/* How long a close waits for the thread: the 100 ms first, then up to the
 * limit before the thread is left to close the handles itself. */
enum { READER_STOP_FIRST_MS = 100, READER_STOP_LIMIT_MS = 3000 };

/* The thread procedure; its argument is the ReaderJob. Ends with 0. */
DWORD WINAPI RemoteReaderThread(LPVOID job);

/* Starts a reader for row whose state has its stop_event set, on the port
 * in the state's handle; with a handle of 0 the reader opens port_name
 * itself at once (a reopen without asking, as after a resume). port_name
 * null: a port that is lost is not opened again. Stores the thread and its
 * record in the state. 1 on success. */
int StartRemoteReader(const RemoteEntry *row, RemoteState *state, const char *port_name);

/* Signals the stop event and waits for the thread (bounded). Returns 1 when
 * the thread has ended holding an open port, which it leaves in the state's
 * handle for the caller to close; 0 (and a handle of 0) when it held none
 * or was handed its handles to close when it ends. The state's thread,
 * stop_event and reader are cleared. */
int StopRemoteReader(RemoteState *state, int *exit_status_failed);

/* CancelIo where the system has it (looked up once), else null. Tests may
 * replace it to take the path of systems without it. */
typedef BOOL(WINAPI *CancelIoProc)(HANDLE file);
extern CancelIoProc readerCancelIo;
CancelIoProc LookUpCancelIo(void);

#endif
