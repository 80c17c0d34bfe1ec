/* What the status display needs from the subsystems above it. Start-up
 * (ConnectSubsystems in app/) fills the record in. Needs no <windows.h>. */
#ifndef MIRABEAM_DISPLAY_SLOTS_H
#define MIRABEAM_DISPLAY_SLOTS_H

struct DisplaySlots {
    /* The name of the selected remote when it uses COM<com> (1..4), else
     * null. A null slot counts every port as free. */
    const char *(*com_port_user)(int com);
};

extern DisplaySlots DisplayHooks;

#endif
