/* What the Video pages need from the settings window above them. Start-up
 * (ConnectSubsystems in core) fills the record in; a null slot does nothing. */
#ifndef MIRABEAM_VIDEO_SLOTS_H
#define MIRABEAM_VIDEO_SLOTS_H

#include <windows.h>

#include "ui/page.h"

struct VideoSlots {
    /* The Video tab shows table from now on (at once when it is shown). */
    void (*install_page)(PageTable *table);
    /* The Video page window while the Video tab is shown, else null. */
    HWND (*shown_page)(void);
};

extern VideoSlots VideoHooks;

#endif
