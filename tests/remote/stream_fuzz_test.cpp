/* Any byte stream is safe: random bytes through each receiver's framing and
 * decoder, packets at the very end of readable memory, and garbage followed
 * by real packets. */
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "remote/packet_framer.h"
#include "remote/remote_table.h"
#include "remote/serial_decoders.h"

namespace {

struct Receiver {
    int type;
    int lowest, highest;              /* codes the protocol can produce */
    std::vector<unsigned char> key;   /* one key packet */
    int key_code;
};

const Receiver receivers[] = {
    {0, 0, 255, {0x05}, 5},
    {1, 1, 255, {0x40, 0x00, 0x00, 0x05}, 5},
    {2, 0, 63, {0x3F, 0x4D, 0x72}, 13},
    {7, 1, 20, {0x40, 0x00, 0x00, 0x00, 0x20, 0x00}, 1},
    {9, 0, 39, {0x0F}, 15},
    {10, 0, 39, {0x83, 0x8D, 0x8D}, 8},
    {11, 0, 39, {0x44, 0x0F, 0x3F}, 0},
};

struct Random {
    unsigned state;
    unsigned next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    unsigned char byte() { return (unsigned char)(next() >> 24); }
};

TEST(RandomStream, CodesStayInTheProtocolsRange)
{
    for (const Receiver &r : receivers) {
        const RemoteEntry &row = RemoteTable[r.type];
        SCOPED_TRACE(row.name);
        SilitekDecoderReset();
        Random random = {0x1234567u + (unsigned)r.type};
        PacketFramer f;
        FramerStart(&f, row.decode, row.packet_length);
        unsigned now = 0;
        int posts = 0;
        /* Line noise with a real key packet now and then. */
        std::vector<unsigned char> pending;
        for (int read = 0; read < 100000; ++read) {
            int wanted = FramerWanted(&f);
            ASSERT_GE(wanted, 1);
            ASSERT_LE(wanted, row.packet_length);
            int count = 1 + (int)(random.next() % (unsigned)wanted);
            for (int i = 0; i < count; ++i) {
                if (pending.empty() && random.next() % 8 == 0)
                    pending = r.key;
                if (pending.empty()) {
                    FramerSpace(&f)[i] = random.byte();
                } else {
                    FramerSpace(&f)[i] = pending.front();
                    pending.erase(pending.begin());
                }
            }
            now += random.next() % 300;
            int code = FramerTake(&f, count, now);
            if (code == FRAMER_NOTHING || code == FRAMER_RELEASE)
                continue;
            ++posts;
            ASSERT_GE(code, r.lowest) << "read " << read;
            ASSERT_LE(code, r.highest) << "read " << read;
        }
        EXPECT_GT(posts, 0);
    }
}

/* A decoder that read past its packet would touch the page that follows. */
TEST(RandomStream, DecodersReadOnlyTheirPacket)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    DWORD page = system.dwPageSize;
    unsigned char *memory = (unsigned char *)VirtualAlloc(0, 2 * page, MEM_RESERVE | MEM_COMMIT,
                                                          PAGE_READWRITE);
    ASSERT_TRUE(memory != 0);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(memory + page, page, PAGE_NOACCESS, &old));
    Random random = {0xC0FFEEu};
    for (const Receiver &r : receivers) {
        const RemoteEntry &row = RemoteTable[r.type];
        if (!row.decode)
            continue;
        unsigned char *packet = memory + page - row.packet_length;
        for (int n = 0; n < 50000; ++n) {
            for (int i = 0; i < row.packet_length; ++i)
                packet[i] = random.byte();
            int code = row.decode(packet);
            ASSERT_TRUE(code >= -2 && code <= r.highest) << row.name << " gave " << code;
        }
    }
    VirtualFree(memory, 0, MEM_RELEASE);
}

/* After garbage of any length, a few real packets bring the stream back into
 * step: the last one is decoded as its key, with nothing left over. */
TEST(RandomStream, FallsBackIntoStepAfterGarbage)
{
    for (const Receiver &r : receivers) {
        const RemoteEntry &row = RemoteTable[r.type];
        SCOPED_TRACE(row.name);
        Random random = {0xBADC0DEu + (unsigned)r.type};
        for (int trial = 0; trial < 2000; ++trial) {
            SilitekDecoderReset();
            PacketFramer f;
            FramerStart(&f, row.decode, row.packet_length);
            std::vector<unsigned char> stream;
            int garbage = (int)(random.next() % 40);
            for (int i = 0; i < garbage; ++i)
                stream.push_back(random.byte());
            for (int copy = 0; copy < 4; ++copy)
                stream.insert(stream.end(), r.key.begin(), r.key.end());
            /* One byte per read, a second apart, so that every key is posted. */
            unsigned now = 0;
            int last = FRAMER_NOTHING;
            for (unsigned char byte : stream) {
                FramerSpace(&f)[0] = byte;
                now += 1000;
                int taken = FramerTake(&f, 1, now);
                if (taken != FRAMER_NOTHING)
                    last = taken;
            }
            ASSERT_EQ(r.key_code, last) << "trial " << trial << ", " << garbage << " bytes of garbage";
            ASSERT_EQ(row.packet_length, FramerWanted(&f)) << "trial " << trial;
        }
    }
}

}  // namespace
