/* Reaching decoder drivers and the Creative driver folders. */
#ifndef MIRABEAM_DEVICE_ACCESS_H
#define MIRABEAM_DEVICE_ACCESS_H

#include <windows.h>

#include "core/file_access.h"

/* The Creative Dxr2 driver opened by the Dxr2 open; INVALID_HANDLE_VALUE
 * while none is open. */
extern HANDLE CreativeDriverHandle;

/* Folder in "Home" of HKLM\SOFTWARE\Creative Tech\PC-DVD\<driver_set>\Drivers
 * joined with file_name, or null. driver_set is "Encore" or "Encore2". The
 * result lives in the settings store's shared buffer (copy it before the
 * next registry read). */
char *CreativeDriverPath(const char *driver_set, const char *file_name);

#endif
