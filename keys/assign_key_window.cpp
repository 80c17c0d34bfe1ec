/* The Assign Remote Key window: while it exists, the next key from the
 * keyboard or the remote becomes the key of the function being assigned
 * (DispatchKey finds the window by its title). */
#include <windows.h>
#include <stdio.h>

#include "core/app.h"
#include "core/contract.h"
#include "core/settings.h"
#include "keys/assign_key_window.h"
#include "keys/key_map.h"
#include "players/catalogue.h"

enum { ASSIGN_WINDOW_WIDTH = 302, ASSIGN_WINDOW_HEIGHT = 100, PROMPT_BUFFER_SIZE = 512 };

static ControlEntry assignRows[] = {
    {"BUTTON", IDCANCEL, 120, 50, 60, 20, "Cancel", WS_VISIBLE, 0},
    {"STATIC", ID_ASSIGN_PROMPT, 8, 10, 280, 32, "", WS_VISIBLE, 0},
};

PageTable AssignKeyPage = {sizeof assignRows / sizeof assignRows[0], AssignKeyPageProc, assignRows};

/* The owner's hook for the window's end; one window exists at a time. */
static AssignKeyDoneProc assignDone;

HWND ShowAssignKeyWindow(int function, AssignKeyDoneProc done)
{
    RECT main_rect;
    if (!GetWindowRect(mainWindow, &main_rect))
        main_rect.left = main_rect.top = 0;
    HWND window = CreateWindowExA(0, "DIALOG", ASSIGN_KEY_WINDOW_TITLE,
                                  WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                  main_rect.left + 12, main_rect.top + 80, ASSIGN_WINDOW_WIDTH,
                                  ASSIGN_WINDOW_HEIGHT, 0, 0, appInstance, &AssignKeyPage);
    if (!window)
        return 0;
    assignDone = done;
    char prompt[PROMPT_BUFFER_SIZE];
    snprintf(prompt, sizeof prompt,
             "Press the key on the keyboard or remote control you want to assign to the "
             "function \"%s\"",
             FunctionName(SelectedPlayer, function));
    prompt[sizeof prompt - 1] = 0;
    SetDlgItemTextA(window, ID_ASSIGN_PROMPT, prompt);
    return window;
}

LRESULT CALLBACK AssignKeyPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYUP:
        DispatchKey((int)((lparam >> 16) & 0x1FF), KEY_SOURCE_KEYBOARD);
        return 0;
    case WM_COMMAND:
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY: {
        AssigningFunction = -1;
        SetWindowLongA(mainWindow, SLOT_KEYBOARD, KeyboardEnable);
        AssignKeyDoneProc done = assignDone;
        assignDone = 0;
        if (done)
            done();
        EnableWindow(mainWindow, TRUE);
        SetFocus(mainWindow);
        break;
    }
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
