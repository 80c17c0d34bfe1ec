/* The kept-records file: what is appended reads back whole, keys are found
 * only at a line's start and exactly, and nothing is read or written past
 * its buffer. */
#include <gtest/gtest.h>
#include <string.h>
#include <string>

#include "remote/kept_records.h"

TEST(KeptRecords, AppendedRecordsReadBack)
{
    char text[256];
    size_t used = 0;
    text[0] = 0;
    ASSERT_TRUE(AppendKeptRecord(text, sizeof text, &used, "X10 Originals", 0));
    ASSERT_TRUE(AppendKeptRecord(text, sizeof text, &used, "Mode", "PC"));
    ASSERT_TRUE(AppendKeptRecord(text, sizeof text, &used, "1", "1:4142"));
    ASSERT_TRUE(AppendKeptRecord(text, sizeof text, &used, "10", "-"));
    ASSERT_TRUE(AppendKeptRecord(text, sizeof text, &used, "11", ""));
    EXPECT_EQ("[X10 Originals]\r\nMode=PC\r\n1=1:4142\r\n10=-\r\n11=\r\n", std::string(text));
    EXPECT_EQ(strlen(text), used);

    const struct {
        const char *key;
        const char *value;  /* null: not found */
    } cases[] = {{"Mode", "PC"}, {"1", "1:4142"}, {"10", "-"}, {"11", ""}, {"0", 0},
                 {"X10 Originals", 0}, {"mode", 0}, {"4142", 0}, {"PC", 0}};
    for (const auto &c : cases) {
        char value[32] = "x";
        EXPECT_EQ(c.value != 0, KeptRecordValue(text, used, c.key, value, sizeof value) != 0)
            << c.key;
        EXPECT_STREQ(c.value ? c.value : "", value) << c.key;
    }
}

TEST(KeptRecords, BoundsAreKept)
{
    char text[16];
    size_t used = 0;
    text[0] = 0;
    ASSERT_TRUE(AppendKeptRecord(text, sizeof text, &used, "Mode", "PC"));  /* 9 bytes */
    EXPECT_FALSE(AppendKeptRecord(text, sizeof text, &used, "1", "1:41"))  /* 8 more: no room */
        << text;
    EXPECT_EQ(9u, used);
    EXPECT_FALSE(AppendKeptRecord(text, sizeof text, &used, "1", "1:4"));  /* 7: 17 with zero */
    EXPECT_TRUE(AppendKeptRecord(text, sizeof text, &used, "1", "1:"));    /* 6: 16 with zero */
    EXPECT_EQ(15u, used);
    EXPECT_EQ(std::string("Mode=PC\r\n1=1:\r\n"), text);
    for (const char *key : {"", "a=b", "a\r", "a\nb"})
        EXPECT_FALSE(AppendKeptRecord(text, sizeof text, &used, key, "v")) << key;
    EXPECT_FALSE(AppendKeptRecord(text, sizeof text, &used, "k", "v\r\nMode=X"));

    /* A value longer than the reader's buffer is not read, not cut. */
    const std::string file = "7=" + std::string(40, 'A') + "\r\n8=1";
    char small[40];
    EXPECT_FALSE(KeptRecordValue(file.data(), file.size(), "7", small, sizeof small));
    char value[41];
    EXPECT_TRUE(KeptRecordValue(file.data(), file.size(), "7", value, sizeof value));
    EXPECT_TRUE(KeptRecordValue(file.data(), file.size(), "8", value, sizeof value));
    EXPECT_STREQ("1", value) << "the last line needs no line end";
    /* The length bounds the read: a text without an ending zero. */
    const char unended[] = {'9', '=', 'Z', 'Z'};
    EXPECT_TRUE(KeptRecordValue(unended, 3, "9", value, sizeof value));
    EXPECT_STREQ("Z", value);
    EXPECT_FALSE(KeptRecordValue(unended, 1, "9", value, sizeof value));
}
