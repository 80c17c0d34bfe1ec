/*
 * Turns a table of 16-pixel rows into the two bit planes of a monochrome cursor. Both planes start
 * fully transparent, then each table row overwrites the first two of its four bytes.
 */
#include "ui/hand_cursor_planes.h"

struct HandRow {
    unsigned short and_bits, xor_bits;  /* 16 leftmost pixels, leftmost in the top bit */
};

static const HandRow handRows[] = {
    {0xF3FF, 0x0000}, {0xE1FF, 0x0C00}, {0xE1FF, 0x0C00}, {0xE1FF, 0x0C00},
    {0xE1FF, 0x0C00}, {0xE049, 0x0C00}, {0xE000, 0x0DB6}, {0x8000, 0x0DB6},
    {0x0000, 0x6DB6}, {0x0000, 0x6DB6}, {0x0000, 0x6FFE}, {0x0000, 0x7FFE},
    {0x0000, 0x7FFE}, {0x8000, 0x3FFE}, {0xC000, 0x1FFE}, {0xC001, 0x0000},
    {0xC001, 0x0000}, {0xC001, 0x0000},
};

void BuildHandCursorPlanes(unsigned char *and_plane, unsigned char *xor_plane)
{
    for (int i = 0; i < HAND_CURSOR_PLANE_BYTES; i++) {
        and_plane[i] = 0xFF;
        xor_plane[i] = 0x00;
    }
    for (unsigned row = 0; row < sizeof handRows / sizeof handRows[0]; row++) {
        unsigned char *a = and_plane + row * HAND_CURSOR_ROW_BYTES;
        unsigned char *x = xor_plane + row * HAND_CURSOR_ROW_BYTES;
        // High byte first, since a byte's top bit is its leftmost pixel: row 1, 0xE1FF with
        // 0x0C00, makes pixels 3 and 6 black, 4 and 5 white.
        a[0] = (unsigned char)(handRows[row].and_bits >> 8);
        a[1] = (unsigned char)(handRows[row].and_bits & 0xFF);
        x[0] = (unsigned char)(handRows[row].xor_bits >> 8);
        x[1] = (unsigned char)(handRows[row].xor_bits & 0xFF);
    }
}
