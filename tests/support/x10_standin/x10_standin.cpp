/* X10 MouseRemote software stand-in, also copied as BUTTONS.EXE.
 *
 * Usage: x10_standin.exe [log file]
 *
 * What it simulates: the X10 software's tray program, a top-level window of
 * class "X10TRAY", and its button settings under HKEY_CURRENT_USER
 * "Software\X10\RFMouse\<mode>" with one text value "0".."39" per button of
 * each mode ("PC", "WEB", "PHONE", "DVD", "CD"). The test presses button b
 * in mode m by posting the window WM_APP + 1 with wParam b and lParam m. As
 * the real software does for a button set to post a window message, the
 * stand-in reads that button's value and, when it has the form
 * MESSAGE"[mmmm:wwwwwwww:llllllll]" (hexadecimal message, wParam and
 * lParam), posts message m with that wParam and lParam, here to its own
 * window. Any other value (a setting of the software's own) does nothing.
 * Every message the window receives is logged; a press is logged as
 * window "press", message = button, wParam = 1 if a message was posted,
 * lParam = the message number posted. A stand-in left behind ends itself
 * after ten minutes. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "support/msglog.h"

namespace {

const UINT PRESS_BUTTON = WM_APP + 1;
const UINT LEFT_BEHIND_MS = 10 * 60 * 1000;
const char *const kModes[] = {"PC", "WEB", "PHONE", "DVD", "CD"};

char logPath[MAX_PATH];

bool ReadButton(int button, int mode, char *text, DWORD size)
{
    if (mode < 0 || mode >= 5)
        return false;
    char key[64];
    snprintf(key, sizeof key, "Software\\X10\\RFMouse\\%s", kModes[mode]);
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    char name[8];
    snprintf(name, sizeof name, "%d", button);
    DWORD type = 0, length = size - 1;
    bool read = RegQueryValueExA(handle, name, 0, &type, (BYTE *)text, &length) == ERROR_SUCCESS &&
                type == REG_SZ;
    RegCloseKey(handle);
    if (read)
        text[length < size ? length : size - 1] = 0;
    return read;
}

void Press(HWND window, int button, int mode)
{
    char text[256];
    unsigned message = 0, w = 0, l = 0;
    char tail = 0;
    bool posted = false;
    if (ReadButton(button, mode, text, sizeof text) &&
        sscanf(text, "MESSAGE\"[%x:%x:%x]%c", &message, &w, &l, &tail) == 4 && tail == '"') {
        posted = PostMessageA(window, message, w, l) != 0;
    }
    AppendMessageLogAs(logPath, "press", (unsigned)button, posted ? 1 : 0, posted ? message : 0, "-");
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    AppendMessageLog(logPath, "main", message, (unsigned long)w, (unsigned long)l);
    switch (message) {
    case PRESS_BUTTON:
        Press(window, (int)w, (int)l);
        return 0;
    }
    return StandinDefaultProc(window, message, w, l);
}


}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    StandinLogPath(GetCommandLineA(), 0, logPath, sizeof logPath);
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "X10TRAY";
    if (!RegisterClassA(&wc))
        return 3;
    HWND window = CreateWindowA("X10TRAY", "X10 stand-in", WS_OVERLAPPED, 0, 0, 100, 50, 0, 0,
                                instance, 0);
    if (!window)
        return 3;
    SetTimer(window, STANDIN_TIMER_LEFT_BEHIND, LEFT_BEHIND_MS, 0);
    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0) > 0)
        StandinDispatch(&msg);
    return 0;
}
