/* The hand cursor as a picture: "#" black, "o" white, "." transparent;
 * pixels outside the 16 x 18 picture are transparent. */
#ifndef MIRABEAM_TEST_HAND_PICTURE_H
#define MIRABEAM_TEST_HAND_PICTURE_H

#include <stdio.h>
#include <string.h>
#include <string>

static const char *const handPicture[18] = {
    "....##..........", "...#oo#.........", "...#oo#.........", "...#oo#.........",
    "...#oo#.........", "...#oo###.##.##.", "...#oo#oo#oo#oo#", ".###oo#oo#oo#oo#",
    "#oo#oo#oo#oo#oo#", "#oo#oo#oo#oo#oo#", "#oo#ooooooooooo#", "#oooooooooooooo#",
    "#oooooooooooooo#", ".#ooooooooooooo#", "..#oooooooooooo#", "..#############.",
    "..#############.", "..#############.",
};

/* Checks 32 x 32 planes (row_bytes per row, most significant bit leftmost)
 * against the picture; describes the first mismatching pixels in *report. */
static inline bool PlanesShowHand(const unsigned char *and_plane, const unsigned char *xor_plane,
                                  int row_bytes, std::string *report)
{
    int mismatches = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            char pixel = (y < 18 && x < 16) ? handPicture[y][x] : '.';
            int want_and = pixel == '.';
            int want_xor = pixel == 'o';
            int byte = y * row_bytes + x / 8, bit = 7 - x % 8;
            int got_and = (and_plane[byte] >> bit) & 1;
            int got_xor = (xor_plane[byte] >> bit) & 1;
            if (got_and != want_and || got_xor != want_xor) {
                if (++mismatches <= 8) {
                    char line[96];
                    snprintf(line, sizeof line, "pixel (%d,%d) '%c': AND %d XOR %d\n", x, y,
                             pixel, got_and, got_xor);
                    *report += line;
                }
            }
        }
    return mismatches == 0;
}

#endif
