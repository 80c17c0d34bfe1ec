/* The universal IR receiver's code texts. */
#include <gtest/gtest.h>
#include <string.h>

#include "remote/irman_code_text.h"

namespace {

// Feeds six-byte packets to IrmanCodeText and compares both the text and the returned length.
struct CodeTextCase {
    unsigned char packet[6];
    const char *text;
};

TEST(IrmanCodeText, DigitsHighNibbleFirstTrailingZerosDropped)
{
    // Zeros are dropped digit by digit and only at the end: 12 30 gives "123", while 10 02 keeps
    // its inner zeros.
    const CodeTextCase cases[] = {
        {{0x12, 0x34, 0, 0, 0, 0}, "1234"},
        {{0x10, 0x02, 0, 0, 0, 0}, "1002"},
        {{0x0A, 0xBC, 0, 0, 0, 0}, "0ABC"},
        {{0x12, 0x30, 0, 0, 0, 0}, "123"},
        {{0x10, 0, 0, 0, 0, 0}, "1"},
        {{0, 0, 0, 0, 0, 0x01}, "000000000001"},
        {{0, 0, 0, 0, 0, 0x10}, "00000000001"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "FFFFFFFFFFFF"},
        {{0xde, 0xad, 0x00, 0xbe, 0xef, 0x00}, "DEAD00BEEF"},
        {{0, 0, 0, 0, 0, 0}, ""},
    };
    for (const CodeTextCase &c : cases) {
        char text[IRMAN_CODE_TEXT_SIZE];
        // With '#' in every byte, a missing terminator shows as a mismatch, even for the all-zero
        // packet, whose text is empty.
        memset(text, '#', sizeof text);
        int length = IrmanCodeText(c.packet, text);
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ((int)strlen(c.text), length) << c.text;
    }
}

}  // namespace
