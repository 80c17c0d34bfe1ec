/* Receiver for the hook tests: a program of its own, so that the hook
 * library runs in another process. Three hidden top-level windows:
 *
 *   tag "target"      class "MirabeamHookReceiver", title "Hook receiver"
 *   tag "other"       class "MirabeamHookReceiver", title "Hook receiver 2"
 *   tag "playcenter"  class "MirabeamHookReceiver", title "Creative PlayCenter"
 *
 * Usage: hook_receiver.exe <log file>
 * Every queued message is peeked (PM_NOREMOVE) before it is taken from the
 * queue, and each taken message is logged with AppendMessageLog as the
 * receiver saw it: "<tag> <message> <wParam> <lParam>". Sent messages are
 * logged with the tag "sent:<tag>". WM_CLOSE to any window ends the program;
 * one left behind ends itself after ten minutes. */
#include <windows.h>

#include "support/msglog.h"

static const char *logPath;
static HWND windows[3];
static const char *const tags[3] = {"target", "other", "playcenter"};
static const char *const titles[3] = {"Hook receiver", "Hook receiver 2", "Creative PlayCenter"};

static const char *TagOf(HWND window)
{
    for (int i = 0; i < 3; ++i)
        if (windows[i] == window)
            return tags[i];
    return "none";
}

static LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (InSendMessage()) {
        char tag[32] = "sent:";
        lstrcatA(tag, TagOf(window));
        AppendMessageLog(logPath, tag, message, wparam, lparam);
    }
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static char *FirstArgument(char *command_line)
{
    char *p = command_line;
    while (*p == ' ')
        ++p;
    if (*p == '"') {
        char *start = ++p;
        while (*p && *p != '"')
            ++p;
        *p = 0;
        return start;
    }
    char *start = p;
    while (*p && *p != ' ')
        ++p;
    *p = 0;
    return start;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    logPath = FirstArgument(command_line);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = instance;
    wc.lpszClassName = "MirabeamHookReceiver";
    if (!RegisterClassA(&wc))
        return 1;
    for (int i = 0; i < 3; ++i) {
        windows[i] = CreateWindowExA(0, wc.lpszClassName, titles[i], WS_OVERLAPPED, 0, 0, 100,
                                     100, 0, 0, instance, 0);
        if (!windows[i])
            return 1;
    }
    SetTimer(0, 0, 10 * 60 * 1000, 0);

    for (;;) {
        MSG peeked;
        if (!PeekMessageA(&peeked, 0, 0, 0, PM_NOREMOVE)) {
            WaitMessage();
            continue;
        }
        MSG msg;
        int got = GetMessageA(&msg, 0, 0, 0);
        if (got <= 0)
            break;
        if (msg.message == WM_TIMER && !msg.hwnd)
            break;
        AppendMessageLogAs(logPath, TagOf(msg.hwnd), msg.message, (unsigned long)msg.wParam,
                           (unsigned long)msg.lParam, "posted");
        DispatchMessageA(&msg);
    }
    return 0;
}
