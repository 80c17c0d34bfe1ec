/* The serial module's commands as the text model's operations, decoded by
 * the stand-in module: the start, the status layouts of the three status
 * sources on three geometries, what a tick and a quiet flush cost, and that
 * no text is ever read as a command. */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

#include "display/lcd.h"
#include "display/module_commands.h"
#include "display/status_item.h"
#include "support/matrix_module.h"

namespace {

std::string Sign(int glyph) { return std::string(1, (char)glyph); }

/* What the writer thread does with a text handed over, without the thread:
 * its own model, flushed through the module's operations into a batch that
 * the stand-in decodes. */
struct ModuleRig {
    static ModuleRig *current;
    LcdText model;
    ModuleBatch batch;
    MatrixModule module;
    size_t last_bytes = 0;

    ModuleRig(int width_index, int lines_index)
    {
        current = this;
        Lcd.port = 0;
        Lcd.hand_over = HandOver;
        LcdSetGeometry(width_index, lines_index);
        LcdTextBlank(&Lcd.text);
        model = Lcd.text;
        batch.count = batch.dropped = 0;
        LcdTextStart(&model, &ModuleOps, &batch);
        Send();
    }
    ~ModuleRig()
    {
        Lcd.hand_over = 0;
        current = 0;
    }
    static void HandOver(const LcdText *text)
    {
        memcpy(current->model.wanted_text, text->wanted_text, sizeof text->wanted_text);
        LcdTextFlush(&current->model, &ModuleOps, &current->batch);
        current->Send();
    }
    void Send()
    {
        EXPECT_EQ(0, batch.dropped);
        module.feed(batch.bytes, (size_t)batch.count);
        last_bytes = (size_t)batch.count;
        batch.count = 0;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < model.lines; ++i)
            lines.push_back(module.line(i, model.width));
        return lines;
    }
};
ModuleRig *ModuleRig::current;

TEST(ModuleStart, SwitchesOnDefinesTheGlyphsAndClears)
{
    ModuleRig rig(0, 1);
    const MatrixModule &m = rig.module;
    EXPECT_TRUE(m.faults().empty()) << m.dump();
    EXPECT_TRUE(m.backlight());
    EXPECT_FALSE(m.autoscroll());
    EXPECT_FALSE(m.wrap());
    EXPECT_FALSE(m.cursorShown());
    EXPECT_EQ(1, m.count(0x58));
    for (int k = 0; k < LCD_GLYPH_COUNT; ++k) {
        EXPECT_TRUE(m.glyphDefined(k));
        EXPECT_EQ(0, memcmp(m.glyph(k), LcdGlyphs + 8 * k, 8)) << "glyph " << k;
    }
    /* 3 + 4 x 2 for the backlight and the modes, 2 x 11 for the glyphs, 2 for
     * the clear. */
    EXPECT_EQ(35u, m.bytes());

    rig.batch.count = 0;
    LcdTextStop(&ModuleOps, &rig.batch);
    const unsigned char stop[] = {0xFE, 0x58, 0xFE, 0x46};
    ASSERT_EQ((int)sizeof stop, rig.batch.count);
    EXPECT_EQ(0, memcmp(stop, rig.batch.bytes, sizeof stop));
}

struct LayoutCase {
    const char *what;
    int width_index, lines_index;
    void (*feed)(void);
    std::vector<std::string> lines;
};

/* The items each source gives: WinAmp playing track 5 at 1:02:03, DVD
 * Station's whole panel, Encore's title, chapter and time signals. */
void WinAmpItems()
{
    ShowStatusItem(STATUS_CHAPTER, 5);
    ShowStatusItem(STATUS_TIME, PackStatusTime(1, 2, 3));
    ShowStatusItem(STATUS_PLAYMODE, PLAYMODE_PLAYING);
}
void StationItems()
{
    ShowStatusItem(STATUS_TITLE, 3);
    ShowStatusItem(STATUS_CHAPTER, 12);
    ShowStatusItem(STATUS_TIME, PackStatusTime(1, 2, 3));
    ShowStatusItem(STATUS_PLAYMODE, PLAYMODE_PAUSED);
}
void EncoreItems()
{
    ShowStatusItem(STATUS_TITLE, 7);
    ShowStatusItem(STATUS_CHAPTER, 1);
    ShowStatusItem(STATUS_TIME, 0x000A3BFF);  /* 00:10:59, low byte ignored */
}

const std::string B20(20, ' ');

class ModuleLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ModuleLayout, ShowsWhatTheParallelDisplayShows)
{
    const LayoutCase &c = GetParam();
    ModuleRig rig(c.width_index, c.lines_index);
    c.feed();
    EXPECT_EQ(c.lines, rig.Lines()) << rig.module.dump();
    EXPECT_TRUE(rig.module.faults().empty()) << rig.module.dump();
    /* Nothing changed: a flush sends nothing. */
    LcdFlush();
    EXPECT_EQ(0u, rig.last_bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ModuleLayout,
    ::testing::Values(
        LayoutCase{"WinAmp16x2", 0, 1, WinAmpItems, {"    CH   TIME   ", "    05" + Sign(0) + "01:02:03 "}},
        LayoutCase{"WinAmp20x4", 1, 2, WinAmpItems,
                   {B20, "      CH   TIME     ", "      05" + Sign(0) + "01:02:03   ", B20}},
        LayoutCase{"WinAmp24x1", 2, 0, WinAmpItems, {"        05" + Sign(0) + "01:02:03     "}},
        LayoutCase{"Station16x2", 0, 1, StationItems, {" TI CH   TIME   ", " 03 12" + Sign(1) + "01:02:03 "}},
        LayoutCase{"Station20x4", 1, 2, StationItems,
                   {B20, "   TI CH   TIME     ", "   03 12" + Sign(1) + "01:02:03   ", B20}},
        LayoutCase{"Station24x1", 2, 0, StationItems, {"     03 12" + Sign(1) + "01:02:03     "}},
        LayoutCase{"Encore16x2", 0, 1, EncoreItems, {" TI CH   TIME   ", " 07 01 00:10:59 "}},
        LayoutCase{"Encore20x4", 1, 2, EncoreItems,
                   {B20, "   TI CH   TIME     ", "   07 01 00:10:59   ", B20}},
        LayoutCase{"Encore24x1", 2, 0, EncoreItems, {"     07 01 00:10:59     "}}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.what); });

