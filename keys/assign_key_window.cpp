/* The Assign Remote Key window: while it exists, the next key from the
 * keyboard or the remote becomes the key of the function being assigned
 * (DispatchKey finds the window by its title). */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "core/app.h"
#include "core/contract.h"
#include "core/settings.h"
#include "keys/assign_key_window.h"
#include "keys/key_map.h"
#include "players/catalogue.h"
#include "remote/remote.h"

enum { ASSIGN_WINDOW_WIDTH = 302, ASSIGN_WINDOW_HEIGHT = 100, PROMPT_BUFFER_SIZE = 512 };
/* The prompt with a third line, and the Cancel button below it. */
enum { ASSIGN_PROMPT_WIDTH = 280, ASSIGN_PROMPT_TALL = 42, ASSIGN_CANCEL_X = 120, ASSIGN_CANCEL_LOW_Y = 54 };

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
    SetAssignKeyWindow(window);
    assignDone = done;
    char prompt[PROMPT_BUFFER_SIZE];
    snprintf(prompt, sizeof prompt,
             "Press the key on the keyboard or remote control you want to assign to the "
             "function \"%s\"",
             FunctionName(SelectedPlayer, function));
    prompt[sizeof prompt - 1] = 0;
    /* The remote key the function has now, on a third line of a taller
     * prompt, so that a user sees what pressing another key replaces. */
    const char *button = "";
    int source = RemoteType + 1;
    if (source > KEY_SOURCE_KEYBOARD && source < KEY_SOURCE_COUNT)
        button = RemoteKeyName(RemoteType, PlayerCatalogue[SelectedPlayer].key_map[function][source]);
    if (*button) {
        size_t length = strlen(prompt);
        snprintf(prompt + length, sizeof prompt - length, "\nAssigned now: %s", button);
        SetWindowPos(GetDlgItem(window, ID_ASSIGN_PROMPT), 0, 0, 0, ASSIGN_PROMPT_WIDTH,
                     ASSIGN_PROMPT_TALL, SWP_NOMOVE | SWP_NOZORDER);
        SetWindowPos(GetDlgItem(window, IDCANCEL), 0, ASSIGN_CANCEL_X, ASSIGN_CANCEL_LOW_Y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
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
        SetAssignKeyWindow(0);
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
