/*
 * Checks the path helpers on plain strings: joining a name to a folder, deriving the INI path from
 * the program's path and finding where the folder part ends. No file is touched.
 */
#include <gtest/gtest.h>
#include <string.h>

#include "core/path_rules.h"

TEST(PathRules, AppendAddsOneBackslashAndRefusesWhatDoesNotFit)
{
    // The sizes count the terminating zero: "C:\T" has 4 characters, the backslash 1 and the name
    // 12, so 18 bytes are needed.
    struct Case {
        const char *folder;
        size_t size;
        int ok;
        const char *result;
    } cases[] = {
        {"C:\\TEMP", 260, 1, "C:\\TEMP\\MIRABEAM.DLL"},
        {"C:\\TEMP\\", 260, 1, "C:\\TEMP\\MIRABEAM.DLL"},
        {"", 260, 1, "\\MIRABEAM.DLL"},
        {"C:\\T", 18, 1, "C:\\T\\MIRABEAM.DLL"},  /* exactly fits with its zero */
        {"C:\\T", 17, 0, "C:\\T"},                /* one short: unchanged */
        {"C:\\T\\", 18, 1, "C:\\T\\MIRABEAM.DLL"},
        {"C:\\T\\", 17, 0, "C:\\T\\"},
    };
    for (const Case &c : cases) {
        // Larger than each size passed, so the size argument alone sets the limit.
        char buf[300];
        strcpy(buf, c.folder);
        EXPECT_EQ(c.ok, AppendPathName(buf, c.size, "MIRABEAM.DLL")) << c.folder << " " << c.size;
        EXPECT_STREQ(c.result, buf);
    }
}

TEST(PathRules, IniPathReplacesLastThreeCharacters)
{
    char out[260];
    ASSERT_EQ(1, IniPathFromModule("C:\\MIRA\\MIRABEAM.EXE", out, sizeof out));
    EXPECT_STREQ("C:\\MIRA\\MIRABEAM.INI", out);
    ASSERT_EQ(1, IniPathFromModule("C:\\mira\\mirabeam.exe", out, sizeof out));
    EXPECT_STREQ("C:\\mira\\mirabeam.INI", out);
    // Two characters are too few to replace three.
    EXPECT_EQ(0, IniPathFromModule("ab", out, sizeof out));

    char longer[300];
    // 260 characters need 261 bytes with their zero, one more than the output holds.
    memset(longer, 'a', 260);
    longer[260] = 0;
    EXPECT_EQ(0, IniPathFromModule(longer, out, sizeof out));
}

TEST(PathRules, FolderIsCutBeforeTheLastBackslash)
{
    EXPECT_EQ(7, FolderLength("C:\\MIRA\\MIRABEAM.EXE"));
    EXPECT_EQ(2, FolderLength("C:\\MIRABEAM.EXE"));
    EXPECT_EQ(-1, FolderLength("MIRABEAM.EXE"));
}
