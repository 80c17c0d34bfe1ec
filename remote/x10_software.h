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

/* The X10 software's originals while ours replace them are kept in a file
 * beside the INI file, named as it is with the extension
 * X10_ORIGINALS_EXTENSION; its heading is X10_ORIGINALS_SECTION, which is
 * also the INI section where older versions kept them. Values longer than
 * X10_KEPT_VALUE_MAX bytes are not replaced. */
#define X10_ORIGINALS_SECTION "X10 Originals"
#define X10_ORIGINALS_EXTENSION "X10"
#define X10_ORIGINALS_MODE "Mode"
enum { X10_KEPT_VALUE_MAX = 8192 };

/* Open callback (port index = the mode) and close callback. */
int X10Setup(RemoteHandle mode_index);
void X10Restore(RemoteHandle mode_index);

/* Puts back the originals that are still kept (the program ended while
 * the remote was open), each only while it still holds our value, and
 * forgets them; kept in the file, or in the INI file by older versions.
 * Nothing while a set-up of this run holds them. */
void X10PutBackLeftovers(void);

/* 1 while originals are kept that could not be put back yet (their mode
 * key could not be opened, or a value could not be written): "uninstall"
 * then says so by its exit code. */
int X10LeftoversRemain(void);

/* The button value that makes the X10 software post message with wParam
 * button: MESSAGE"[mmmm:bbbbbbbb:00000000]". Returns 0 if it does not fit. */
int X10ButtonValue(unsigned message, int button, char *out, size_t size);

#endif
