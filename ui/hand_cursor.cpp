/*
 * Makes the hand cursor at run time from two computed bit planes instead of loading a resource;
 * the caller owns the returned handle.
 */
#include <windows.h>

#include "ui/hand_cursor_planes.h"
#include "ui/page.h"

HCURSOR CreateHandCursor(HINSTANCE instance)
{
    unsigned char and_plane[HAND_CURSOR_PLANE_BYTES];
    unsigned char xor_plane[HAND_CURSOR_PLANE_BYTES];
    BuildHandCursorPlanes(and_plane, xor_plane);
    return CreateCursor(instance, HAND_CURSOR_HOT_X, HAND_CURSOR_HOT_Y, HAND_CURSOR_SIZE,
                        HAND_CURSOR_SIZE, and_plane, xor_plane);
}
