/* The serial packet framer with each receiver's decoder on any bytes in any
 * cut of reads, with counts said beyond what was asked and reads that bring
 * nothing between them: every read goes inside the packet buffer, each code
 * posted is in the receiver's range and uses a whole packet of its own
 * (never more codes than whole packets came in), every key packet is posted
 * and a packet without a key once after a key as a release, as a plain
 * model of the rules says, and what is posted does not depend on how the
 * bytes were cut into reads. (The framer takes no time into account: the
 * repeat rules that do are the key path's.) */
#include <string.h>

#include <vector>

#include "fuzz_check.h"
#include "remote/packet_framer.h"
#include "serial_receivers.h"

namespace {

struct Read {
    size_t first, count;  /* bytes of the stream */
    int extra;            /* said beyond a full read to FramerTake */
    int empty;            /* reads that brought nothing (0 or less) before it */
};

/* The codes posted, and for each the read that posted it. */
struct Post {
    int code;
    size_t read;
    bool operator==(const Post &o) const { return code == o.code && read == o.read; }
};

std::vector<Post> Run(const SerialReceiver &receiver, const uint8_t *stream,
                      const std::vector<Read> &reads, bool one_byte_reads)
{
    SilitekDecoderReset();
    PacketFramer framer;
    FramerStart(&framer, receiver.decode, receiver.packet_length);
    std::vector<Post> posts;
    size_t fed = 0;
    for (size_t r = 0; r < reads.size(); ++r) {
        const Read &read = reads[r];
        for (int i = 0; i < read.empty && !one_byte_reads; ++i) {
            int wanted = FramerWanted(&framer);
            FUZZ_CHECK(FramerTake(&framer, -i, 0) == FRAMER_NOTHING);
            FUZZ_CHECK(FramerWanted(&framer) == wanted);
        }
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
            int code = FramerTake(&framer, asked, 0);
            FUZZ_CHECK(framer.held >= 0 && framer.held < receiver.packet_length);
            if (code == FRAMER_NOTHING)
                continue;
            FUZZ_CHECK(code == FRAMER_RELEASE || CodeInRange(receiver, code));
            posts.push_back({code, r});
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
    for (size_t r = 0; r < reads.size(); ++r)
        for (size_t i = reads[r].first; i < reads[r].first + reads[r].count; ++i) {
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
                    posts.push_back({FRAMER_RELEASE, r});
                after_key = false;
                continue;
            }
            posts.push_back({code, r});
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
     * asked for, and a byte for 0..2 reads before it that brought nothing. */
    std::vector<Read> reads;
    std::vector<uint8_t> stream;
    while (!in.empty()) {
        size_t count = 1 + in.byte() % 16;
        int extra = in.byte() % 4;
        int empty = in.byte() % 3;
        const uint8_t *bytes;
        count = in.take(count, &bytes);
        if (count == 0)
            break;
        reads.push_back({stream.size(), count, extra, empty});
        stream.insert(stream.end(), bytes, bytes + count);
    }

    std::vector<Post> posts = Run(receiver, stream.data(), reads, false);
    FUZZ_CHECK(Run(receiver, stream.data(), reads, true) == posts);

    FUZZ_CHECK(ModelPosts(receiver, stream, reads) == posts);
    return 0;
}
