#include <windows.h>

#include "core/app.h"
#include "decoders/center_video_page.h"

static const char *fullScreenItems[] = {" Switch to 720 pixels width", " Keep current resolution", 0};
static const char *colorDepthItems[] = {" Only 16 bits", " All modes (incl. 24 bits)", 0};

static ControlEntry centerRows[] = {
    {"BUTTONGROUP", ID_CENTER_FULL_SCREEN, 70, 26, 160, 72, "&Full Screen", WS_VISIBLE,
     fullScreenItems},
    {"BUTTONGROUP", ID_CENTER_COLOR_DEPTH, 70, 126, 160, 72, "&Color Depth", WS_VISIBLE,
     colorDepthItems},
};

PageTable CenterVideoPage = {sizeof centerRows / sizeof centerRows[0], CenterVideoPageProc,
                             centerRows};

static void ShowRegistryState(HWND page)
{
    // Stays 0, which selects the first button, when the key or value is missing or the data is not
    // four bytes long.
    DWORD no720 = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CENTER_SPECIAL_KEY, 0, KEY_ALL_ACCESS, &key) ==
        ERROR_SUCCESS) {
        DWORD value = 0, size = sizeof value;
        if (RegQueryValueExA(key, CENTER_NO720_VALUE, 0, 0, (BYTE *)&value, &size) ==
                ERROR_SUCCESS &&
            size == sizeof value)
            no720 = value;
        RegCloseKey(key);
    }
    SendDlgItemMessageA(page, ID_CENTER_FULL_SCREEN, MSG_SET_SELECTION, no720, 0);

    // The key's presence alone decides; no value in it is read.
    int all_modes = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY, 0, KEY_ALL_ACCESS, &key) ==
        ERROR_SUCCESS) {
        all_modes = 1;
        RegCloseKey(key);
    }
    SendDlgItemMessageA(page, ID_CENTER_COLOR_DEPTH, MSG_SET_SELECTION, all_modes, 0);
}

static int WriteFullScreen(DWORD value)
{
    // The key is opened, not created, so this returns 0 when the key does not exist.
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CENTER_SPECIAL_KEY, 0, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        return 0;
    int ok = RegSetValueExA(key, CENTER_NO720_VALUE, 0, REG_DWORD, (const BYTE *)&value,
                            sizeof value) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

static int WriteColorDepth(DWORD all_modes)
{
    // Choice 0 deletes the key; choice 1 creates it or opens the existing one and closes the
    // handle at once, as the key needs no content.
    if (!all_modes)
        return RegDeleteKeyA(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY) == ERROR_SUCCESS;
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY, 0, (char *)"", 0, KEY_ALL_ACCESS,
                        0, &key, 0) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(key);
    return 1;
}

static void OnChoice(HWND page, int id)
{
    HWND group = GetDlgItem(page, id);
    DWORD v = (DWORD)SendMessageA(group, MSG_GET_SELECTION, 0, 0);
    if (id == ID_CENTER_FULL_SCREEN) {
        if (!WriteFullScreen(v)) {
            ErrorBox("Unable to change Full Screen mode.");
            // With two buttons, v ^ 1 is the other one: a failed change to 1 selects 0.
            SendMessageA(group, MSG_SET_SELECTION, v ^ 1, 0);
        }
    } else if (id == ID_CENTER_COLOR_DEPTH) {
        if (!WriteColorDepth(v)) {
            ErrorBox("Unable to change Color Depth mode.");
            SendMessageA(group, MSG_SET_SELECTION, v ^ 1, 0);
        }
    }
}

LRESULT CALLBACK CenterVideoPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
    case MSG_REFRESH:
        ShowRegistryState(window);
        return 0;
    case WM_COMMAND:
        OnChoice(window, LOWORD(wparam));
        return 0;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
