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
    /* The second line (what plays, the playing time) into out, ended, at
     * most size bytes; 1 when there is one. Must not wait for a player. */
    int (*status_line)(char *out, int size);
};

extern OsdSlots OsdHooks;

/* The key path's observer: shows the function that ran, if any. */
void OsdKeyObserver(const KeyEvent *event, const KeyOutcome *outcome);

/* Shows text (lines separated by "\r\n") as OsdPosition says, or hides the
 * display when it is Off; the stay starts anew. */
void OsdShowText(const char *text);

/* Hides the display and destroys its window; later keys show nothing. */
void OsdStop(void);

#endif
