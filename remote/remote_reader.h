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
    const RemoteEntry *row;   /* decode and packet_length */
    HANDLE port;
    HANDLE stop_event;
    HANDLE read_event;
    OVERLAPPED overlapped;
    PacketFramer framer;
    int read_pending;
    int port_closed;          /* the thread closed the port to end a read */
    volatile LONG state;
};

/* Delays between reads that fail at once, so that a dead port is retried
 * without spinning; the stop event ends every delay. */
enum { READ_RETRY_FIRST_MS = 10, READ_RETRY_MAX_MS = 250 };

/* How long a close waits for the thread: the 100 ms first, then up to the
 * limit before the thread is left to close the handles itself. */
enum { READER_STOP_FIRST_MS = 100, READER_STOP_LIMIT_MS = 3000 };

/* The thread procedure; its argument is the ReaderJob. Ends with 0. */
DWORD WINAPI RemoteReaderThread(LPVOID job);

/* Starts a reader for row whose state has its port and stop_event set;
 * stores the thread and its record in the state. 1 on success. */
int StartRemoteReader(const RemoteEntry *row, RemoteState *state);

/* Signals the stop event and waits for the thread (bounded). Returns 1 when
 * the thread has ended and the port is still the row's to close, 0 when the
 * port was closed already (by the thread) or handed over to it. The state's
 * thread, stop_event and reader are cleared. */
int StopRemoteReader(RemoteState *state, int *exit_status_failed);

/* CancelIo where the system has it (looked up once), else null. Tests may
 * replace it to take the path of systems without it. */
typedef BOOL(WINAPI *CancelIoProc)(HANDLE file);
extern CancelIoProc readerCancelIo;
CancelIoProc LookUpCancelIo(void);

#endif
