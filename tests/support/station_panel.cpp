/*
 * Works out the colour of one panel pixel per call and keeps no picture or state.
 * StationPanelPixel tests the two playmode points first, then asks FieldPixel about each field and
 * takes the first colour that is not 0. A pixel that no field claims is grey panel.
 */
#include "support/station_panel.h"

namespace {

/* Sample points of a digit, bit 0 first, and each digit's lit bits. */
const int kDigitSamples[6][2] = {{1, 8}, {1, 6}, {4, 8}, {8, 3}, {3, 6}, {4, 5}};
const unsigned kDigitCodes[10] = {0x03, 0x24, 0x0C, 0x18, 0x31, 0x32, 0x3B, 0x08, 0x19, 0x0E};
const int kDigitY = 5, kDigitPitch = 10, kCellWidth = 10, kCellHeight = 10;

struct Field {
    int x, digits, value;
};

/* Colour at x, y inside the field's digit cells, or 0 when outside them. */
unsigned long FieldPixel(const Field &f, int x, int y)
{
    if (f.value == STATION_BLANK || y < kDigitY || y >= kDigitY + kCellHeight || x < f.x ||
        x >= f.x + f.digits * kDigitPitch)
        return 0;
    int cell = (x - f.x) / kDigitPitch;
    int value = f.value;
    // Drops the digits right of this cell, so leading zeros are painted: chapter 47 in three cells
    // gives 0, 4 and 7.
    for (int k = f.digits - 1; k > cell; --k)
        value /= 10;
    unsigned code = kDigitCodes[value % 10];
    int dx = x - f.x - cell * kDigitPitch, dy = y - kDigitY;
    if (dx >= kCellWidth)
        return 0;
    for (int i = 0; i < 6; ++i)
        if (kDigitSamples[i][0] == dx && kDigitSamples[i][1] == dy)
            return code & (1u << i) ? STATION_LIT : STATION_DIGIT_BACKGROUND;
    return STATION_DIGIT_BACKGROUND;
}

}  // namespace

unsigned long StationPanelPixel(const StationPanel &p, int x, int y)
{
    if ((x == 193 && y == 8 && (p.playmode & 1)) || (x == 191 && y == 21 && (p.playmode & 2)))
        return STATION_LIT;
    // Without a title the chapter takes the title's place at 56, and the time fields move left by
    // the same 30 pixels.
    const int x0 = p.with_title ? 86 : 56;
    const Field fields[] = {
        {56, 2, p.with_title ? p.title : STATION_BLANK},
        {x0, 3, p.chapter},
        {x0 + 40, 1, p.hours},
        {x0 + 55, 2, p.minutes},
        {x0 + 80, 2, p.seconds},
    };
    // 0 can stand for "not in this field" because none of the three colours is 0.
    for (const Field &f : fields)
        if (unsigned long colour = FieldPixel(f, x, y))
            return colour;
    return STATION_GREY;
}
