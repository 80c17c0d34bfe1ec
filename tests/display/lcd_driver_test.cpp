/* The LCD driver and the status layout against the simulated HD44780. */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

#include "display/lcd.h"
#include "display/status_item.h"
#include "simulated_lcd.h"

namespace {

// A port trace in the order the accesses were made. In the traces below, kind 'C' is a write to
// the control register, 'D' a write to the data register and 'R' a read of the data register.
typedef std::vector<PortAccess> Trace;

// Built with a length because glyph 0 is the character code 0: made from a C string it would end
// the text and vanish from the expected line.
std::string Sign(int glyph) { return std::string(1, (char)glyph); }

// Pins the order of the port accesses. The byte is put out before control bit 0 drops (0x03 to
// 0x02) and stays until it is back, so the display takes stable data. A character cycle differs
// from a command cycle by bit 2 alone: 0x03, 0x02, 0x03, 0x01 become 0x07, 0x06, 0x07, 0x05.
// TakeTrace also empties the trace, so each comparison sees one cycle.
TEST(LcdCycles, RegisterSequencesAreExact)
{
    SimulatedLcd lcd(0, 1, true);
    LcdWriteCommand(0x38);
    EXPECT_EQ(FormatTrace({{'C', 0x03}, {'D', 0x38}, {'C', 0x02}, {'C', 0x03}, {'C', 0x01}}),
              FormatTrace(lcd.TakeTrace()));
    LcdWriteData('A');
    EXPECT_EQ(FormatTrace({{'C', 0x07}, {'D', 'A'}, {'C', 0x06}, {'C', 0x07}, {'C', 0x05}}),
              FormatTrace(lcd.TakeTrace()));
    // Moves the simulated clock on by 1 ms, so the character just written is finished and the busy
    // bit (0x80) reads clear. What remains is the address counter, which that one character moved
    // from 0 to 1.
    lcd.now_ns += 1000000;
    EXPECT_EQ(0x01, LcdReadStatus());  /* not busy, address counter 1 */
    EXPECT_EQ(FormatTrace({{'C', 0x01}, {'C', 0x20}, {'R', 0x01}, {'C', 0x01}}),
              FormatTrace(lcd.TakeTrace()));
    EXPECT_EQ(0u, lcd.model.fault_flags) << lcd.model.first_fault;
}

// Pairs a port that can or cannot be read back with the value Lcd.busy_flag_mode must have after a
// start.
struct ProbeCase {
    bool reads_back;
    int busy_flag_mode;
};

class LcdProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(LcdProbe, ChoosesTheModeAndKeepsItOnARestart)
{
    SimulatedLcd lcd(0, 1, GetParam().reads_back);
    // Lcd is global, so the second and third start find the mode of the one before; the probe must
    // reach the same answer from there too.
    for (int start = 0; start < 3; ++start) {
        lcd.Start();
        EXPECT_EQ(GetParam().busy_flag_mode, Lcd.busy_flag_mode) << "start " << start;
    }
    /* Busy-flag mode polls before each write and sleeps nowhere; delay mode
     * never reads the port. */
    lcd.TakeTrace();
    // The trace was emptied first because the start's probe reads the port itself; an 'R' found
    // from here on can only come from this write.
    LcdWriteData('x');
    Trace trace = lcd.TakeTrace();
    bool read = false;
    for (const PortAccess &a : trace)
        read = read || a.kind == 'R';
    EXPECT_EQ(GetParam().reads_back, read) << FormatTrace(trace);
    EXPECT_EQ(0u, lcd.model.fault_flags) << lcd.model.first_fault;
    EXPECT_TRUE(lcd.model.display_on);
}

INSTANTIATE_TEST_SUITE_P(Ports, LcdProbe,
                         ::testing::Values(ProbeCase{true, 1}, ProbeCase{false, 0}));

TEST(LcdGlyphs, PlayAndPauseAreInCgram)
{
    SimulatedLcd lcd(0, 1, true);
    lcd.Start();
    EXPECT_EQ(0, memcmp(lcd.model.cgram, LcdGlyphs, sizeof LcdGlyphs));
    // The blank line shows that the glyph bytes went to character memory and did not land in the
    // text.
    EXPECT_EQ(std::string(16, ' '), lcd.Line(0));
}

// width_index 0, 1, 2 stands for 16, 20, 24 columns and lines_index 0, 1, 2 for 1, 2, 4 lines;
// line counts from 0. The command is 0x80 plus the display memory address of the line's first
// column.
struct CursorCase {
    int width_index, lines_index, line;
    unsigned char command;
};

class LcdCursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(LcdCursor, AddressesTheLineStart)
{
    const CursorCase &c = GetParam();
    SimulatedLcd lcd(c.width_index, c.lines_index, true);
    lcd.Start();
    lcd.TakeTrace();
    LcdSetCursor(c.line, 0);
    Trace trace = lcd.TakeTrace();
    ASSERT_GE(trace.size(), 2u);
    // A write cycle ends with the accesses C, D, C, C, C, so the command byte is the fourth from
    // the end, however many busy polls came before it.
    EXPECT_EQ(c.command, trace[trace.size() - 4].value) << FormatTrace(trace);
    /* The character written there shows at the start of that line. */
    LcdWriteData('#');
    std::string expected(lcd.model.width, ' ');
    expected[0] = '#';
    EXPECT_EQ(expected, lcd.Line(c.line));
    EXPECT_EQ(0u, lcd.model.fault_flags) << lcd.model.first_fault;
}

INSTANTIATE_TEST_SUITE_P(
    Geometries, LcdCursor,
    ::testing::Values(CursorCase{0, 0, 0, 0x80}, CursorCase{1, 0, 0, 0x80}, CursorCase{2, 0, 0, 0x80},
                      CursorCase{0, 1, 1, 0xC0}, CursorCase{1, 1, 1, 0xC0}, CursorCase{2, 1, 1, 0xC0},
                      CursorCase{0, 2, 2, 0x90}, CursorCase{0, 2, 3, 0xD0},
                      CursorCase{1, 2, 2, 0x94}, CursorCase{1, 2, 3, 0xD4},
                      CursorCase{2, 2, 2, 0x98}, CursorCase{2, 2, 3, 0xD8}));

TEST(LcdPrint, CutsAtTheWidthAndStaysInItsBuffer)
{
    SimulatedLcd lcd(0, 1, true);
    lcd.Start();
    // From column 14 of 16 two columns are left, so "TIME" is cut to "TI". Entry 16 of the row,
    // the first beyond the width, must keep its blank.
    LcdPrint(0, 14, "TIME");
    EXPECT_EQ(std::string(14, ' ') + "TI", std::string(Lcd.text.wanted_text[0], 16));
    EXPECT_EQ(' ', Lcd.text.wanted_text[0][16]);

    /* Formatted text longer than the format buffer, or placed outside the
     * display, writes nothing beyond its line. */
    LcdSetGeometry(2, 2);
    char longText[200];
    memset(longText, 'x', sizeof longText - 1);
    longText[sizeof longText - 1] = 0;
    LcdPrint(1, 0, "%s%s", longText, longText);
    EXPECT_EQ(std::string(24, 'x'), std::string(Lcd.text.wanted_text[1], 24));
    EXPECT_EQ(std::string(24, ' '), std::string(Lcd.text.wanted_text[2], 24));
    LcdPrint(4, 0, "out");
    LcdPrint(-1, 0, "out");
    LcdPrint(2, -3, "out");
    LcdPrint(2, 24, "out");
    EXPECT_EQ(std::string(24, ' '), std::string(Lcd.text.wanted_text[2], 24));
    EXPECT_EQ(std::string(24, ' '), std::string(Lcd.text.wanted_text[3], 24));
}

TEST(LcdFlush, SendsOnlyWhatChanged)
{
    SimulatedLcd lcd(0, 1, true);
    lcd.Start();
    ShowStatusItem(STATUS_TIME, PackStatusTime(12, 34, 56));
    EXPECT_EQ("       12:34:56 ", lcd.Line(1));
    // ShowStatusItem has already sent its text, as the line above shows. These counters serve both
    // checks below: the repeated flush must add nothing to them, so the next update is measured
    // from the same point.
    Hd44780Counters before = lcd.model.counters;
    LcdFlush();
    EXPECT_EQ(before.port_writes, lcd.model.counters.port_writes) << "second flush sent something";

    ShowStatusItem(STATUS_TIME, PackStatusTime(12, 34, 57));
    EXPECT_EQ("       12:34:57 ", lcd.Line(1));
    EXPECT_EQ(1u, lcd.model.counters.instructions - before.instructions);
    EXPECT_EQ(1u, lcd.model.counters.characters - before.characters);
    EXPECT_EQ(0xC0u + 14, lcd.model.last_instruction);
    EXPECT_EQ(0u, lcd.model.fault_flags) << lcd.model.first_fault;
}

/* Text written right after a clear must not land while the display is still
 * busy clearing (1.52 ms), however fast the port. */
class LcdClearTiming : public ::testing::TestWithParam<bool> {};

TEST_P(LcdClearTiming, TextAfterAClearArrives)
{
    for (long long access_ns : {20LL, 50LL, 1000LL}) {
        SimulatedLcd lcd(0, 1, GetParam());
        // Set before Start so that initialization runs at this speed too. The faster the port, the
        // less time the accesses themselves use up, and the more the driver must wait of its own
        // accord.
        lcd.access_ns = access_ns;
        lcd.Start();
        ShowStatusItem(STATUS_TITLE, 7);
        EXPECT_EQ(" TI             ", lcd.Line(0)) << access_ns << " ns per access";
        EXPECT_EQ(" 07             ", lcd.Line(1)) << access_ns << " ns per access";
        EXPECT_EQ(0u, lcd.model.fault_flags) << lcd.model.first_fault;

        /* A busy wait is bounded: a display that never gets ready costs a few
         * milliseconds per write, not more. */
        lcd.model.busy_until_ns = lcd.now_ns + 1000000000LL;
        long long before = lcd.now_ns;
        LcdWriteData('z');
        long long waited = lcd.now_ns - before;
        // Only busy-flag mode polls, so only there do the limits apply. The extra 10000 ns leaves
        // room for the accesses of the write itself: at 1000 ns each, the five of a cycle take
        // 5000 ns.
        if (GetParam()) {
            EXPECT_GE(waited, LCD_BUSY_WAIT_MIN_US * 1000LL);
            EXPECT_LE(waited, LCD_BUSY_WAIT_MAX_US * 1000LL + 10000);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LcdClearTiming, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "BusyFlag" : "Delay");
                         });

struct LayoutCase {
    const char *what;
    int width_index, lines_index;
    std::vector<std::string> lines;
};

class StatusLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StatusLayout, ItemsTakeTheirColumns)
{
    const LayoutCase &c = GetParam();
    SimulatedLcd lcd(c.width_index, c.lines_index, true);
    lcd.Start();
    ShowStatusItem(STATUS_TITLE, 3);
    ShowStatusItem(STATUS_CHAPTER, 12);
    ShowStatusItem(STATUS_TIME, 0x010203FF);  /* the low byte is ignored */
    ShowStatusItem(STATUS_PLAYMODE, PLAYMODE_PLAYING);
    ShowStatusItem(7, 1);                     /* unknown kind: nothing */
    for (size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(c.lines[i], lcd.Line((int)i)) << "line " << i;
    EXPECT_EQ(0u, lcd.model.fault_flags) << lcd.model.first_fault;
}

const std::string kBlank16(16, ' ');

INSTANTIATE_TEST_SUITE_P(
    Geometries, StatusLayout,
    ::testing::Values(
        LayoutCase{"w16l2", 0, 1, {" TI CH   TIME   ", " 03 12" + Sign(0) + "01:02:03 "}},
        LayoutCase{"w20l2", 1, 1,
                   {"   TI CH   TIME     ", "   03 12" + Sign(0) + "01:02:03   "}},
        LayoutCase{"w24l2", 2, 1,
                   {"     TI CH   TIME       ", "     03 12" + Sign(0) + "01:02:03     "}},
        LayoutCase{"w16l1", 0, 0, {" 03 12" + Sign(0) + "01:02:03 "}},
        LayoutCase{"w16l4", 0, 2,
                   {kBlank16, " TI CH   TIME   ", " 03 12" + Sign(0) + "01:02:03 ", kBlank16}},
        LayoutCase{"w20l4", 1, 2,
                   {std::string(20, ' '), "   TI CH   TIME     ",
                    "   03 12" + Sign(0) + "01:02:03   ", std::string(20, ' ')}}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.what); });

