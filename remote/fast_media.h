/* The Packard Bell Fast Media keyboard through the Fast Media software: its
 * window goes into slot 5 of the main window, where the hook library takes
 * its key messages. */
#ifndef MIRABEAM_FAST_MEDIA_H
#define MIRABEAM_FAST_MEDIA_H

#include "remote/remote_table.h"

#define FAST_MEDIA_CLASS "PBKeyWClass"
#define FAST_MEDIA_TITLE "Fast Media"
#define FAST_MEDIA_APPBAR_CLASS "FMedia AppBar"

/* wParam of message 2054 that tells the Fast Media software that the keys
 * are released. */
#define FAST_MEDIA_RELEASE 0xFFFFFFFFu

/* Open callback: 1 if the Fast Media window was found (and is attached). */
int FastMediaAttach(RemoteHandle port_index);
/* Close callback: slot 5 back to 0. */
void FastMediaDetach(RemoteHandle port_index);

#endif
