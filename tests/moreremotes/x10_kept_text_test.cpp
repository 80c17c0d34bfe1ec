/* The INI text that keeps an original X10 button value. */
#include <gtest/gtest.h>
#include <string.h>

#include "remote/x10_kept_text.h"

namespace {

TEST(X10KeptText, TypeColonAndUpperCaseHexAndNothingWhenItDoesNotFit)
{
    const unsigned char bytes[] = {0x00, 0xAB, 0x7F, 0x10};
    char out[16];
    // The result is the text length without its NUL: 2 for "3:" plus two digits for each of the 4
    // bytes.
    EXPECT_EQ(X10KeptText(3, bytes, sizeof bytes, out, sizeof out), 10);
    EXPECT_STREQ(out, "3:00AB7F10");
    EXPECT_EQ(X10KeptText(1, bytes, 0, out, sizeof out), 2);
    EXPECT_STREQ(out, "1:");
    /* "3:" + 8 digits + NUL needs 11 bytes. */
    EXPECT_EQ(X10KeptText(3, bytes, sizeof bytes, out, 11), 10);
    // The fill makes a stray write visible: with a size of 10, out[10] is the first byte past the
    // limit and must still be '#'.
    memset(out, '#', sizeof out);
    EXPECT_EQ(X10KeptText(3, bytes, sizeof bytes, out, 10), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[10], '#');
}

TEST(X10KeptText, ReadsWhatWasWrittenAndRefusesEveryOtherText)
{
    unsigned long type = 99;
    unsigned char bytes[4] = {1, 2, 3, 4};
    size_t size = 99;
    EXPECT_EQ(X10ReadKept("-", &type, bytes, sizeof bytes, &size), X10_KEPT_WAS_ABSENT);
    // Reading takes either case of hex digit, though writing gives upper case only.
    EXPECT_EQ(X10ReadKept("4:0aFf", &type, bytes, sizeof bytes, &size), X10_KEPT_VALUE);
    EXPECT_EQ(type, 4u);
    ASSERT_EQ(size, 2u);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0xFF);
    // Nothing after the colon is a present value of zero bytes, distinct from "-".
    EXPECT_EQ(X10ReadKept("1:", &type, bytes, sizeof bytes, &size), X10_KEPT_VALUE);
    EXPECT_EQ(size, 0u);
    // 2684354559 is above the signed 32-bit maximum but fits 32 unsigned bits; ten times as much,
    // below, does not.
    EXPECT_EQ(X10ReadKept("2684354559:", &type, bytes, sizeof bytes, &size), X10_KEPT_VALUE);
    EXPECT_EQ(type, 2684354559ul);

    // "1:0" has half a byte, and "1:0011223344" has five bytes for a buffer of four.
    const char *refused[] = {
        "", "--", ":00", "x:00", "1", "1:0", "1:0G", "1:00 ", " 1:00", "1:0011223344",
        "26843545590:", "-1:00",
    };
    for (const char *text : refused) {
        unsigned char kept[4] = {1, 2, 3, 4};
        type = 99;
        size = 99;
        EXPECT_EQ(X10ReadKept(text, &type, kept, sizeof kept, &size), X10_KEPT_INVALID) << text;
        EXPECT_EQ(type, 99u) << text;
        EXPECT_EQ(size, 99u) << text;
        EXPECT_EQ(kept[0], 1) << text;
    }
}

}  // namespace
