#include <gtest/gtest.h>
#include <string>

#include "core/path_rules.h"

// Spaces inside quotes belong to the program name, and so does text joined to a closing quote,
// hence the empty result for startup there. Only spaces are skipped before the argument; a tab
// stays in it.
TEST(CommandLine, ArgumentFollowsProgramNameAndItsSpaces)
{
    struct Case {
        const char *line;
        const char *argument;
    } cases[] = {
        {"mirabeam.exe", ""},
        {"mirabeam.exe 12", "12"},
        {"mirabeam.exe    12", "12"},
        {"mirabeam.exe startup", "startup"},
        {"\"C:\\Program Files\\Mira Beam\\mirabeam.exe\" 12", "12"},
        {"\"C:\\Program Files\\mirabeam.exe\"startup", ""},
        {"C:\\a\" b\"\\mirabeam.exe 7", "7"},
        {"mirabeam.exe \t12", "\t12"},
        {"\"unclosed quote 12", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(c.argument, CommandLineArgument(c.line)) << c.line;
}

// Each character adds its code minus 48 to ten times the sum so far: "1a" is 1 * 10 + (97 - 48) =
// 59.
TEST(CommandLine, NumberWrapsIn32BitsWithoutCheckingDigits)
{
    struct Case {
        const char *argument;
        unsigned int number;
    } cases[] = {
        {"0", 0u},
        {"12", 12u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},           /* wraps */
        {"99999999999", 99999999999ull & 0xFFFFFFFFull},
        {"Startup", 42363554u},       /* not "startup": a number like any other */
        {"1a", 59u},
        {" 5", 4294967141u},          /* (32 - 48) * 10 + 5, wrapped */
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.number, ArgumentNumber(c.argument)) << c.argument;
}

/* The Run value quotes the program's path, so that the argument that the
 * program reads at logon is "startup" whether or not the path has spaces
 * (a system without short names gives the long path). */
TEST(RunValue, QuotedPathReadsBackAsStartup)
{
    const char *paths[] = {"C:\\PROGRA~1\\MIRABEAM\\MIRABEAM.EXE",
                           "C:\\Program Files\\Mira Beam\\mirabeam.exe", "mirabeam.exe"};
    for (const char *path : paths) {
        char value[300];
        ASSERT_TRUE(BuildRunValue(path, "startup", value, sizeof value)) << path;
        EXPECT_EQ(std::string("\"") + path + "\" startup", value);
        EXPECT_STREQ("startup", CommandLineArgument(value)) << value;
        char program[300];
        ASSERT_TRUE(RunValueProgram(value, "startup", program, sizeof program)) << value;
        EXPECT_STREQ(path, program);
    }
    /* Why: unquoted, the path's second word is the argument. */
    EXPECT_STREQ("Files\\Mira Beam\\mirabeam.exe startup",
                 CommandLineArgument("C:\\Program Files\\Mira Beam\\mirabeam.exe startup"));
}

TEST(RunValue, BuildRefusesWhatDoesNotFit)
{
    char value[19];
    EXPECT_TRUE(BuildRunValue("C:\\A.EXE", "startup", value, sizeof value));  /* 18 + zero */
    EXPECT_STREQ("\"C:\\A.EXE\" startup", value);
    EXPECT_FALSE(BuildRunValue("C:\\AB.EXE", "startup", value, sizeof value));
    EXPECT_STREQ("", value);
    EXPECT_FALSE(BuildRunValue("", "startup", value, sizeof value));
    EXPECT_FALSE(BuildRunValue("C:\\\"A", "startup", value, sizeof value));
}

/* Both forms are read: the quoted one and the older unquoted one. */
TEST(RunValue, ProgramOfQuotedAndOlderUnquotedValues)
{
    struct Case {
        const char *value;
        const char *program;  /* null: not a value that runs a program with "startup" */
    } cases[] = {
        {"\"C:\\Program Files\\M\\mirabeam.exe\" startup", "C:\\Program Files\\M\\mirabeam.exe"},
        {"C:\\PROGRA~1\\M\\MIRABEAM.EXE startup", "C:\\PROGRA~1\\M\\MIRABEAM.EXE"},
        {"C:\\Program Files\\M\\mirabeam.exe startup", "C:\\Program Files\\M\\mirabeam.exe"},
        {"\"C:\\M.EXE\"  startup", 0},
        {"\"C:\\M.EXE startup", 0},
        {"C:\\M.EXE\" startup", 0},
        {"\"\" startup", 0},
        {"\"C:\\M.EXE\" 12", 0},
        {"C:\\M.EXE", 0},
        {" startup", 0},
        {"startup", 0},
        {"", 0},
    };
    for (const Case &c : cases) {
        char program[64] = "x";
        EXPECT_EQ(c.program != 0, RunValueProgram(c.value, "startup", program, sizeof program) != 0)
            << c.value;
        EXPECT_STREQ(c.program ? c.program : "", program) << c.value;
    }
    char small[8];
    EXPECT_FALSE(RunValueProgram("\"C:\\MIRA.EXE\" startup", "startup", small, sizeof small));
}
