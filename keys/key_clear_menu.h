/* Taking a key away on the Remote page: a row's context menu clears its
 * keyboard key or its remote key or sets whether the function repeats while
 * its key is held; for the selected player and remote type it clears every
 * key or puts back the ready-made ones (each after asking). Delete on the
 * selected row clears its
 * only key (or offers the same menu when it has both). The INI file changes
 * at once. */
#ifndef MIRABEAM_KEY_CLEAR_MENU_H
#define MIRABEAM_KEY_CLEAR_MENU_H

#include <windows.h>

/* Menu commands; also what TrackPopupMenu returns. "Repeat While Held"
 * (checked for a function that runs again while its key is held) turns the
 * function's repeat kind over and stores it at once. */
enum { ID_CLEAR_KEYBOARD_KEY = 1, ID_CLEAR_REMOTE_KEY = 2, ID_REPEAT_WHILE_HELD = 3,
       ID_CLEAR_ALL_REMOTE_KEYS = 4, ID_DEFAULT_REMOTE_KEYS = 5 };

/* Called with the page after a key was cleared. */
typedef void (*KeysChangedProc)(HWND page);

/* For the Remote page's procedure: WM_CONTEXTMENU from the key list (list)
 * and its LVN_KEYDOWN notification. 1 when the message was this file's. */
int KeyClearMessage(HWND page, HWND list, KeysChangedProc changed, UINT message, WPARAM wparam,
                    LPARAM lparam);

#endif
