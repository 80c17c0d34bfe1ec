/* Packet framing: every key packet and one release after a key. */
#include <gtest/gtest.h>

#include <vector>

#include "remote/packet_framer.h"
#include "remote/serial_decoders.h"

namespace {

/* One read as the reader makes it: bytes arriving at a tick count. */
struct Read {
    std::vector<unsigned char> bytes;
    unsigned now;
    int posted;  /* FRAMER_NOTHING or the code */
};

void Play(PacketFramer *framer, const std::vector<Read> &reads)
{
    for (size_t i = 0; i < reads.size(); ++i) {
        const Read &r = reads[i];
        ASSERT_LE((int)r.bytes.size(), FramerWanted(framer)) << "read " << i;
        for (size_t k = 0; k < r.bytes.size(); ++k)
            FramerSpace(framer)[k] = r.bytes[k];
        EXPECT_EQ(r.posted, FramerTake(framer, (int)r.bytes.size(), r.now)) << "read " << i;
    }
}

const int NO = FRAMER_NOTHING;

const int RELEASE = FRAMER_RELEASE;

TEST(PacketFraming, EveryKeyPacketIsPassedOnWhateverItsTime)
{
    PacketFramer f;
    FramerStart(&f, 0, 1);  /* Tekram: the byte is the code */
    Play(&f, {
        {{5}, 1000, 5}, {{5}, 1100, 5}, {{5}, 1101, 5}, {{7}, 1102, 7}, {{5}, 1103, 5},
        {{5}, 0xFFFFFF00u, 5}, {{5}, 0x10u, 5},
    });
}

TEST(PacketFraming, KeylessPacketAfterAKeyIsOneRelease)
{
    PacketFramer f;
    FramerStart(&f, MiroDecode, MIRO_PACKET);
    Play(&f, {
        {{0x40, 0, 0, 0}, 50, NO},       /* idle before any key */
        {{0x40, 0, 0, 5}, 100, 5},
        {{0x40, 0, 0, 5}, 150, 5},       /* held */
        {{0x40, 0, 0, 0}, 200, RELEASE},
        {{0x40, 0, 0, 0}, 210, NO},      /* idle again: told once */
        {{0x40, 0, 0, 5}, 250, 5},
        {{0x40, 0, 0, 0}, 300, RELEASE},
    });
}

TEST(PacketFraming, NotAPacketDropsOneByteAndReadsOn)
{
    PacketFramer f;
    FramerStart(&f, MiroDecode, MIRO_PACKET);
    /* Two stray bytes, then a packet: one byte is dropped per -1. */
    Play(&f, {
        {{0x13, 0x40, 0x00, 0x40}, 10, NO},   /* 13 40 00 40: not a packet */
        {{0x00}, 11, NO},                     /* 40 00 40 00 */
        {{0x00}, 12, NO},                     /* 00 40 00 00 */
        {{0x00}, 13, NO},                     /* 40 00 00 00: release */
    });
    EXPECT_EQ(MIRO_PACKET, FramerWanted(&f));
    Play(&f, {{{0x40, 0x00, 0x00, 0x06}, 14, 6}});
}

TEST(PacketFraming, ShortReadsAreNotDecoded)
{
    PacketFramer f;
    FramerStart(&f, MiroDecode, MIRO_PACKET);
    Play(&f, {
        {{0x40, 0x00}, 10, NO},
        {{0x00}, 11, NO},
        {{0x05}, 12, 5},
    });
    /* A read that brings nothing does not decode what is left in the buffer. */
    PacketFramer t;
    FramerStart(&t, 0, 1);
    Play(&t, {{{0x21}, 0, 0x21}});
    EXPECT_EQ(NO, FramerTake(&t, 0, 5000));
    EXPECT_EQ(1, FramerWanted(&t));
}

TEST(PacketFraming, LengthsOutsideTheBufferAreBounded)
{
    PacketFramer f;
    FramerStart(&f, 0, 100);
    EXPECT_EQ(REMOTE_PACKET_MAX, FramerWanted(&f));
    FramerTake(&f, 1000, 0);  /* more than asked for: taken as asked */
    EXPECT_EQ(REMOTE_PACKET_MAX, FramerWanted(&f));
    FramerStart(&f, 0, 0);
    EXPECT_EQ(1, FramerWanted(&f));
}

}  // namespace
