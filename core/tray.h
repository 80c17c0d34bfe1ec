/* The program's icon in the notification area. */
#ifndef MIRABEAM_TRAY_H
#define MIRABEAM_TRAY_H

#include <windows.h>

void AddTrayIcon(HWND window, UINT id, const char *tip, HICON icon);
void RemoveTrayIcon(HWND window, UINT id);
/* A new tip (cut to 63 characters). */
void SetTrayTip(HWND window, UINT id, const char *tip);

#endif
