/* The X10 MouseRemote through the X10 software: the 40 button values of the
 * chosen mode are set to post the registered "X10_REMOTE" message, and put
 * back when the remote is closed. */
#ifndef MIRABEAM_X10_SOFTWARE_H
#define MIRABEAM_X10_SOFTWARE_H

#include <stddef.h>

#include "remote/remote_table.h"

#define X10_KEY "Software\\X10\\RFMouse"
#define X10_SETTINGS_KEY "Settings"
#define X10_WORKING_DIRECTORY "WorkingDirectory"
#define X10_PROGRAM "BUTTONS.EXE"
#define X10_TRAY_CLASS "X10TRAY"

enum { X10_REMOTE_TYPE = 3, X10_BUTTON_COUNT = 40, X10_TEXT_SIZE = 80 };

/* Open callback (port index = the mode) and close callback. */
int X10Setup(RemoteHandle mode_index);
void X10Restore(RemoteHandle mode_index);

/* The button value that makes the X10 software post message with wParam
 * button: MESSAGE"[mmmm:bbbbbbbb:00000000]". Returns 0 if it does not fit. */
int X10ButtonValue(unsigned message, int button, char *out, size_t size);

#endif
