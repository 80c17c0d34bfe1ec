/*
 * Builds the hand cursor's planes in plain memory and compares them with the picture pixel by
 * pixel.
 */
#include <gtest/gtest.h>

#include "tests/ui/hand_picture.h"
#include "ui/hand_cursor_planes.h"

TEST(HandCursorPlanes, MatchThePicture)
{
    unsigned char and_plane[HAND_CURSOR_PLANE_BYTES];
    unsigned char xor_plane[HAND_CURSOR_PLANE_BYTES];
    // Bytes left unwritten in both planes would show pixels with AND and XOR both 1, which the
    // picture never has.
    memset(and_plane, 0x5A, sizeof and_plane);
    memset(xor_plane, 0x5A, sizeof xor_plane);
    BuildHandCursorPlanes(and_plane, xor_plane);
    std::string report;
    EXPECT_TRUE(PlanesShowHand(and_plane, xor_plane, HAND_CURSOR_ROW_BYTES, &report)) << report;
    EXPECT_EQ(5, HAND_CURSOR_HOT_X);
    EXPECT_EQ(1, HAND_CURSOR_HOT_Y);
}
