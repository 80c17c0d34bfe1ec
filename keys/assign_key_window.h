/* The Assign Remote Key window: while it exists, the next key from the
 * keyboard or the remote becomes the key of the function being assigned. */
#ifndef MIRABEAM_ASSIGN_KEY_WINDOW_H
#define MIRABEAM_ASSIGN_KEY_WINDOW_H

#include <windows.h>

#include "ui/page.h"

/* Assign Remote Key window controls (besides IDCANCEL). */
enum { ID_ASSIGN_PROMPT = 100 };

extern PageTable AssignKeyPage;

LRESULT CALLBACK AssignKeyPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* Called once when the window has gone, whether a key was assigned or not. */
typedef void (*AssignKeyDoneProc)(void);

/* The Assign Remote Key window for function of SelectedPlayer, or null;
 * done (may be null) runs when the window is destroyed. */
HWND ShowAssignKeyWindow(int function, AssignKeyDoneProc done);

#endif