TEST(StatusLayout, PlaymodeSignFollowsTheMode)
{
    SimulatedLcd lcd(0, 1, true);
    lcd.Start();
    // The shown values 0 and 1 are glyph codes, not digits. The cases share one display, so the
    // last one also proves that the blank wipes out the pause sign left by the case before it.
    const struct {
        unsigned long mode;
        char shown;
    } cases[] = {{PLAYMODE_PLAYING, 0}, {PLAYMODE_PAUSED, 1}, {PLAYMODE_NONE, ' '}};
    for (const auto &c : cases) {
        ShowStatusItem(STATUS_PLAYMODE, c.mode);
        EXPECT_EQ(c.shown, lcd.Line(1)[6]) << "mode " << c.mode;
    }
}

TEST(StatusLayout, WideValuesRunOnAndLaterItemsRepaintTheirColumns)
{
    SimulatedLcd lcd(0, 1, true);
    lcd.Start();
    ShowStatusItem(STATUS_CHAPTER, 100);
    // The lowest int, written as a difference because 2147483648 itself does not fit in an int.
    // Its 11 characters run from column 1 to 11, over the chapter's 100.
    ShowStatusItem(STATUS_TITLE, -2147483647 - 1);
    EXPECT_EQ(" -2147483648    ", lcd.Line(1));
    ShowStatusItem(STATUS_TITLE, 1);
    ShowStatusItem(STATUS_CHAPTER, 2);
    // Each item repaints only its own characters: "01" in columns 1 and 2, "02" in columns 4 and
    // 5. Column 3 and columns 6 to 11 keep the digits of the wide number.
    EXPECT_EQ(" 01102483648    ", lcd.Line(1));
}

