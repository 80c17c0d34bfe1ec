/* The table of remote types: one constant row per type, indexed by
 * RemoteType, and the run-time state of each type in a record of its own.
 * Needs no <windows.h>: the run-time handles are kept as plain pointers
 * (a HANDLE is one). */
#ifndef MIRABEAM_REMOTE_TABLE_H
#define MIRABEAM_REMOTE_TABLE_H

#include <stdint.h>

#include "remote/remote.h"

/* Serial remotes: the open port handle. Other remotes: the chosen port
 * index (0-based entry of ports), stored as RemotePortValue(i). */
typedef void *RemoteHandle;

/* Serial remote: called with the port handle once the line settings are in
 * force. Other remote: called with the port index. Non-zero on success. */
typedef int (*RemoteOpenProc)(RemoteHandle handle);
/* Called with the value kept in handle; harmless for a remote never opened. */
typedef void (*RemoteCloseProc)(RemoteHandle handle);
/* Packet decoder: code >= 0, -1 (not a packet at this position), or -2 (a
 * packet without a key). Reads at most packet_length bytes. */
typedef int (*RemoteDecodeProc)(const unsigned char *packet);
/* Name of a key code; valid until the next call, empty for unknown codes. */
typedef const char *(*RemoteNameProc)(int code);

enum { REMOTE_PACKET_MAX = 8 };

struct ReaderJob;  /* the reader thread's own record, see remote_reader.h */

struct RemoteEntry {
    const char *name;
    unsigned baud_rate;       /* 0: not read from a serial port here */
    unsigned byte_size;       /* 7 or 8 */
    unsigned parity;          /* 0 none, 1 odd, 2 even */
    int packet_length;        /* 1..6 bytes, 0 for remotes that are not serial */
    RemoteOpenProc open;      /* null: nothing to do */
    RemoteCloseProc close;    /* null: nothing to do */
    RemoteDecodeProc decode;  /* null: the key code is the packet's first byte */
    int key_count;            /* entries of key_names; 0: key_name names the codes */
    const char *const *key_names;
    RemoteNameProc key_name;  /* used when key_count is 0; null: every name empty */
    const char *const *ports; /* null-terminated */
};

/* What an open remote holds; written only by the user-interface thread. */
struct RemoteState {
    RemoteHandle handle;
    void *stop_event;         /* auto-reset; tells the reader thread to end */
    void *thread;             /* reader thread, null while none runs */
    ReaderJob *reader;        /* the running reader's record */
};

extern const RemoteEntry RemoteTable[REMOTE_TYPE_COUNT];
extern RemoteState RemoteStates[REMOTE_TYPE_COUNT];

/* Port lists shared by the rows. */
extern const char *const SerialPorts[];

/* Number of entries of a null-terminated port list. */
int RemotePortCount(const char *const *ports);

inline RemoteHandle RemotePortValue(int index) { return (RemoteHandle)(intptr_t)index; }
inline int RemotePortIndex(RemoteHandle handle) { return (int)(intptr_t)handle; }

/* The row and the state of a type, or null for a number outside the table. */
const RemoteEntry *RemoteRow(int type);
RemoteState *RemoteRowState(int type);

/* OpenRemote and CloseRemote for one row and its state (the table's or a
 * test's). */
int OpenRemoteEntry(const RemoteEntry *row, RemoteState *state, int port);
void CloseRemoteEntry(const RemoteEntry *row, RemoteState *state);

#endif
