/* The track's name between the status sources (user-interface thread) and
 * the display's writer thread, which shows it on the name line. Needs no
 * <windows.h>. */
#ifndef MIRABEAM_NAME_SOURCE_H
#define MIRABEAM_NAME_SOURCE_H

#include "display/marquee.h"
#include "display/text_model.h"

/* Forgets the name and the time (display start and stop). */
void NowPlayingReset(void);
/* Stores the name (cut to DISPLAY_NAME_MAX, control codes as "?"); 1 when
 * it changed. */
int NowPlayingSetName(const char *name);

/* A writer's view of the name line. */
struct NameOverlay {
    int line;           /* NameLine(...), -1: no name line            */
    unsigned serial;    /* of the name taken                          */
    int length;         /* 0: no name, the line shows the text below  */
    unsigned long since;  /* tick count when the name was taken       */
    char rom[DISPLAY_NAME_MAX];  /* in the display's characters       */
};

/* Sets the overlay up for line, with no name taken yet; marks the line to
 * be flushed as one run in model. */
void NameOverlayStart(NameOverlay *overlay, int line, LcdText *model);
/* Takes a changed name (it starts at column 0 again) and writes its frame
 * over the overlay's line of model's wanted text at tick now. Returns the
 * milliseconds until the frame changes, or -1 for never. */
long NameOverlayCompose(NameOverlay *overlay, LcdText *model, unsigned long now);

#endif
