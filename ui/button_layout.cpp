#include "ui/button_layout.h"

/* The frame leaves 8 pixels left and right, 16 at the top and 8 at the
 * bottom; items fill a column top to bottom, then the next column, with
 * rows at least 16 pixels high where they fit. */
int ButtonGroupItemBox(int width, int height, int count, int index, ItemBox *box)
{
    if (count <= 0 || index < 0 || index >= count)
        return 0;
    int inner_height = height - 24;
    int inner_width = width - 16;
    int rows_max = inner_height / 16;
    if (rows_max < 1)  /* also for frames lower than their margins */
        rows_max = 1;
    int columns = (count + rows_max - 1) / rows_max;
    int rows = (count + columns - 1) / columns;
    int item_height = inner_height / rows;
    int item_width = inner_width / columns;
    box->x = 8 + (index / rows) * item_width;
    box->y = 16 + (index % rows) * item_height;
    box->width = item_width;
    box->height = item_height;
    return 1;
}
