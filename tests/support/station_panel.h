/* DVD Station's digits panel (its control 152) as the test stand-ins paint
 * it: a grey panel, digit cells on a dark blue background whose lit pixels
 * are exactly the points the program samples, and the playmode sign's two
 * sample points. Needs no <windows.h>. */
#ifndef MIRABEAM_TEST_STATION_PANEL_H
#define MIRABEAM_TEST_STATION_PANEL_H

enum { STATION_PANEL_WIDTH = 200, STATION_PANEL_HEIGHT = 24, STATION_BLANK = -1 };

/* A field of STATION_BLANK is painted as grey panel, no digits. */
struct StationPanel {
    int with_title;   /* the panel shows a title field */
    int title, chapter, hours, minutes, seconds;
    int playmode;     /* 0 none, 1 play, 2 pause, 3 both points lit (no sign) */
};

enum : unsigned long {
    STATION_GREY = 0xBFBFBF,
    STATION_DIGIT_BACKGROUND = 0x200000,
    STATION_LIT = 0xFFB77F
};

/* Colour (0x00BBGGRR) of the panel's pixel at x, y. */
unsigned long StationPanelPixel(const StationPanel &panel, int x, int y);

#endif
