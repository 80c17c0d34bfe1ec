/* The status display as the rest of the program sees it: started and
 * stopped as a whole, fed status items, and its settings page. */
#ifndef MIRABEAM_DISPLAY_H
#define MIRABEAM_DISPLAY_H

#include <windows.h>

#include "display/status_item.h"
#include "ui/page.h"

/* DisplayPort: 0 disabled, 1..3 LPT1..LPT3 (the HD44780), 4..7 COM1..COM4
 * (a serial module). */
enum { DISPLAY_PORT_COM1 = 4, DISPLAY_PORT_COM4 = 7 };
inline int IsSerialDisplayPort(int display_port)
{
    return display_port >= DISPLAY_PORT_COM1 && display_port <= DISPLAY_PORT_COM4;
}
/* For a COM entry: the name of the remote that uses that port, else null. */
const char *DisplayComPortUser(int display_port);

/* Starts the display on the port of DisplayPort (nothing when it is 0, the
 * port cannot be reached or the remote uses it) with the geometry of
 * DisplayWidth and DisplayLines, and the 500 ms status poll. While the
 * writer of a stopped parallel display has not ended, nothing starts: a
 * timer tries again until it has (and then switches that display off). */
void DisplayStart(void);
/* Clears and switches off the display that runs, whatever DisplayPort says
 * by now, and stops the poll. A parallel display whose writer does not end
 * within LCD_WRITER_STOP_LIMIT_MS keeps its port for that writer. */
void DisplayStop(void);
/* Shows the web remote's pairing code on the bottom line of the display
 * (now and at every start while it is open); null gives the line back. */
void DisplayShowCode(const char *code);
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
    ID_DISPLAY_BAUD = 404,
    ID_DISPLAY_BAUD_LABEL = 405,
    ID_DISPLAY_OSD_POSITION = 410,
    ID_DISPLAY_OSD_SECONDS = 411,
    ID_DISPLAY_NAME = 406,
    STATION_DIGITS_ID = 152,
    DISPLAY_POLL_MS = 500,
    WINAMP_QUERY_TIMEOUT_MS = 1000
};

/* Registry value that says which panel class DVD Station uses. */
#define STATION_SETTINGS_KEY "SOFTWARE\\Sigma Designs\\REALmagic\\Station"
#define STATION_SETTINGS_VALUE "General Settings"

#endif
