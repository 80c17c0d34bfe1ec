/* Turns the bytes of a serial remote into key codes to post: packet framing
 * with the -1/-2 rules. Every key packet is passed on (the key path tells a
 * held key from a new press), and a key-less packet once after a key as a
 * release. Needs no window. */
#ifndef MIRABEAM_PACKET_FRAMER_H
#define MIRABEAM_PACKET_FRAMER_H

#include "remote/remote_table.h"

struct PacketFramer {
    RemoteDecodeProc decode;  /* null: the code is the first byte */
    int packet_length;        /* 1..REMOTE_PACKET_MAX */
    unsigned char buffer[REMOTE_PACKET_MAX];
    int held;                 /* bytes of the current packet in buffer */
    int last_code;            /* -2 after a key-less packet */
};

void FramerStart(PacketFramer *framer, RemoteDecodeProc decode, int packet_length);

/* Where the next read goes and how many bytes it asks for (>= 1). */
unsigned char *FramerSpace(PacketFramer *framer);
int FramerWanted(const PacketFramer *framer);

enum { FRAMER_NOTHING = -1, FRAMER_RELEASE = -2 };

/* Takes count bytes just read into FramerSpace (now is not used). Returns
 * the code of a key packet (>= 0), FRAMER_RELEASE for the first key-less
 * packet after a key, or FRAMER_NOTHING. Decodes only a whole packet. */
int FramerTake(PacketFramer *framer, int count, unsigned now);

/* The decoder's answer for the packet held in the buffer. */
int FramerDecode(const PacketFramer *framer);

#endif
