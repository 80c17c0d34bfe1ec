/* The on-screen display's window-free rules: what it says, where it stands
 * and how long it stays. Needs no <windows.h>. */
#ifndef MIRABEAM_OSD_TEXT_H
#define MIRABEAM_OSD_TEXT_H

#include "core/key_event.h"

/* OsdPosition: the row of the Display page's list. */
enum OsdPositionKind { OSD_OFF = 0, OSD_BOTTOM = 1, OSD_TOP = 2, OSD_CENTRE = 3 };

/* OsdSeconds is kept in tenths of a second: 10 .. 100, 25 by default. */
enum { OSD_TENTHS_MIN = 10, OSD_TENTHS_MAX = 100, OSD_TENTHS_DEFAULT = 25, OSD_TEXT_SIZE = 256 };

/* The setting as a position: a value outside the list counts as Bottom. */
int OsdPositionOf(int setting);

/* How long the display stays after the last key, in ms; a setting outside
 * 1 .. 10 s is taken as the nearer end. */
unsigned OsdStayMs(int tenths);

/* The Display page's list of times: 1, 1.5, .. 10 s. A row from a setting
 * (the nearest time on the list) and the setting of a row. */
enum { OSD_SECONDS_ROWS = 19 };
int OsdSecondsRow(int tenths);
int OsdTenthsOfRow(int row);

/* 0 while the display is due to stay at now (last key at last_key), else 1.
 * Millisecond ticks wrap; the difference counts. */
int OsdHideDue(unsigned last_key, unsigned now, unsigned stay_ms);

/* What a general function did, as the second half of "name: detail", or
 * null where its name says it all. general: the row of GeneralFunction,
 * ire75: the IRE75 setting after the function ran, player: the selected
 * player's name. */
enum { OSD_GENERAL_START = 0, OSD_GENERAL_STOP = 1, OSD_GENERAL_TOGGLE_IRE = 4 };
const char *OsdGeneralDetail(int general, int ire75, const char *player);

/* The second line for a function that ran and did nothing, into out
 * (always ended, cut to size): "<player> is not running", "No player
 * selected", ... result: a FunctionResult (core/key_event.h), player: the
 * selected player's name. Returns the length written, 0 for FUNCTION_DONE. */
int OsdResultLine(char *out, int size, int result, const char *player);

/* Width in pixels of text[0 .. length) in the display's font. */
typedef int (*OsdMeasure)(void *context, const char *text, int length);

/* Pixels across that the display's text may take on a screen width_px
 * wide: the window's margins come off. */
int OsdTextRoom(int screen_width, int font_height);

/* "name  time" into out (always ended, cut to size) so that it measures at
 * most room pixels: the name is cut at its end with "...", the time stays
 * whole; a name that has no room at all leaves the time alone. Either part
 * may be empty or null; with no time, a plain line is cut the same way.
 * Returns the length written. */
int OsdFitLine(char *out, int size, const char *name, const char *time, int room,
               OsdMeasure measure, void *context);

/* "name[: detail][\r\nstatus]" into out (always ended, cut to size). Control
 * characters of the three parts are shown as spaces, so that the text keeps
 * its lines. Returns the length written. */
int ComposeOsdText(char *out, int size, const char *name, const char *detail,
                   const char *status);

/* Character height of the display's font for a screen height. */
int OsdFontHeight(int screen_height);

struct OsdRect {
    int x, y, width, height;
};

/* The window for a text of text_width x text_height pixels (the font's
 * height given) on a screen of screen_width x screen_height: centred
 * across, a margin around the text, never wider or taller than the screen,
 * near the bottom, near the top or in the middle. */
OsdRect OsdPlace(int position, int screen_width, int screen_height, int text_width,
                 int text_height, int font_height);

#endif
