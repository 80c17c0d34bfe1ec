/* The Dxr3's TV mode, a setting of the Creative player: worked through the
 * player's own Configuration dialog while it runs, else through the value
 * the player loads at start. */
#ifndef MIRABEAM_DXR3_TV_MODE_H
#define MIRABEAM_DXR3_TV_MODE_H

#include <windows.h>

/* Under HKEY_CURRENT_USER: "TVFormat" (REG_DWORD) = option + 1, 2 and 3
 * exchanged. */
#define DXR3_PLAYER_KEY "Software\\Creative Tech\\PC-DVD\\DVDScr"
#define DXR3_TV_FORMAT_VALUE "TVFormat"

/* The player's dialog. */
#define DXR3_DIALOG_TITLE "Configuration"
#define DXR3_VIDEO_PAGE_TITLE "Video"
enum {
    DXR3_READ_MODE = 0,
    DXR3_MODE_COUNT = 4,             /* Multi System, NTSC 60, PAL 50, PAL 60 */
    DXR3_DIALOG_TABS = 12320,
    DXR3_VIDEO_TAB = 1,
    DXR3_MODE_COMBO = 3120,
    DXR3_DIALOG_TRIES = 50,          /* 20 ms apart */
    ENCORE_V3_CONFIGURATION_COMMAND = 1229,
    PLAY_CENTER_CONFIGURATION_COMMAND = 1044
};

/* mode 0: the current option + 1, or 0 when it cannot be learned.
 * mode option + 1: sets that option; 1 on success, 0 on failure. */
int Dxr3TvMode(int mode);

/* The Dxr3 row's set_frame_rate. */
int SetDxr3FrameRate(int option);

/* A top-level window of that class (null: any) and title, looked for again
 * every 20 ms up to tries more times; with process not 0 only a window of
 * that process counts. */
HWND FindWindowRetry(const char *window_class, const char *title, int tries, DWORD process);

#endif
