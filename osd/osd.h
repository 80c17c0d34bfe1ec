/* The on-screen display: the name of the function a key ran, large, over
 * whatever the screen shows, for a moment; it never takes the focus. */
#ifndef MIRABEAM_OSD_H
#define MIRABEAM_OSD_H

#include "core/key_event.h"

/* Class of the display's one window. */
#define OSD_WINDOW_CLASS "MirabeamOsd"

/* What the display needs from the subsystems above it; filled in by the
 * composition root. A null slot gives nothing. */
struct OsdSlots {
    /* What is playing and the playing time ("hh:mm:ss"), each ended and cut
     * to its buffer, "" for none; 1 when there is either. Must not wait for
     * a player. */
    int (*now_playing)(char *name, int name_size, char *time, int time_size);
    /* 1: the display is about to show what is playing, so it must be read;
     * 0: the display is hidden and reads it no more. */
    void (*want_status)(int on);
};

extern OsdSlots OsdHooks;

/* The key path's observer: shows the function that ran, if any. */
void OsdKeyObserver(const KeyEvent *event, const KeyOutcome *outcome);

/* Shows text (lines separated by "\r\n") as OsdPosition says, or hides the
 * display when it is Off; the stay starts anew. A line too wide for the
 * screen is cut at its end with "..."; the window text is what is shown. */
void OsdShowText(const char *text);

/* Shows text as OsdShowText does, but keeps it until OsdHoldText(0): a key
 * shown meanwhile stays its time, then the held text comes back. */
void OsdHoldText(const char *text);

/* Hides the display and destroys its window; later keys show nothing. */
void OsdStop(void);

#endif
