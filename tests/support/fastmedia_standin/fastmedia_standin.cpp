/* Packard Bell Fast Media software stand-in.
 *
 * Usage: fastmedia_standin.exe [log file] [/appbar]
 *
 * What it simulates: the Fast Media software's key window, a top-level
 * window of class "PBKeyWClass" titled "Fast Media" (with /appbar instead
 * the application bar of class "FMedia AppBar"). When a Fast Media key is
 * pressed the real software posts its own window message 2054 with the key
 * code in the low 16 bits of wParam; here the test presses key k by posting
 * the window WM_APP + 1 with wParam k, and the stand-in posts itself 2054
 * with wParam k. It logs every message its window receives (after any hook
 * has changed it), so the log shows the wParam the software would act on.
 * A stand-in left behind ends itself after ten minutes. */
#include <windows.h>
#include <string.h>

#include "support/msglog.h"

namespace {

const UINT FAST_MEDIA_KEY = 2054;
const UINT PRESS_KEY = WM_APP + 1;
const UINT LEFT_BEHIND_MS = 10 * 60 * 1000;

char logPath[MAX_PATH];

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    AppendMessageLog(logPath, "main", message, (unsigned long)w, (unsigned long)l);
    switch (message) {
    case PRESS_KEY:
        PostMessageA(window, FAST_MEDIA_KEY, w, 0);
        return 0;
    case FAST_MEDIA_KEY:
        return 0;
    }
    return StandinDefaultProc(window, message, w, l);
}

/* Arguments: the log file (quotes allowed) and the /appbar switch. */
bool ReadArguments(const char *cmd)
{
    bool appbar = false;
    if (*cmd == '"') {
        for (++cmd; *cmd && *cmd != '"'; ++cmd) {
        }
        if (*cmd)
            ++cmd;
    } else {
        while (*cmd && *cmd != ' ')
            ++cmd;
    }
    for (;;) {
        while (*cmd == ' ' || *cmd == '\t')
            ++cmd;
        if (!*cmd)
            break;
        bool quoted = *cmd == '"';
        if (quoted)
            ++cmd;
        const char *start = cmd;
        while (*cmd && (quoted ? *cmd != '"' : *cmd != ' '))
            ++cmd;
        size_t n = (size_t)(cmd - start);
        if (quoted && *cmd)
            ++cmd;
        if (n == 7 && strncmp(start, "/appbar", 7) == 0)
            appbar = true;
        else if (n < sizeof logPath) {
            memcpy(logPath, start, n);
            logPath[n] = 0;
        }
    }
    return appbar;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    bool appbar = ReadArguments(GetCommandLineA());
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = appbar ? "FMedia AppBar" : "PBKeyWClass";
    if (!RegisterClassA(&wc))
        return 3;
    HWND window = CreateWindowA(wc.lpszClassName, appbar ? "Fast Media AppBar" : "Fast Media",
                                WS_OVERLAPPEDWINDOW, 0, 0, 200, 80, 0, 0, instance, 0);
    if (!window)
        return 3;
    SetTimer(window, STANDIN_TIMER_LEFT_BEHIND, LEFT_BEHIND_MS, 0);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0) > 0)
        StandinDispatch(&msg);
    return 0;
}
