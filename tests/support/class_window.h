/* A window of a given class in the test's own process, standing for another
 * program that is running (its class is all the code under test looks for). */
#ifndef MIRABEAM_TEST_CLASS_WINDOW_H
#define MIRABEAM_TEST_CLASS_WINDOW_H

#include <windows.h>

/* Creates (shown) or destroys (!shown) *window of class_name; the class is
 * registered with proc on first use. */
inline void ShowClassWindow(const char *class_name, WNDPROC proc, HWND *window, bool shown)
{
    WNDCLASSA existing;
    if (!GetClassInfoA(GetModuleHandleA(0), class_name, &existing)) {
        WNDCLASSA wc;
        ZeroMemory(&wc, sizeof wc);
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleA(0);
        wc.lpszClassName = class_name;
        RegisterClassA(&wc);
    }
    if (shown && !*window)
        *window = CreateWindowA(class_name, "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0,
                                GetModuleHandleA(0), 0);
    if (!shown && *window) {
        DestroyWindow(*window);
        *window = 0;
    }
}

#endif
