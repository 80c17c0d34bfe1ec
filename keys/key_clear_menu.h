/* Taking a key away on the Remote page: a row's context menu clears its
 * keyboard key or its remote key, and Delete on the selected row clears its
 * only key (or offers the same menu when it has both). The INI file changes
 * at once. */
#ifndef MIRABEAM_KEY_CLEAR_MENU_H
#define MIRABEAM_KEY_CLEAR_MENU_H

#include <windows.h>

/* Menu commands; also what TrackPopupMenu returns. */
enum { ID_CLEAR_KEYBOARD_KEY = 1, ID_CLEAR_REMOTE_KEY = 2 };

/* For the Remote page's procedure: WM_CONTEXTMENU from the key list and its
 * LVN_KEYDOWN notification. 1 when the message was this file's. */
int KeyClearMessage(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

#endif
