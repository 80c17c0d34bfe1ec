/*
 * Finds the window by class and title, else by the second class alone, and records its handle in
 * the main window before messaging it.
 */
#include "remote/fast_media.h"

#include <windows.h>

#include "core/app.h"
#include "core/contract.h"

enum { RELEASE_SEND_MS = 1000 };

int FastMediaAttach(RemoteHandle)
{
    HWND window = FindWindowA(FAST_MEDIA_CLASS, FAST_MEDIA_TITLE);
    if (!window)
        window = FindWindowA(FAST_MEDIA_APPBAR_CLASS, 0);
    if (!window)
        return 0;
    if (mainWindow)
        SetWindowLongA(mainWindow, SLOT_FAST_MEDIA, (LONG)(LONG_PTR)window);
    DWORD_PTR ignored;
    // The wait is bounded and its outcome ignored: a window that does not answer still counts as
    // attached.
    SendMessageTimeoutA(window, FAST_MEDIA_KEY_MESSAGE, (WPARAM)FAST_MEDIA_RELEASE, 0,
                        SMTO_ABORTIFHUNG, RELEASE_SEND_MS, &ignored);
    return 1;
}

void FastMediaDetach(RemoteHandle)
{
    if (mainWindow)
        SetWindowLongA(mainWindow, SLOT_FAST_MEDIA, 0);
}
