/* The main window "Tabs": selectors, tab sheet, tray icon, private messages. */
#ifndef MIRABEAM_MAIN_WINDOW_H
#define MIRABEAM_MAIN_WINDOW_H

#include <windows.h>

#include "ui/page.h"

enum {
    ID_DECODER_COMBO = 11,
    ID_PLAYER_COMBO  = 12,
    ID_TABSHEET      = 10,
    TAB_PROGRAM = 0, TAB_REMOTE = 1, TAB_DISPLAY = 2, TAB_VIDEO = 3, TAB_ABOUT = 4,
    CMD_PROPERTIES = 110, CMD_ENABLE_KEYBOARD = 111, CMD_EXIT = 112,
    TIMER_VIDEO_REFRESH = 0, TIMER_FAST_MEDIA = 1,
    TRAY_ICON_ID = 86,
    MAIN_WIDTH = 311, MAIN_HEIGHT = 388
};

extern PageTable MainPage;
extern TabEntry TabList[];
extern int hiddenInTray;
extern int videoRefreshCountdown;
extern int fastMediaCountdown;

LRESULT CALLBACK MainPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

#endif
