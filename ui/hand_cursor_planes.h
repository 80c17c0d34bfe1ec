/* The AND and XOR planes of the 32 x 32 monochrome hand cursor; no window needed. */
#ifndef MIRABEAM_HAND_CURSOR_PLANES_H
#define MIRABEAM_HAND_CURSOR_PLANES_H

enum {
    HAND_CURSOR_SIZE = 32,
    HAND_CURSOR_ROW_BYTES = HAND_CURSOR_SIZE / 8,
    HAND_CURSOR_PLANE_BYTES = HAND_CURSOR_ROW_BYTES * HAND_CURSOR_SIZE,
    HAND_CURSOR_HOT_X = 5,
    HAND_CURSOR_HOT_Y = 1
};

/* Fills both planes (HAND_CURSOR_PLANE_BYTES each): the picture in the
 * top-left 16 x 18 pixels, every other pixel transparent (AND 1, XOR 0). */
void BuildHandCursorPlanes(unsigned char *and_plane, unsigned char *xor_plane);

#endif
