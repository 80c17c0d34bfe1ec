/* Turns the bytes of a serial remote into key codes to post: packet framing
 * with the -1/-2 rules and the 500 ms repeat limiter. Needs no window and
 * no clock of its own: the caller passes the millisecond tick count. */
#ifndef MIRABEAM_PACKET_FRAMER_H
#define MIRABEAM_PACKET_FRAMER_H

#include "remote/remote_table.h"

enum { REPEAT_INTERVAL_MS = 500 };

struct PacketFramer {
    RemoteDecodeProc decode;  /* null: the code is the first byte */
    int packet_length;        /* 1..REMOTE_PACKET_MAX */
    unsigned char buffer[REMOTE_PACKET_MAX];
    int held;                 /* bytes of the current packet in buffer */
    int last_code;            /* -2 after a key-less packet */
    unsigned last_post;       /* tick count of the last post */
};

void FramerStart(PacketFramer *framer, RemoteDecodeProc decode, int packet_length);

/* Where the next read goes and how many bytes it asks for (>= 1). */
unsigned char *FramerSpace(PacketFramer *framer);
int FramerWanted(const PacketFramer *framer);

enum { FRAMER_NOTHING = -1 };

/* Takes count bytes just read into FramerSpace at tick count now. Returns
 * the code to post (>= 0), or FRAMER_NOTHING. Decodes only a whole packet. */
int FramerTake(PacketFramer *framer, int count, unsigned now);

/* The decoder's answer for the packet held in the buffer. */
int FramerDecode(const PacketFramer *framer);

#endif
