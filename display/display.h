/* The status display as the rest of the program sees it: started and
 * stopped as a whole, fed status items, and its settings page. */
#ifndef MIRABEAM_DISPLAY_H
#define MIRABEAM_DISPLAY_H

#include <windows.h>

#include "display/status_item.h"
#include "ui/page.h"

/* Starts the LCD on the port of DisplayPort (nothing when it is 0 or the
 * port cannot be reached) with the geometry of DisplayWidth and DisplayLines,
 * and the 500 ms status poll. */
void DisplayStart(void);
/* Switches the display off (while DisplayPort is not 0) and stops the poll. */
void DisplayStop(void);
/* Callback of the poll timer: reads DVD Station's panel or asks WinAmp. */
void CALLBACK PollPlayerStatus(HWND window, UINT message, UINT_PTR id, DWORD time);
void ReadStationPanel(void);
HWND FindStationDigits(void);
void PollWinAmp(void);

/* The Display tab. */
extern PageTable DisplayPage;
LRESULT CALLBACK DisplayPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

enum {
    ID_DISPLAY_PORT = 401,
    ID_DISPLAY_WIDTH = 402,
    ID_DISPLAY_LINES = 403,
    STATION_DIGITS_ID = 152,
    DISPLAY_POLL_MS = 500,
    WINAMP_QUERY_TIMEOUT_MS = 1000
};

/* Registry value that says which panel class DVD Station uses. */
#define STATION_SETTINGS_KEY "SOFTWARE\\Sigma Designs\\REALmagic\\Station"
#define STATION_SETTINGS_VALUE "General Settings"

#endif
