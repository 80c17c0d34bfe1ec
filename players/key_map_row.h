/* One row of a player's key map: the key of one function per key source.
 * Needs no <windows.h>. */
#ifndef MIRABEAM_KEY_MAP_ROW_H
#define MIRABEAM_KEY_MAP_ROW_H

/* KeySource: 0 keyboard, t + 1 remote type t. */
enum { KEY_SOURCE_KEYBOARD = 0, KEY_SOURCE_COUNT = 14 };

/* A key code per KeySource, -1 = no key. */
typedef int KeyMapRow[KEY_SOURCE_COUNT];

#endif
