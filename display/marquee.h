/* The name line of the status display: where it goes, and the marquee that
 * shows a name longer than the line. Needs no <windows.h>. */
#ifndef MIRABEAM_MARQUEE_H
#define MIRABEAM_MARQUEE_H

/* A name that does not fit stands MARQUEE_STAND_MS at its start, then moves
 * one character to the left every MARQUEE_STEP_MS, followed by
 * MARQUEE_GAP spaces and its start again, and stands again each time its
 * start is back at column 0. */
enum { MARQUEE_STAND_MS = 1500, MARQUEE_STEP_MS = 250, MARQUEE_GAP = 3 };
/* MarqueeFrame's answer for a frame that never changes. */
enum { MARQUEE_STILL = -1 };
/* The longest name kept, in characters. */
enum { DISPLAY_NAME_MAX = 255 };

/* The line that shows the name for DisplayLines index lines_index: the
 * bottom line of 4 (3), the top line of 2 (0, in place of the labels), none
 * (-1) on one line or with show_name off. */
int NameLine(int lines_index, int show_name);

/* The width characters that show name (length characters, already in the
 * display's characters) elapsed_ms after it first appeared: left-aligned
 * and padded with spaces when it fits, else the marquee. Returns the
 * milliseconds until the frame changes, or MARQUEE_STILL. */
long MarqueeFrame(const char *name, int length, int width, unsigned long elapsed_ms, char *out);

#endif
