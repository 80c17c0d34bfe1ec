/* The Dxr2 state table, the cropping heights and the Dxr3 "TVFormat"
 * numbering, as tables. */
#include <gtest/gtest.h>
#include <string.h>

#include "decoders/frame_rate_rules.h"

namespace {

// The rows fix three rules. With the image in place, a change to 1 or 2 keeps it, whatever the
// mode before; without it, only a start from 0 may install, and 1 to 2 or back is refused. A
// change to 0 restores whether or not the image is there. A mode outside 0 to 2 is refused on
// either side, so 3 to 0 does not restore.
TEST(Dxr2StateTable, MicrocodeStepByFromToAndImage)
{
    struct Case {
        int from, to, image;
        Dxr2MicrocodeStep step;
    } cases[] = {
        {0, 1, 0, MICROCODE_BACKUP_INSTALL},
        {0, 2, 0, MICROCODE_BACKUP_INSTALL},
        /* "DVD1.UX" is the image already: "FIRMWARE.OLD" is left alone. */
        {0, 1, 1, MICROCODE_KEEP},
        {0, 2, 1, MICROCODE_KEEP},
        {1, 2, 1, MICROCODE_KEEP},
        {2, 1, 1, MICROCODE_KEEP},
        {1, 2, 0, MICROCODE_REFUSE},
        {2, 1, 0, MICROCODE_REFUSE},
        {1, 0, 0, MICROCODE_RESTORE},
        {2, 0, 1, MICROCODE_RESTORE},
        /* Already following the disc: the files are looked at all the same. */
        {0, 0, 0, MICROCODE_RESTORE},
        {0, 0, 1, MICROCODE_RESTORE},
        {0, 3, 0, MICROCODE_REFUSE},
        {0, -1, 0, MICROCODE_REFUSE},
        {3, 0, 1, MICROCODE_REFUSE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.step, Dxr2MicrocodeStepFor(c.from, c.to, c.image))
            << c.from << " -> " << c.to << " image " << c.image;
}

TEST(Croppings, HeightsByOption)
{
    // Option 0 gives each standard its own height; 1 and 2 give both the same one.
    EXPECT_STREQ("240", NtscCroppingHeight(0));
    EXPECT_STREQ("288", PalCroppingHeight(0));
    EXPECT_STREQ("240", NtscCroppingHeight(1));
    EXPECT_STREQ("240", PalCroppingHeight(1));
    EXPECT_STREQ("288", NtscCroppingHeight(2));
    EXPECT_STREQ("288", PalCroppingHeight(2));
}

TEST(Croppings, FourthFieldTakesTheHeight)
{
    // size is the room the function is told of, not that of the real buffer, so the limit can be
    // tested without overrunning anything: "a b c " is 6 characters, and 3 digits and the zero
    // make 10.
    struct Case {
        const char *text;
        size_t size;
        int ok;
        const char *result;
    } cases[] = {
        {"0 0 720 480", 40, 1, "0 0 720 288"},
        {"0 0 720 480 16 9", 40, 1, "0 0 720 288 16 9"},
        {"0 0 720 4", 40, 1, "0 0 720 288"},    /* ends within the three */
        {"0 0 720 ", 40, 1, "0 0 720 288"},
        {"8  8 576", 40, 1, "8  8 288"},        /* blanks counted, not fields */
        {"0 0 720", 40, 0, "0 0 720"},
        {"", 40, 0, ""},
        {"a b c ", 10, 1, "a b c 288"},         /* exactly fits with its zero */
        {"a b c ", 9, 0, "a b c "},
    };
    for (const Case &c : cases) {
        char text[64];
        strcpy(text, c.text);
        EXPECT_EQ(c.ok, PutCroppingHeight(text, c.size, "288")) << c.text;
        // Also checked after a refusal, which must leave the text as it was.
        EXPECT_STREQ(c.result, text) << c.text;
    }
}

TEST(Croppings, TextWithoutZeroInItsBufferIsRefused)
{
    char text[8];
    memset(text, 'x', sizeof text);
    // Three fields end at index 5, so the height would start at index 6, the byte checked below.
    text[1] = text[3] = text[5] = ' ';
    EXPECT_EQ(0, PutCroppingHeight(text, sizeof text, "240"));
    EXPECT_EQ('x', text[6]);
}

TEST(Dxr3TvFormat, TwoAndThreeExchanged)
{
    // Applying the exchange twice gives the first value back; values other than 2 and 3 pass
    // unchanged, even 7.
    const unsigned long pairs[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 4}, {7, 7}};
    for (const auto &p : pairs)
        EXPECT_EQ(p[1], ExchangeTvFormat(p[0])) << p[0];
}

}  // namespace
