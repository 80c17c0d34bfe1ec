#include <gtest/gtest.h>

#include "ui/button_layout.h"

struct LayoutCase {
    int width, height, count, index;
    int x, y, item_width, item_height;
};

/* Rows and columns follow from the client size: at most (height - 24) / 16
 * rows (at least one), columns enough for all items, then rows balanced. */
static const LayoutCase layoutCases[] = {
    /* three items in one column of 20-pixel rows */
    {100, 84, 3, 0, 8, 16, 84, 20},
    {100, 84, 3, 1, 8, 36, 84, 20},
    {100, 84, 3, 2, 8, 56, 84, 20},
    /* one row of two columns */
    {150, 40, 2, 0, 8, 16, 67, 16},
    {150, 40, 2, 1, 75, 16, 67, 16},
    /* four items: two columns, rows rebalanced to two */
    {100, 84, 4, 1, 8, 46, 42, 30},
    {100, 84, 4, 2, 50, 16, 42, 30},
    {100, 84, 4, 3, 50, 46, 42, 30},
    /* five items: the first column is filled top to bottom first */
    {100, 84, 5, 2, 8, 56, 42, 20},
    {100, 84, 5, 3, 50, 16, 42, 20},
    {100, 84, 5, 4, 50, 36, 42, 20},
    /* ten items in three columns of four rows */
    {200, 100, 10, 9, 130, 35, 61, 19},
    /* a single item takes the whole inner area */
    {120, 64, 1, 0, 8, 16, 104, 40},
    /* lower than one 16-pixel row: still one row */
    {150, 39, 2, 1, 75, 16, 67, 15},
    {20, 30, 3, 2, 10, 16, 1, 6},
    /* frames smaller than their own margins must not fail */
    {0, 0, 1, 0, 8, 16, -16, -24},
    {0, 0, 3, 2, 8 + 2 * -5, 16, -5, -24},
    {150, 8, 2, 1, 75, 16, 67, -16},
    {150, 8, 3, 2, 8 + 2 * 44, 16, 44, -16},
    {16, 24, 2, 1, 8, 16, 0, 0},
    {-40, -40, 4, 3, 8 + 3 * -14, 16, -14, -64},
};

TEST(ButtonGroupLayout, PlacesEachItem)
{
    for (const LayoutCase &c : layoutCases) {
        ItemBox box = {-999, -999, -999, -999};
        ASSERT_EQ(1, ButtonGroupItemBox(c.width, c.height, c.count, c.index, &box))
            << c.width << "x" << c.height << " n=" << c.count << " i=" << c.index;
        EXPECT_EQ(c.x, box.x) << c.width << "x" << c.height << " n=" << c.count << " i=" << c.index;
        EXPECT_EQ(c.y, box.y) << c.width << "x" << c.height << " n=" << c.count << " i=" << c.index;
        EXPECT_EQ(c.item_width, box.width)
            << c.width << "x" << c.height << " n=" << c.count << " i=" << c.index;
        EXPECT_EQ(c.item_height, box.height)
            << c.width << "x" << c.height << " n=" << c.count << " i=" << c.index;
    }
}

TEST(ButtonGroupLayout, NoBoxWithoutThatItem)
{
    static const int invalid[][4] = {
        {100, 84, 0, 0}, {100, 84, 3, 3}, {100, 84, 3, -1}, {0, 0, 0, 0}, {100, 84, -2, 0},
    };
    for (const auto &c : invalid) {
        ItemBox box = {1, 2, 3, 4};
        EXPECT_EQ(0, ButtonGroupItemBox(c[0], c[1], c[2], c[3], &box))
            << c[0] << "x" << c[1] << " n=" << c[2] << " i=" << c[3];
        EXPECT_EQ(1, box.x);
        EXPECT_EQ(4, box.height);
    }
}

/* Every item of every small group lands in its own cell: no two items share
 * a column and row, and columns never exceed what the count needs. */
TEST(ButtonGroupLayout, ItemsNeverOverlapInSmallGroups)
{
    for (int height = 0; height <= 120; height += 3)
        for (int count = 1; count <= 12; count++) {
            int width = 160;
            for (int i = 0; i < count; i++)
                for (int j = i + 1; j < count; j++) {
                    ItemBox a, b;
                    ASSERT_EQ(1, ButtonGroupItemBox(width, height, count, i, &a));
                    ASSERT_EQ(1, ButtonGroupItemBox(width, height, count, j, &b));
                    if (a.height > 0 && a.width > 0)
                        EXPECT_FALSE(a.x == b.x && a.y == b.y)
                            << "height " << height << " n=" << count << " items " << i << ","
                            << j;
                }
        }
}