TEST(ModuleTraffic, ATickIsOneCursorCommandAndOneCharacter)
{
    ModuleRig rig(0, 1);
    WinAmpItems();
    ShowStatusItem(STATUS_TIME, PackStatusTime(1, 2, 4));
    EXPECT_EQ(5u, rig.last_bytes);
    EXPECT_EQ("FE 47 0F 02", rig.module.log()[rig.module.log().size() - 2]);
    EXPECT_EQ("text '4'", rig.module.log().back());
    /* 1:02:59 -> 1:03:00: the colon between stays, so two runs. */
    ShowStatusItem(STATUS_TIME, PackStatusTime(1, 2, 59));
    ShowStatusItem(STATUS_TIME, PackStatusTime(1, 3, 0));
    EXPECT_EQ(4u + 1u + 4u + 2u, rig.last_bytes);
    EXPECT_EQ("text '00'", rig.module.log().back());
    /* The same item again sends nothing. */
    ShowStatusItem(STATUS_TIME, PackStatusTime(1, 3, 0));
    EXPECT_EQ(0u, rig.last_bytes);
}

TEST(ModuleTraffic, AFullRedrawSendsTheTextAfterTheStart)
{
    ModuleRig rig(1, 2);
    StationItems();
    MatrixModule fresh;  /* the module after a power loss */
    rig.batch.count = 0;
    LcdTextStart(&rig.model, &ModuleOps, &rig.batch);
    LcdTextFlush(&rig.model, &ModuleOps, &rig.batch);
    fresh.feed(rig.batch.bytes, (size_t)rig.batch.count);
    EXPECT_TRUE(fresh.faults().empty()) << fresh.dump();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rig.module.line(i, 20), fresh.line(i, 20)) << "line " << i;
    EXPECT_TRUE(fresh.backlight());
}

TEST(ModuleText, NoCharacterOfATextIsReadAsACommand)
{
    ModuleRig rig(2, 1);
    const char title[] = "\xFE\x58" "A\x01\x1B\x7F\x80\xFF\x0A\x0D" "b";
    LcdPrint(1, 0, "%s", title);
    LcdFlush();
    EXPECT_EQ("?XA????\xFF??b", rig.module.line(1, 11)) << rig.module.dump();
    EXPECT_TRUE(rig.module.faults().empty()) << rig.module.dump();
    EXPECT_EQ(1, rig.module.count(0x58)) << "only the start's clear";
    EXPECT_EQ(1, rig.module.count(0x47)) << "one cursor command for the run";

    /* Every byte value: printable ASCII and the ROM's upper half stay (but
     * the command byte), the two sign codes become the custom characters,
     * everything else the safe character. */
    for (int b = 0; b < 256; ++b) {
        unsigned char out = ModuleCharacter((char)b);
        if ((b >= 0x20 && b <= 0x7E) || (b >= 0xA0 && b != 0xFE))
            EXPECT_EQ(b, out);
        else if (b == LCD_CODE_PLAY || b == LCD_CODE_PAUSE)
            EXPECT_EQ(b - LCD_CODE_PLAY, out);
        else
            EXPECT_EQ('?', out) << b;
    }
}

TEST(ModuleBatchBound, ACommandThatDoesNotFitIsDroppedWhole)
{
    ModuleBatch batch;
    batch.count = MODULE_BATCH_SIZE - 6;
    batch.dropped = 0;
    ModuleOps.put(&batch, 0, 0, "abc", 3);  /* needs 7 */
    EXPECT_EQ(MODULE_BATCH_SIZE - 6, batch.count);
    EXPECT_EQ(1, batch.dropped);
    ModuleOps.put(&batch, 0, 0, "ab", 2);   /* needs 6: fits exactly */
    EXPECT_EQ(MODULE_BATCH_SIZE, batch.count);
    ModuleOps.clear(&batch);
    EXPECT_EQ(MODULE_BATCH_SIZE, batch.count);
    EXPECT_EQ(2, batch.dropped);
}

TEST(ModuleBaud, ListedRatesAreKeptAndAnythingElseIs19200)
{
    const struct {
        int setting;
        unsigned rate;
        int row;
    } cases[] = {{9600, 9600, 0},   {19200, 19200, 1}, {38400, 38400, 2}, {57600, 57600, 3},
                 {115200, 115200, 4}, {0, 19200, 1},  {-9600, 19200, 1}, {4800, 19200, 1},
                 {19201, 19200, 1}, {2, 19200, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(c.rate, ModuleBaudRate(c.setting)) << c.setting;
        EXPECT_EQ(c.row, ModuleBaudRow(c.setting)) << c.setting;
    }
}

}  // namespace
