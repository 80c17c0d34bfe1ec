/* The IRMan code text of any six bytes the receiver sends (each six of the
 * input): at most twelve upper-case hex digits in its buffer, no trailing
 * zero digit, and read back (padded with zeros) it gives the packet again. */
#include <string.h>

#include "fuzz_check.h"
#include "remote/irman_code_text.h"

static void CheckPacket(const uint8_t *bytes)
{
    unsigned char *packet = new unsigned char[IRMAN_PACKET];  /* exactly the packet */
    memcpy(packet, bytes, IRMAN_PACKET);
    char *text = new char[IRMAN_CODE_TEXT_SIZE];
    int length = IrmanCodeText(packet, text);
    FUZZ_CHECK(length >= 0 && length <= IRMAN_CODE_DIGITS);
    FUZZ_CHECK((int)strnlen(text, IRMAN_CODE_TEXT_SIZE) == length);
    FUZZ_CHECK(length == 0 || text[length - 1] != '0');
    unsigned char back[IRMAN_PACKET] = {0};
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
        unsigned digit = c <= '9' ? (unsigned)(c - '0') : (unsigned)(c - 'A' + 10);
        back[i / 2] |= (unsigned char)(i & 1 ? digit : digit << 4);
    }
    FUZZ_CHECK(memcmp(back, packet, IRMAN_PACKET) == 0);
    delete[] text;
    delete[] packet;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (size_t at = 0; at + IRMAN_PACKET <= size; at += IRMAN_PACKET)
        CheckPacket(data + at);
    return 0;
}
