#include <windows.h>
#include <shellapi.h>
#include <string.h>

#include "core/contract.h"
#include "core/tray.h"

void AddTrayIcon(HWND window, UINT id, const char *tip, HICON icon)
{
    NOTIFYICONDATAA data;
    memset(&data, 0, sizeof data);
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = MSG_TRAY_NOTIFY;
    data.hIcon = icon;
    // Copies at most 63 characters and the closing zero; longer tips are cut.
    if (tip)
        lstrcpynA(data.szTip, tip, 64);
    Shell_NotifyIconA(NIM_ADD, &data);
}

void RemoveTrayIcon(HWND window, UINT id)
{
    NOTIFYICONDATAA data;
    memset(&data, 0, sizeof data);
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = id;
    Shell_NotifyIconA(NIM_DELETE, &data);
}

void SetTrayTip(HWND window, UINT id, const char *tip)
{
    NOTIFYICONDATAA data;
    memset(&data, 0, sizeof data);
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = id;
    data.uFlags = NIF_TIP;
    lstrcpynA(data.szTip, tip, 64);
    Shell_NotifyIconA(NIM_MODIFY, &data);
}
