/* Placement of the radio items of a button group; no window needed. */
#ifndef MIRABEAM_BUTTON_LAYOUT_H
#define MIRABEAM_BUTTON_LAYOUT_H

struct ItemBox {
    int x, y, width, height;
};

/* Box of item index (0..count-1) in a group of client size width x height.
 * Returns 0 when count is 0 or index is out of range. */
int ButtonGroupItemBox(int width, int height, int count, int index, ItemBox *box);

#endif
