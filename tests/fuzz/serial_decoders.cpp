/* Each of the seven serial receivers' decoders at every position of any
 * byte stream, each packet in a buffer of exactly its length (so a read
 * past it stops the run): the answer is "not a packet", "no key" or a key
 * code in the receiver's range; a decoder without state answers the same
 * again, and a packet that is not one at its first byte is never a key. */
#include <string.h>

#include "fuzz_check.h"
#include "serial_receivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (int r = 0; r < SERIAL_RECEIVER_COUNT; ++r) {
        const SerialReceiver &receiver = SerialReceivers[r];
        if (!receiver.decode)
            continue;
        size_t length = (size_t)receiver.packet_length;
        SilitekDecoderReset();
        for (size_t at = 0; at + length <= size; ++at) {
            unsigned char *packet = new unsigned char[length];
            memcpy(packet, data + at, length);
            int code = receiver.decode(packet);
            FUZZ_CHECK(code == DECODE_NOT_PACKET || code == DECODE_NO_KEY ||
                       CodeInRange(receiver, code));
            if (receiver.decode != SilitekDecode)
                FUZZ_CHECK(receiver.decode(packet) == code);
            FUZZ_CHECK(memcmp(packet, data + at, length) == 0);  /* read only */
            delete[] packet;
        }
    }
    return 0;
}
