/* What the remotes need from the subsystems above them. Start-up
 * (ConnectSubsystems in core) fills the record in. Needs no <windows.h>. */
#ifndef MIRABEAM_REMOTE_SLOTS_H
#define MIRABEAM_REMOTE_SLOTS_H

#include "core/key_event.h"

struct RemoteSlots {
    /* Keys of remotes read on the user-interface thread (the joystick):
     * the key path. Null drops the key. */
    void (*key_sink)(const KeyEvent *event);
    /* 1 when some player's key map holds code in column source. Null counts
     * every code as in use, so that nothing learned is forgotten. */
    int (*code_in_use)(int source, int code);
    /* A remote that failed to open fell back to port 0: the Remote page, if
     * it is shown, selects that port. */
    void (*show_port)(int port);
    /* The COM port number (1..4) that the status display uses, 0 for none.
     * Null: none. */
    int (*display_com_port)(void);
};

extern RemoteSlots RemoteHooks;

#endif
