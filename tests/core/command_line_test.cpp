/*
 * Pins down how the argument is cut from a raw command line and how its text becomes a number, odd
 * input included.
 */
#include <gtest/gtest.h>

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
