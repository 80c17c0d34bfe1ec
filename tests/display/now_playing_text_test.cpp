/* The name of what is playing, window-free: WinAmp's caption, the ROM's
 * characters, the marquee over time, and the name line flushed as one run. */
#include <gtest/gtest.h>
#include <string.h>
#include <string>

#include "display/marquee.h"
#include "display/module_commands.h"
#include "display/rom_characters.h"
#include "display/text_model.h"
#include "display/winamp_caption.h"
#include "support/matrix_module.h"

namespace {

// Checks the path of a playing name from WinAmp's window caption to the bytes a display module
// receives, as plain function calls with no window. The caption is first un-rotated if WinAmp is
// scrolling it, then cut down to the name, whose characters are mapped to the display's ROM. The
// marquee picks the part of a long name that shows at a given time, and the text model sends the
// changed cells of that line as one run. Each stage is tested alone with fixed inputs; time is
// passed in as milliseconds, so no test waits on a clock.
TEST(WinAmpCaption, NameWithoutNumberProgramAndState)
{
    // An empty name means that the caption holds none. A leading number counts as a list number
    // only with a dot and a space after it, so "1.5 Mix" stays whole. Only the last " - Winamp" is
    // cut: "1. A - Winamp - Winamp" gives "A - Winamp". Without that ending there is no name at
    // all.
    const struct {
        const char *caption;
        const char *name;
    } cases[] = {
        {"1. ABBA - Dancing Queen - Winamp", "ABBA - Dancing Queen"},
        {"12. ABBA - Dancing Queen - Winamp [Stopped]", "ABBA - Dancing Queen"},
        {"3. Kraftwerk - Autobahn - Winamp [Paused]", "Kraftwerk - Autobahn"},
        {"Song.mp3 - Winamp", "Song.mp3"},                 /* no list number */
        {"1.5 Mix - Winamp", "1.5 Mix"},                   /* a number that is no list number */
        {"2001. Space - Winamp", "Space"},
        {"7. Die \xC4rzte - \xDC" "ber - Winamp", "Die \xC4rzte - \xDC" "ber"},
        {"1. Tail - Winamp ", "Tail"},                     /* a space after it */
        {"1. x - WINAMP [stopped]", "x"},                  /* case of the program's words */
        {"1. Winamp - Winamp", "Winamp"},
        {"1. A - Winamp - Winamp", "A - Winamp"},
        /* No name. */
        {"", ""},
        {"Winamp", ""},
        {"Winamp 2.91", ""},
        {"WinAmp stand-in", ""},
        {" - Winamp", ""},
        {"1.  - Winamp [Stopped]", ""},
        {"Winamp [Stopped]", ""},
        {"ABBA - Dancing Queen", ""},
        {"- Winamp", ""},
    };
    for (const auto &c : cases) {
        char name[64];
        int length = WinAmpCaptionName(c.caption, name, sizeof name);
        EXPECT_EQ(std::string(c.name), std::string(name)) << "[" << c.caption << "]";
        EXPECT_EQ((int)strlen(c.name), length) << c.caption;
    }
}

TEST(WinAmpCaption, LongOrBinaryCaptionStaysInItsBuffer)
{
    // The bytes run through 1 to 0x1F and never reach 0, which would end the C string early.
    std::string caption = "1. ";
    for (int i = 0; i < 5000; ++i)
        caption += (char)(1 + i % 0x1F);
    caption += " - Winamp";
    char name[17];
    memset(name, 'Z', sizeof name);
    // The result is the length stored, not the length of the full name: 17 bytes hold 16
    // characters and the terminator.
    EXPECT_EQ(16, WinAmpCaptionName(caption.c_str(), name, sizeof name));
    EXPECT_EQ(0, name[16]);
    EXPECT_EQ('\x01', name[0]);
    EXPECT_EQ(0, WinAmpCaptionName(0, name, sizeof name));
    // With size 0 nothing can be stored, not even a terminator; with size 1 there is room for the
    // terminator alone.
    EXPECT_EQ(0, WinAmpCaptionName("1. a - Winamp", name, 0));
    char one[1];
    EXPECT_EQ(0, WinAmpCaptionName("1. a - Winamp", one, 1));
    EXPECT_EQ(0, one[0]);
}

/* The name as ShowWinAmpName reads it: a scrolled caption un-rotated, a
 * rotated one that cannot be read keeps the name (null here). */
const char *ReadName(const std::string &caption, char (&name)[64])
{
    char whole[1024];
    const char *text = WinAmpUnscrollCaption(caption.c_str(), whole, sizeof whole) ? whole
                                                                                    : caption.c_str();
    // Two kinds of "no name" must stay apart. An upright caption without a name, such as "Winamp
    // 2.91", gives an empty string, while a rotated one that could not be put straight gives null,
    // so that a caller can keep the name it has.
    if (!WinAmpCaptionName(text, name, sizeof name) && WinAmpCaptionRotated(text))
        return 0;
    return name;
}

TEST(WinAmpCaption, EveryRotationOfAScrolledCaptionGivesItsName)
{
    const struct {
        const char *caption;
        const char *name;
    } cases[] = {
        {"1. ABBA - Dancing Queen - Winamp", "ABBA - Dancing Queen"},
        {"12. Kraftwerk - Autobahn - Winamp [Paused]", "Kraftwerk - Autobahn"},
        {"Song.mp3 - Winamp [Stopped]", "Song.mp3"},
        {"3. A *** B - Winamp", "A *** B"},  /* stars in the name */
        {"4. x - Winamp", "x"},
        {"Winamp 2.91", ""},                 /* nothing loaded: no name */
        {"1. Winamp - Winamp", "Winamp"},    /* a name that is the program's */
    };
    for (const auto &c : cases) {
        // WinAmp scrolls the caption with " *** " between its end and its start. "4. x - Winamp"
        // makes a cycle of 13 + 5 = 18 characters, and the loop cuts it at each of them, inside
        // the separator and the program's name too.
        const std::string cycle = std::string(c.caption) + " *** ";
        for (size_t k = 0; k < cycle.size(); ++k) {
            std::string rotated = cycle.substr(k) + cycle.substr(0, k);
            char name[64];
            const char *read = ReadName(rotated, name);
            // This has to stop the test, because the comparison below would build on a null
            // pointer.
            ASSERT_NE(nullptr, read) << "[" << rotated << "]";
            EXPECT_EQ(std::string(c.name), read) << "[" << rotated << "]";
        }
        /* Not scrolled: as it is. */
        char name[64];
        const char *read = ReadName(c.caption, name);
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(std::string(c.name), read) << c.caption;
    }
    /* Stars that are no scroll of WinAmp's: no name. */
    for (const char *caption : {"Winamp 2.91 *** ", "*** Winamp", "SOS *** ABBA"}) {
        char name[64];
        const char *read = ReadName(caption, name);
        // Not null but empty: these count as upright captions without a name, not as unreadable
        // rotations.
        EXPECT_TRUE(read && !*read) << caption;
    }
}

TEST(WinAmpCaption, RotatedWithoutTheSeparatorKeepsTheNameAndBuffersHold)
{
    // A caption counts as rotated when text other than a state or spaces follows the program's
    // name, or when that name is split over the two ends: "- Win" at the end and "amp" at the
    // start join to "- Winamp".
    const struct {
        const char *caption;
        int rotated;
    } cases[] = {
        {"itle - Winamp -- 1. Artist - T", 1},
        {"amp 1. A - T - Win", 1},           /* " - Winamp" read round */
        {"1. A - T - Winamp", 0},
        {"1. A - T - Winamp [Stopped]  ", 0},
        {"Winamp 2.91", 0},
        {"", 0},
        {"***", 0},
        {"1. A - Winamp B", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rotated, WinAmpCaptionRotated(c.caption)) << "[" << c.caption << "]";
    EXPECT_EQ(0, WinAmpCaptionRotated(0));

    // The part after the separator goes first: "1. ABBA - Dancing " and then "Queen - Winamp", 32
    // characters and a terminator.
    const char scrolled[] = "Queen - Winamp *** 1. ABBA - Dancing ";
    char fits[64];
    EXPECT_EQ(1, WinAmpUnscrollCaption(scrolled, fits, sizeof fits));
    EXPECT_STREQ("1. ABBA - Dancing Queen - Winamp", fits);
    char whole[12];
    memset(whole, 'Z', sizeof whole);
    // The function gets bytes 1 to 10 only, so the 'Z' on either side shows any write outside
    // them. A result that does not fit is not cut short: the call returns 0 and leaves an empty
    // string.
    EXPECT_EQ(0, WinAmpUnscrollCaption(scrolled, whole + 1, 10)) << "does not fit";
    EXPECT_EQ(0, whole[1]);
    EXPECT_EQ('Z', whole[0]);
    EXPECT_EQ('Z', whole[11]);
    EXPECT_EQ(0, WinAmpUnscrollCaption("1. ABBA - Winamp", whole, sizeof whole));
    EXPECT_STREQ("", whole);
    EXPECT_EQ(0, WinAmpUnscrollCaption("*** ** ****", whole, sizeof whole));
    EXPECT_EQ(0, WinAmpUnscrollCaption(0, whole, sizeof whole));
    EXPECT_EQ(0, WinAmpUnscrollCaption("x - Winamp ***", whole, 0));
}

TEST(RomCharacters, Windows1252ToTheA00Rom)
{
    const struct {
        unsigned char in, out;
    } cases[] = {
        {'A', 'A'},   {'z', 'z'},   {' ', ' '},   {'}', '}'},   {'0', '0'},
        {0xE4, 0xE1}, {0xF6, 0xEF}, {0xFC, 0xF5}, {0xDF, 0xE2}, {0xB5, 0xE4},
        {0xB0, 0xDF}, {0xF1, 0xEE}, /* the ROM's own letters */
        {0xE9, 'e'},  {0xC5, 'A'},  {0xE7, 'c'},  {0xC4, 'A'},  {0xD6, 'O'},
        {0xDC, 'U'},  {0xD1, 'N'},  {0xE8, 'e'},  {0xF8, 'o'},  {0xFF, 'y'},
        {0x8A, 'S'},  {0x9E, 'z'},  {0xA0, ' '},  /* plain letters */
        {'\\', '?'},  {'~', '?'},   {0x7F, '?'},  {0x00, '?'},  {0x01, '?'},
        {0x08, '?'},  {0x09, '?'},  {0x1F, '?'},  {0x80, '?'},  {0xA9, '?'},
        {0xC6, '?'},  {0xD7, '?'},  {0xF7, '?'},  {0xFE, '?'},  {0x9C, '?'},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.out, RomCharacter(c.in)) << std::hex << (int)c.in;
    /* Whatever comes in, nothing goes out that a driver would read as a
     * control code, a custom character or the module's command. */
    for (int b = 0; b < 256; ++b) {
        // Ruled out are 0x00 to 0x1F, 0x7F, 0x80 to 0x9F and 0xFE, the byte that opens a module
        // command.
        unsigned char out = RomCharacter((unsigned char)b);
        EXPECT_TRUE(out >= 0x20 && out != 0x7F && out != 0xFE && (out < 0x80 || out >= 0xA0)) << b;
        // The module's own character filter must leave a mapped byte as it is, or the two steps
        // would disagree on what is shown.
        EXPECT_EQ(out, ModuleCharacter((char)out)) << b;
    }
    char mapped[5];
    // The literal is split because "b" and "e" are hex digits and would otherwise be read as part
    // of the \xFC escape.
    MapToRom("\xFC" "ber", 4, mapped);
    EXPECT_EQ(0, memcmp("\xF5" "ber", mapped, 4));
}

// Lines count from 0, so 3 is the bottom one of four. The first argument is the line setting, not
// the number of lines: 2 stands for four lines, 1 for two. A setting out of range gives -1, as
// does a second argument of 0.
TEST(NameLine, FourLinesBottomTwoLinesTopOtherwiseNone)
{
    EXPECT_EQ(3, NameLine(2, 1));
    EXPECT_EQ(0, NameLine(1, 1));
    EXPECT_EQ(-1, NameLine(0, 1));
    EXPECT_EQ(-1, NameLine(2, 0));
    EXPECT_EQ(-1, NameLine(1, 0));
    EXPECT_EQ(-1, NameLine(7, 1));
}

// Shows the marquee at one moment. The string is built with an explicit width, so it does not rely
// on a terminator in the buffer; width must not exceed LCD_MAX_WIDTH.
std::string Frame(const char *name, int width, unsigned long ms, long *next)
{
    char out[LCD_MAX_WIDTH];
    *next = MarqueeFrame(name, (int)strlen(name), width, ms, out);
    return std::string(out, (size_t)width);
}

TEST(Marquee, ShortNameStandsPadded)
{
    long next;
    EXPECT_EQ("ABBA    ", Frame("ABBA", 8, 0, &next));
    EXPECT_EQ(MARQUEE_STILL, next);
    EXPECT_EQ("ABBA    ", Frame("ABBA", 8, 123456789, &next));
    // A name exactly as wide as the line still fits and never moves.
    EXPECT_EQ("ABCDEFGH", Frame("ABCDEFGH", 8, 5000, &next));
    EXPECT_EQ(MARQUEE_STILL, next);
    EXPECT_EQ("        ", Frame("", 8, 0, &next));
}

TEST(Marquee, LongNameStandsMovesEvery250MsAndStandsAgain)
{
    /* "ABCDEFGHIJ" on 8 columns: 13 positions with the three spaces, one
     * period = 1500 + 12 * 250 = 4500 ms. */
    const struct {
        // next is the time left until the picture changes, not a fixed step: at 1499 ms it is 1,
        // at 1500 ms a full 250. At 4250 ms the text has moved (4250 - 1500) / 250 + 1 = 12
        // places, so the last of the three spaces leads.
        unsigned long ms;
        const char *shown;
        long next;
    } cases[] = {
        {0, "ABCDEFGH", 1500},     {1499, "ABCDEFGH", 1},    {1500, "BCDEFGHI", 250},
        {1749, "BCDEFGHI", 1},     {1750, "CDEFGHIJ", 250},  {2000, "DEFGHIJ ", 250},
        {2250, "EFGHIJ  ", 250},   {2500, "FGHIJ   ", 250},  {2750, "GHIJ   A", 250},
        {3000, "HIJ   AB", 250},   {4000, "  ABCDEF", 250},  {4250, " ABCDEFG", 250},
        {4499, " ABCDEFG", 1},
        {4500, "ABCDEFGH", 1500},  {5999, "ABCDEFGH", 1},    {6000, "BCDEFGHI", 250},
        {9000, "ABCDEFGH", 1500},  /* the third stand */
    };
    for (const auto &c : cases) {
        long next;
        EXPECT_EQ(c.shown, Frame("ABCDEFGHIJ", 8, c.ms, &next)) << c.ms;
        EXPECT_EQ(c.next, next) << c.ms;
    }
    long next;
    /* One longer than the line. */
    EXPECT_EQ("ABCDEFGH", Frame("ABCDEFGHI", 8, 0, &next));
    EXPECT_EQ("BCDEFGHI", Frame("ABCDEFGHI", 8, 1500, &next));
    EXPECT_EQ("CDEFGHI ", Frame("ABCDEFGHI", 8, 1750, &next));
}

TEST(SpanLine, NameLineGoesOutAsOneRunOtherLinesAsTheirRuns)
{
    LcdText text;
    LcdTextSetGeometry(&text, 1, 2);
    EXPECT_EQ(0u, text.span_lines);
    LcdTextBlank(&text);
    memcpy(text.wanted_text[3], "ABCDEFGHIJKLMNOPQRST", 20);
    memcpy(text.wanted_text[2], "AB  EF", 6);
    // One bit for each line; bit 3 marks the bottom line as the one sent in a single run.
    text.span_lines = 1u << 3;
    ModuleBatch batch = {};
    LcdTextFlush(&text, &ModuleOps, &batch);
    MatrixModule module;
    module.feed(batch.bytes, (size_t)batch.count);
    EXPECT_EQ(3, module.count(0x47)) << module.dump();
    EXPECT_EQ(4 + 20 + 2 * 4 + 4, batch.count);

    /* A step that changes cells 0..2 and 17..19: one cursor command and
     * the 20 characters between them; nothing when nothing changed. */
    memcpy(text.wanted_text[3], "xyzDEFGHIJKLMNOPQxyz", 20);
    // Emptied before the next flush so that the count covers that flush alone.
    batch.count = 0;
    LcdTextFlush(&text, &ModuleOps, &batch);
    EXPECT_EQ(4 + 20, batch.count);
    batch.count = 0;
    LcdTextFlush(&text, &ModuleOps, &batch);
    EXPECT_EQ(0, batch.count);
    // The run spans the first to the last changed cell, so a single change costs one command and
    // one character, not the whole line.
    text.wanted_text[3][5] = 'q';
    LcdTextFlush(&text, &ModuleOps, &batch);
    EXPECT_EQ(4 + 1, batch.count);
    module.feed(batch.bytes, (size_t)batch.count);
}

}  // namespace
