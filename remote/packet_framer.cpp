/*
 * Collects serial bytes until a packet is whole, decodes it and reports a key, a release or
 * nothing. The caller reads up to FramerWanted bytes into FramerSpace, then passes the count to
 * FramerTake, which moves both on.
 */
#include "remote/packet_framer.h"

#include <string.h>

void FramerStart(PacketFramer *framer, RemoteDecodeProc decode, int packet_length)
{
    memset(framer, 0, sizeof *framer);
    framer->decode = decode;
    if (packet_length < 1)
        packet_length = 1;
    if (packet_length > REMOTE_PACKET_MAX)
        packet_length = REMOTE_PACKET_MAX;
    framer->packet_length = packet_length;
    // Starts as if after a key-less packet, so one arriving before the first key gives no release.
    framer->last_code = -2;
}

unsigned char *FramerSpace(PacketFramer *framer) { return framer->buffer + framer->held; }

int FramerWanted(const PacketFramer *framer) { return framer->packet_length - framer->held; }

int FramerDecode(const PacketFramer *framer)
{
    return framer->decode ? framer->decode(framer->buffer) : framer->buffer[0];
}

int FramerTake(PacketFramer *framer, int count, unsigned now)
{
    if (count <= 0)
        return FRAMER_NOTHING;
    if (count > FramerWanted(framer))
        count = FramerWanted(framer);
    framer->held += count;
    /* A short read leaves stale bytes behind the new ones: wait for the
     * rest of the packet before decoding. */
    if (framer->held < framer->packet_length)
        return FRAMER_NOTHING;

    int code = FramerDecode(framer);
    if (code == -1) {
        // The packet is out of step: drop its first byte and retry one byte later. With length 4,
        // three bytes stay and FramerWanted asks for one.
        memmove(framer->buffer, framer->buffer + 1, (size_t)(framer->held - 1));
        framer->held -= 1;
        return FRAMER_NOTHING;
    }
    framer->held = 0;
    int after_key = framer->last_code >= 0;
    framer->last_code = code;
    // Codes 5, -2, -2 return 5, FRAMER_RELEASE, FRAMER_NOTHING.
    if (code < -1)
        return after_key ? FRAMER_RELEASE : FRAMER_NOTHING;
    return code;
}
