/*
 * Gives the toolkit tests a recording page procedure, a message pump and small helpers that read
 * window state. RecordingPageProc appends to the global pageMessages, and Received filters that
 * list; nothing here clears it, so each test has to.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "tests/ui/toolkit_env.h"
#include "support/toolkit_environment.h"

std::vector<PageMessage> pageMessages;
LRESULT refreshResult = 0;

LRESULT CALLBACK RecordingPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
    case WM_PARENTNOTIFY:
    case WM_COMMAND:
    case WM_DESTROY:
    case MSG_REFRESH:
        pageMessages.push_back({window, message, wparam, lparam});
        break;
    }
    // Answered here and not passed on, so the tests decide the result; the other recorded messages
    // still get the default handling.
    if (message == MSG_REFRESH)
        return refreshResult;
    return DefaultPageProc(window, message, wparam, lparam);
}

std::vector<PageMessage> Received(UINT message, HWND window)
{
    std::vector<PageMessage> found;
    for (const PageMessage &m : pageMessages)
        if (m.message == message && (!window || m.window == window))
            found.push_back(m);
    return found;
}

void PumpMessages()
{
    MSG msg;
    // PeekMessageA returns at once when the queue is empty, where GetMessageA would wait for ever.
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

/* An unmanaged popup, shown without activation: Wine without a window
 * manager waits two seconds when a managed window is destroyed. */
HWND CreateTopPage(PageTable *table, int width, int height)
{
    HWND window = CreateWindowExA(0, "DIALOG", "toolkit test", WS_POPUP | WS_BORDER, 20, 20,
                                  width, height, 0, 0, GetModuleHandleA(0), table);
    if (window)
        ShowWindow(window, SW_SHOWNOACTIVATE);
    PumpMessages();
    return window;
}

RECT ChildRect(HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    // A RECT is laid out as two POINTs, so both corners are converted in one call.
    MapWindowPoints(0, GetParent(child), (POINT *)&rect, 2);
    return rect;
}

std::string WindowText(HWND window)
{
    // Text longer than 255 characters is cut off.
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassName(HWND window)
{
    char name[64];
    GetClassNameA(window, name, sizeof name);
    return name;
}

int CountChildren(HWND window)
{
    int count = 0;
    // Counts direct children only, not theirs.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        count++;
    return count;
}
