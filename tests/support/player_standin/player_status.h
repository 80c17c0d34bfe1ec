/* What the player stand-in tells about its playing status, and how a test
 * sets it:
 *
 * WinAmp answers WinAmp's status queries (sent WM_USER, lParam 104 state,
 * 125 playlist position, 105 playing time in ms) from values a test posts;
 * started with MIRABEAM_WINAMP_PLAYING=1 it plays track 1 from its start
 * (the time runs on by itself). Started with MIRABEAM_WINAMP_HANG_FILE naming
 * a file, it hangs in each status query while that file exists (at most
 * 30 s): when the file holds query numbers ("125 105"), only in those.
 * DVD Station, when started with MIRABEAM_STATION_PANEL=1 in its
 * environment, shows its window (at 400, 300, above others) with the digits
 * panel, control 152, painted as support/station_panel.h describes; a test
 * posts the panel's fields. */
#ifndef MIRABEAM_TEST_PLAYER_STATUS_H
#define MIRABEAM_TEST_PLAYER_STATUS_H

#include <windows.h>

enum {
    STANDIN_SET_WINAMP_STATE = WM_APP + 1,  /* wParam state (1 playing, 3 paused), lParam position */
    STANDIN_SET_WINAMP_TIME = WM_APP + 2,   /* wParam playing time in ms */
    STANDIN_SET_PANEL = WM_APP + 3,         /* wParam field (below), lParam value */
    /* wParam ms per step, 0 = off: WinAmp's "scroll title in the taskbar",
     * the caption as it is then, followed by " *** ", rotated one
     * character to the left each step; off puts that caption back. */
    STANDIN_SET_WINAMP_SCROLL = WM_APP + 4
};

enum StationPanelField {
    PANEL_WITH_TITLE, PANEL_TITLE, PANEL_CHAPTER, PANEL_HOURS, PANEL_MINUTES, PANEL_SECONDS,
    PANEL_PLAYMODE
};

#define STATION_PANEL_ENV "MIRABEAM_STATION_PANEL"
#define WINAMP_PLAYING_ENV "MIRABEAM_WINAMP_PLAYING"
#define WINAMP_HANG_ENV "MIRABEAM_WINAMP_HANG_FILE"
enum { STATION_DIGITS_CONTROL = 152, STATION_WINDOW_X = 400, STATION_WINDOW_Y = 300 };

/* Answers the status queries and settings of persona file_name; true when
 * the message was one of them. */
bool PlayerStatusMessage(const char *file_name, HWND window, UINT message, WPARAM w, LPARAM l,
                         LRESULT *result);
/* DVD Station's digits panel, when its environment asks for it. */
void CreateStationDigits(HINSTANCE instance, HWND main);

#endif
