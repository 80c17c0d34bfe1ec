/* The path rule of the Animax files. */
#include <gtest/gtest.h>

#include "remote/animax_path.h"

namespace {

// Runs a table of paths and file names through AnimaxPath, checking the return value and the text
// left in the output buffer, then repeats one call with a buffer that is too small.
TEST(AnimaxPathRule, TextAfterTheLastBackslashIsReplaced)
{
    const struct {
        const char *path;
        const char *name;
        const char *out;
        int result;
    } cases[] = {
        {"C:\\ANIMAX\\", "ANIRPLAY.INI", "C:\\ANIMAX\\ANIRPLAY.INI", 1},
        {"C:\\ANIMAX", "ANIRPLAY.INI", "C:\\ANIRPLAY.INI", 1},
        {"C:\\ANIMAX\\SET\\default.AIR", "mirabeam.AIR", "C:\\ANIMAX\\SET\\mirabeam.AIR", 1},
        {"C:\\ANIMAX\\", "APLAY32.EXE", "C:\\ANIMAX\\APLAY32.EXE", 1},
        {"default.AIR", "mirabeam.AIR", "default.AIR", 0},
        {"", "x", "", 0},
    };
    for (const auto &c : cases) {
        char out[64];
        EXPECT_EQ(c.result, AnimaxPath(c.path, c.name, out, sizeof out)) << c.path;
        EXPECT_STREQ(c.out, out) << c.path;
    }
    char small[16];
    // The joined path needs 10 + 12 characters and a terminator, 23 bytes against 16, so the
    // result is -1 and the buffer holds an empty string, not a cut path.
    EXPECT_EQ(-1, AnimaxPath("C:\\ANIMAX\\", "ANIRPLAY.INI", small, sizeof small));
    EXPECT_STREQ("", small);
}

}  // namespace
