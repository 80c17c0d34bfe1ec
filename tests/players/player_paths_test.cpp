/* The text rules that turn installer registry values into program paths,
 * with the bounds of their buffers. */
#include <gtest/gtest.h>
#include <string.h>

#include "players/player_paths.h"

namespace {

// Shared signature of the three rules that need only the registry text, so one table can drive
// them. ReplaceFileName takes a second text and is tested separately.
typedef int (*OneTextRule)(const char *text, char *out, size_t size);

struct RuleCase {
    const char *what;
    OneTextRule rule;
    const char *text;
    int result;
    // A row with result 0 leaves this text unread.
    const char *out; /* when result is 1 */
};

// An empty path is still a success: ";C:\DVD" gives 1 and "". The rows that expect 0 belong to
// UninstallFileOf, which wants -f straight after the first space, so "-y -fX" is refused although
// -f comes later.
const RuleCase kRuleCases[] = {
    {"App Paths value with a search path", CopyUpToSemicolon, "C:\\DVD\\CTPLAY.EXE;C:\\DVD", 1,
     "C:\\DVD\\CTPLAY.EXE"},
    {"value without ';'", CopyUpToSemicolon, "C:\\DVD\\CTPLAY.EXE", 1, "C:\\DVD\\CTPLAY.EXE"},
    {"value that is only ';'", CopyUpToSemicolon, ";C:\\DVD", 1, ""},
    {"quoted path and quoted argument", CommandProgram,
     "\"C:\\Program Files\\Winamp\\winamp.exe\" \"%1\"", 1, "C:\\Program Files\\Winamp\\winamp.exe"},
    {"quote never closed", CommandProgram, "\"C:\\Winamp\\winamp.exe", 1, "C:\\Winamp\\winamp.exe"},
    {"unquoted command is taken whole", CommandProgram, "C:\\Winamp\\winamp.exe %1", 1,
     "C:\\Winamp\\winamp.exe %1"},
    {"quoted -f file", UninstallFileOf,
     "C:\\WINDOWS\\IsUninst.exe -f\"C:\\Program Files\\Mpact\\Uninst.isu\"", 1,
     "C:\\Program Files\\Mpact\\Uninst.isu"},
    {"unquoted -f file ends at a space", UninstallFileOf,
     "C:\\WINDOWS\\IsUninst.exe -fC:\\Mpact\\Uninst.isu -y", 1, "C:\\Mpact\\Uninst.isu"},
    {"first space not followed by -f", UninstallFileOf, "C:\\WINDOWS\\IsUninst.exe -y -fX", 0, ""},
    {"no space at all", UninstallFileOf, "C:\\WINDOWS\\IsUninst.exe", 0, ""},
};

TEST(PlayerPaths, RulesOnInstallerValues)
{
    for (const RuleCase &c : kRuleCases) {
        char out[260];
        // The "#" exposes a rule that returns 1 without writing: the row that expects "" would
        // find "#" instead.
        strcpy(out, "#");
        EXPECT_EQ(c.result, c.rule(c.text, out, sizeof out)) << c.what;
        if (c.result)
            EXPECT_STREQ(c.out, out) << c.what;
    }
}

TEST(PlayerPaths, FileNameReplacedAfterTheLastBackslash)
{
    char out[260];
    ASSERT_EQ(1, ReplaceFileName("C:\\Program Files\\Station\\setup.exe", "STATION.EXE", out, sizeof out));
    EXPECT_STREQ("C:\\Program Files\\Station\\STATION.EXE", out);
    // The new name may bring a folder of its own. Just the part after the last backslash is
    // replaced, so the result lies below Mpact.
    ASSERT_EQ(1, ReplaceFileName("C:\\Program Files\\Mpact\\Uninst.isu", "ecenter\\ecenter.exe", out,
                                 sizeof out));
    EXPECT_STREQ("C:\\Program Files\\Mpact\\ecenter\\ecenter.exe", out);
    ASSERT_EQ(1, ReplaceFileName("setup.exe", "STATION.EXE", out, sizeof out));
    EXPECT_STREQ("STATION.EXE", out) << "a value without a backslash";
}

/* Every rule refuses a result one character longer than its buffer and
 * writes nothing past it. */
TEST(PlayerPaths, ResultsThatDoNotFitAreRefused)
{
    // Twelve bytes hold 11 characters and the terminating zero. "C:\ABCDEFGH" is 3 + 8 = 11 and
    // fits; one more letter makes 12 and must give 0.
    char out[12];
    memset(out, '#', sizeof out);
    EXPECT_EQ(1, CopyUpToSemicolon("C:\\ABCDEFGH;x", out, 12)); /* 11 characters */
    EXPECT_EQ(0, CopyUpToSemicolon("C:\\ABCDEFGHI;x", out, 12));
    // The kept part "C:\A\" is 5 characters, so a name of 6 just fits and one of 7 does not.
    EXPECT_EQ(1, ReplaceFileName("C:\\A\\x", "ABCDEF", out, 12));
    EXPECT_EQ(0, ReplaceFileName("C:\\A\\x", "ABCDEFG", out, 12));
    EXPECT_EQ(1, CommandProgram("\"C:\\ABCDEFGH\" x", out, 12));
    EXPECT_EQ(0, CommandProgram("\"C:\\ABCDEFGHI\" x", out, 12));
    EXPECT_EQ(1, UninstallFileOf("u -fC:\\ABCDEFGH", out, 12));
    EXPECT_EQ(0, UninstallFileOf("u -f\"C:\\ABCDEFGHI\"", out, 12));

    char guarded[16];
    memset(guarded, '#', sizeof guarded);
    // The result would need 5 + 12 = 17 characters but the stated size is 8. The array really has
    // 16 bytes, so an overrun would first hit bytes 8 to 15, which the loop checks.
    EXPECT_EQ(0, ReplaceFileName("C:\\A\\x", "ABCDEFGHIJKL", guarded, 8));
    for (size_t i = 8; i < sizeof guarded; ++i)
        EXPECT_EQ('#', guarded[i]) << i;
}

}  // namespace