struct CodeLineCase {
    const char *code;
    int width, out_size;
    std::string line;
};

// The longest wording that fits is centred, with an odd blank going to the right: "Code 123456"
// has 11 characters, so 16 columns give 2 blanks before and 3 after. A 10-byte buffer leaves 9
// characters, enough for the bare code only. A width of 100 still gives a line of 40. Without a
// code the line is blank, and a negative width gives an empty string.
TEST(CodeLine, FitsEveryWidthCentredAndStaysInItsBuffer)
{
    const CodeLineCase cases[] = {
        {"123456", 16, 41, "  Code 123456   "},
        {"123456", 20, 41, "Pairing code 123456 "},
        {"123456", 24, 41, "  Pairing code 123456   "},
        {"123456", 40, 41, std::string(10, ' ') + "Pairing code 123456" + std::string(11, ' ')},
        {"123456", 8, 41, " 123456 "},
        {"123456", 4, 41, "1234"},                   /* cut, never past the line */
        {"123456", 40, 10, " 123456  "},              /* the buffer bounds the line */
        {"123456", 100, 60, std::string(10, ' ') + "Pairing code 123456" + std::string(11, ' ')},
        {0, 16, 41, std::string(16, ' ')},
        {"123456", -3, 41, ""},
    };
    for (const CodeLineCase &c : cases) {
        // Larger than every out_size in the table, so a write past the stated size would land on a
        // '#' inside the array and be seen.
        char out[64];
        memset(out, '#', sizeof out);
        LcdCodeLine(c.code, c.width, out, c.out_size);
        EXPECT_EQ(c.line, std::string(out)) << c.width << "/" << c.out_size;
        EXPECT_EQ('#', out[c.line.size() + 1]) << "nothing written past the terminator";
    }
    // With a size of 0 there is no room even for the terminator, so the byte must stay as it is.
    char untouched = '#';
    LcdCodeLine("123456", 16, &untouched, 0);
    EXPECT_EQ('#', untouched);
}

