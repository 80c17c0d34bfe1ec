/* The Video tab of the Mpact2 decoder: Entertainment Center's full-screen
 * width and the Mpact 2 Mediaware's colour depth, straight from and to the
 * registry. */
#ifndef MIRABEAM_CENTER_VIDEO_PAGE_H
#define MIRABEAM_CENTER_VIDEO_PAGE_H

#include <windows.h>

#include "ui/page.h"

/* Under HKEY_CURRENT_USER: "NO720" (REG_DWORD), 1 keeps the resolution. */
#define CENTER_SPECIAL_KEY "Software\\Software Dynamics\\ECENTER\\Special"
#define CENTER_NO720_VALUE "NO720"
/* Under HKEY_LOCAL_MACHINE: present = every display mode. */
#define CENTER_ALL_MODES_KEY "Software\\Chromatic Research\\Mpact 2 Mediaware\\PlayAllModes"

enum { ID_CENTER_FULL_SCREEN = 10, ID_CENTER_COLOR_DEPTH = 20 };

extern PageTable CenterVideoPage;
LRESULT CALLBACK CenterVideoPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

#endif
