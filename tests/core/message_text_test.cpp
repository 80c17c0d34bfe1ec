/*
 * Formats into a bounded buffer and checks the returned length, the cut and the terminating zero.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <string>

#include "core/message_text.h"

static size_t Format(char *buf, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    size_t n = FormatBounded(buf, size, format, args);
    va_end(args);
    return n;
}

TEST(MessageText, LongTextsAreCutAndTerminated)
{
    // The 16 extra bytes keep their 'X' unless the formatter writes past the 512 it is given.
    char buf[512 + 16];
    memset(buf, 'X', sizeof buf);
    std::string path(2000, 'p');
    size_t n = Format(buf, 512, "Unable to save preferences to ini file '%s'.", path.c_str());
    EXPECT_EQ(511u, n);
    EXPECT_EQ(511u, strlen(buf));
    EXPECT_EQ('X', buf[512]);  /* nothing written past the buffer */
    // 43 characters are the 40 before the path and its first three.
    EXPECT_EQ(0, strncmp(buf, "Unable to save preferences to ini file 'ppp", 43));

    EXPECT_EQ(8u, Format(buf, 512, "%d %s %x", 42, "ab", 255));
    EXPECT_STREQ("42 ab ff", buf);
}