struct HoldCase {
    const char *what;
    int width_index, lines_index;
    std::string values;  /* the bottom line without the hold */
    std::string above;   /* the line above it meanwhile ("" for none) */
};

class HeldBottomLine : public ::testing::TestWithParam<HoldCase> {};

/* The code stands on the bottom line while status items keep coming; given
 * back, the line shows the newest items again. */
TEST_P(HeldBottomLine, ShowsTheCodeThenTheNewestItems)
{
    const HoldCase &c = GetParam();
    SimulatedLcd lcd(c.width_index, c.lines_index, true);
    lcd.Start();
    const int bottom = Lcd.text.lines - 1;
    ShowStatusItem(STATUS_TITLE, 3);
    char code_line[LCD_CODE_LINE_MAX + 1];
    LcdCodeLine("654321", Lcd.text.width, code_line, sizeof code_line);
    LcdTextHoldBottom(&Lcd.text, code_line);
    LcdFlush();
    EXPECT_EQ(code_line, lcd.Line(bottom));
    // Both items arrive during the hold and are not sent again afterwards. Where the values share
    // the bottom line, they can appear at the end only if they were kept while the code covered
    // them.
    ShowStatusItem(STATUS_CHAPTER, 12);
    ShowStatusItem(STATUS_TIME, 0x01020300);
    EXPECT_EQ(code_line, lcd.Line(bottom));
    if (bottom > 0)
        EXPECT_EQ(c.above, lcd.Line(bottom - 1));
    // A null line ends the hold; the flush then sends what the line should show now.
    LcdTextHoldBottom(&Lcd.text, 0);
    LcdFlush();
    EXPECT_EQ(c.values, lcd.Line(bottom));
    EXPECT_EQ(0u, lcd.model.fault_flags) << lcd.model.first_fault;
}

// No play mode is sent in this test, so the sign's column between chapter and time is blank. With
// four lines the values stay visible above the code.
INSTANTIATE_TEST_SUITE_P(
    Geometries, HeldBottomLine,
    ::testing::Values(HoldCase{"w16l1", 0, 0, " 03 12 01:02:03 ", ""},
                      HoldCase{"w20l2", 1, 1, "   03 12 01:02:03   ", "   TI CH   TIME     "},
                      HoldCase{"w20l4", 1, 2, std::string(20, ' '), "   03 12 01:02:03   "}),
    [](const ::testing::TestParamInfo<HoldCase> &info) { return std::string(info.param.what); });

}  // namespace
