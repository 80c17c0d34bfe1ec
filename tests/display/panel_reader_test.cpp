/* Reading DVD Station's panel from its pixels, against the painted panel
 * the stand-in shows. */
#include <gtest/gtest.h>

#include "display/panel_reader.h"
#include "support/station_panel.h"

namespace {

struct Painted {
    StationPanel panel;
    int invalid_x;  /* a column whose pixels cannot be read, or -1 */
};

// Pixel callback for PixelSource: context must point to a Painted that outlives the read. The
// unreadable column is tested before the panel is asked, so it fails at every y.
Colour PanelPixel(void *context, int x, int y)
{
    const Painted *p = (const Painted *)context;
    if (x == p->invalid_x)
        return COLOUR_INVALID;
    return StationPanelPixel(p->panel, x, y);
}

TEST(PanelColours, NearestColourWithinTheLimit)
{
    // The limit is exclusive: a distance of 31 still matches and 32 gives -1. 0xFFB77F less
    // 0x0A0A0A is 10 away in each channel, 30 in all, so it matches entry 1.
    const Colour palette[] = {0x200000, 0xFFB77F};
    const struct {
        Colour colour;
        int index;
    } cases[] = {
        {0x200000, 0}, {0xFFB77F, 1},
        {0x20001F, 0},  /* distance 31 */
        {0x200020, -1}, /* distance 32 */
        {0xFFB77F - 0x0A0A0A, 1},
        {0x808080, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.index, NearestColour(c.colour, palette, 2)) << std::hex << c.colour;
    const Colour twins[] = {0x000010, 0x000030};
    EXPECT_EQ(0, NearestColour(0x000020, twins, 2)) << "a tie goes to the lower index";
    // The distance is the sum of the absolute channel differences: 16 + 5 + 19 = 40.
    EXPECT_EQ(0x10 + 0x05 + 0x13, ColourDistance(0x102030, 0x20251D));
}

struct PanelCase {
    const char *what;
    StationPanel panel;
    int invalid_x;
    int fields_read;
    long title, chapter, hours, minutes, seconds;
    int playmode;
};

class PanelReading : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelReading, ReadsTheFields)
{
    const PanelCase &c = GetParam();
    Painted painted = {c.panel, c.invalid_x};
    PixelSource source = {PanelPixel, &painted};
    ::PanelReading r = ReadPanel(source);
    EXPECT_EQ(c.fields_read, r.fields_read);
    // After a failed read only fields_read is checked, so the zeros and -1 in the failing rows are
    // never compared.
    if (!c.fields_read)
        return;
    EXPECT_EQ(c.title, r.title);
    EXPECT_EQ(c.chapter, r.chapter);
    EXPECT_EQ(c.hours, r.hours);
    EXPECT_EQ(c.minutes, r.minutes);
    EXPECT_EQ(c.seconds, r.seconds);
    EXPECT_EQ(c.playmode, r.playmode);
}

// A blank title or seconds field, or one unreadable pixel column, fails the whole reading. An
// unknown sign does not: sign 3 keeps fields_read at 1 and gives only playmode -1.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelReading,
    ::testing::Values(
        PanelCase{"title", {1, 3, 12, 1, 2, 3, 1}, -1, 1, 3, 12, 1, 2, 3, 1},
        PanelCase{"allDigits", {1, 98, 765, 4, 32, 10, 2}, -1, 1, 98, 765, 4, 32, 10, 2},
        PanelCase{"noTitle", {0, 0, 7, 0, 59, 58, 0}, -1, 1, 0, 7, 0, 59, 58, 0},
        PanelCase{"signUnreadable", {1, 1, 1, 0, 0, 1, 3}, -1, 1, 1, 1, 0, 0, 1, -1},
        PanelCase{"titleBlank", {1, STATION_BLANK, 1, 0, 0, 1, 1}, -1, 0, 0, 0, 0, 0, 0, -1},
        PanelCase{"secondsBlank", {1, 1, 1, 0, 0, STATION_BLANK, 1}, -1, 0, 0, 0, 0, 0, 0, -1},
        PanelCase{"pixelUnreadable", {1, 1, 1, 0, 0, 1, 1}, 97, 0, 0, 0, 0, 0, 0, -1}),
    [](const ::testing::TestParamInfo<PanelCase> &info) { return std::string(info.param.what); });

}  // namespace
