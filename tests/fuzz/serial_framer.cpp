/* The serial packet framer with each receiver's decoder on any bytes in any
 * cut of reads, at any tick counts: every read goes inside the packet
 * buffer, each code posted is in the receiver's range and uses a whole
 * packet of its own (never more codes than whole packets came in), every
 * key packet is posted and a packet without a key once after a key as a
 * release, as a plain model of the rules says, and what is posted does not
 * depend on how the bytes were cut into reads. */
#include <string.h>

#include <vector>

#include "fuzz_check.h"
#include "remote/packet_framer.h"
#include "serial_receivers.h"

namespace {

struct Read {
    size_t first, count;  /* bytes of the stream */
    int extra;            /* said beyond a full read to FramerTake */
    unsigned now;
};

struct Post {
    int code;
    unsigned now;
    bool operator==(const Post &o) const { return code == o.code && now == o.now; }
};

std::vector<Post> Run(const SerialReceiver &receiver, const uint8_t *stream,
                      const std::vector<Read> &reads, bool one_byte_reads)
{
    SilitekDecoderReset();
    PacketFramer framer;
    FramerStart(&framer, receiver.decode, receiver.packet_length);
    std::vector<Post> posts;
    size_t fed = 0;
    for (const Read &read : reads) {
        size_t done = 0;
        while (done < read.count) {
            int wanted = FramerWanted(&framer);
            FUZZ_CHECK(wanted >= 1 && wanted <= receiver.packet_length);
            unsigned char *space = FramerSpace(&framer);
            FUZZ_CHECK(space >= framer.buffer &&
                       space + wanted <= framer.buffer + receiver.packet_length);
            size_t count = one_byte_reads ? 1 : read.count - done;
            if (count > (size_t)wanted)
                count = (size_t)wanted;
            memcpy(space, stream + read.first + done, count);
            done += count;
            fed += count;
            /* A count above what was wanted is cut to it. */
            int asked = (int)count;
            if (!one_byte_reads && asked == wanted)
                asked += read.extra;
            int code = FramerTake(&framer, asked, read.now);
            FUZZ_CHECK(framer.held >= 0 && framer.held < receiver.packet_length);
            if (code == FRAMER_NOTHING)
                continue;
            FUZZ_CHECK(code == FRAMER_RELEASE || CodeInRange(receiver, code));
            posts.push_back({code, read.now});
            FUZZ_CHECK(posts.size() * (size_t)receiver.packet_length <= fed);
        }
    }
    return posts;
}

/* The framing rules read plainly: a packet is decoded when its last byte
 * has come; "not a packet" drops its first byte; "no key" drops the packet
 * and, the first time after a key, is posted as a release; a key is always
 * posted. */
std::vector<Post> ModelPosts(const SerialReceiver &receiver, const std::vector<uint8_t> &stream,
                             const std::vector<Read> &reads)
{
    SilitekDecoderReset();
    std::vector<Post> posts;
    std::vector<unsigned char> packet;
    bool after_key = false;
    for (const Read &read : reads)
        for (size_t i = read.first; i < read.first + read.count; ++i) {
            packet.push_back(stream[i]);
            if (packet.size() < (size_t)receiver.packet_length)
                continue;
            int code = receiver.decode ? receiver.decode(packet.data()) : packet[0];
            if (code == -1) {
                packet.erase(packet.begin());
                continue;
            }
            packet.clear();
            if (code < -1) {
                if (after_key)
                    posts.push_back({FRAMER_RELEASE, read.now});
                after_key = false;
                continue;
            }
            posts.push_back({code, read.now});
            after_key = true;
        }
    return posts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in{data, size};
    const SerialReceiver &receiver = SerialReceivers[in.byte() % SERIAL_RECEIVER_COUNT];
    /* Reads: a count byte (1..16 bytes of the stream), a byte of extra count
     * asked for, and a tick step of 0..2550 ms. */
    std::vector<Read> reads;
    std::vector<uint8_t> stream;
    unsigned now = 0xFFFFF000u;  /* the tick count wraps during the run */
    while (!in.empty()) {
        size_t count = 1 + in.byte() % 16;
        int extra = in.byte() % 4;
        now += 10u * in.byte();
        const uint8_t *bytes;
        count = in.take(count, &bytes);
        if (count == 0)
            break;
        reads.push_back({stream.size(), count, extra, now});
        stream.insert(stream.end(), bytes, bytes + count);
    }

    std::vector<Post> posts = Run(receiver, stream.data(), reads, false);
    FUZZ_CHECK(Run(receiver, stream.data(), reads, true) == posts);

    FUZZ_CHECK(ModelPosts(receiver, stream, reads) == posts);
    return 0;
}
