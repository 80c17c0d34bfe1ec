/* Keys of the network remote on their way from the reader thread to the
 * user-interface thread: each names its button ("<button> <remote>"), so
 * that learning and forgetting slots on the user-interface thread cannot
 * change what a queued key means. Bounded: while the queue is full the
 * reader waits (and so reads no more from the server), and at most one
 * MSG_NETWORK_KEY waits in the main window's queue at a time. */
#ifndef MIRABEAM_LIRC_KEY_QUEUE_H
#define MIRABEAM_LIRC_KEY_QUEUE_H

#include "remote/lirc_lines.h"

enum { LIRC_QUEUE_SIZE = 256, LIRC_QUEUE_FULL = -1 };

struct LircQueuedKey {
    unsigned reader;              /* the reader that received it (LircQueueNewReader) */
    unsigned repeat;              /* lircd's repeat count */
    unsigned time_ms;             /* arrival tick count */
    char key[LIRC_KEY_TEXT_SIZE]; /* "<button> <remote>" */
};

/* User-interface thread: a number for the reader being started. Keys of
 * every earlier reader are dropped from then on, so a change of the remote
 * type or the server drops what is still queued. */
unsigned LircQueueNewReader(void);

/* Reader thread: queues one key; 1 when the main window is to be told
 * (MSG_NETWORK_KEY), 0 when it is told already or the reader is no longer
 * the current one (the key is dropped), LIRC_QUEUE_FULL when there is no
 * room (nothing queued: try again later). */
int LircQueuePush(unsigned reader, const LircEvent *event, unsigned time_ms);

/* Reader thread: the message that LircQueuePush asked for could not be
 * posted; the next push asks again. */
void LircQueueNotTold(void);

/* User-interface thread, on MSG_NETWORK_KEY: the oldest key of the current
 * reader into out; 0 when none is left (and a later push tells again). */
int LircQueueTake(LircQueuedKey *out);

#endif
