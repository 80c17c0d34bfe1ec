#include <gtest/gtest.h>

#include "tests/ui/hand_picture.h"
#include "tests/ui/toolkit_env.h"

/* The cursor the system made from our planes: a 32 x 64 mask bitmap with the
 * AND plane on top of the XOR plane, and no colour bitmap. */
TEST(HandCursor, SystemCursorShowsTheHand)
{
    HCURSOR cursor = CreateHandCursor(GetModuleHandleA(0));
    ASSERT_NE(nullptr, cursor);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(5u, info.xHotspot);
    EXPECT_EQ(1u, info.yHotspot);
    EXPECT_EQ(nullptr, info.hbmColor);
    BITMAP mask = {};
    ASSERT_EQ((int)sizeof mask, GetObjectA(info.hbmMask, sizeof mask, &mask));
    EXPECT_EQ(32, mask.bmWidth);
    ASSERT_EQ(64, mask.bmHeight);
    EXPECT_EQ(1, mask.bmBitsPixel);
    ASSERT_EQ(4, mask.bmWidthBytes);
    unsigned char bits[4 * 64];
    ASSERT_EQ((LONG)sizeof bits, GetBitmapBits(info.hbmMask, sizeof bits, bits));
    std::string report;
    EXPECT_TRUE(PlanesShowHand(bits, bits + 4 * 32, 4, &report)) << report;
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DestroyCursor(cursor);
}
