/* Program side of the hook library: write it to the temporary folder, load
 * it and set the two system-wide hooks; remove them again at shutdown. */
#include <windows.h>

#include "core/contract.h"
#include "core/hooks.h"
#include "core/settings.h"

static HMODULE hookLibrary;
static HHOOK messageHook;
static HHOOK callWindowHook;

int InstallHooks(HINSTANCE instance, HWND main_window)
{
    /* The slots come first, so that the first hooked message finds them. */
    SetWindowLongA(main_window, SLOT_MSG_HOOK, 0);
    SetWindowLongA(main_window, SLOT_CALLWND_HOOK, 0);
    SetWindowLongA(main_window, SLOT_DVDSCR_SIGNAL, (LONG)RegisterWindowMessageA(DVDSCR_SIGNAL_NAME));
    SetWindowLongA(main_window, SLOT_KEYBOARD, KeyboardEnable);
    SetWindowLongA(main_window, SLOT_X10_REMOTE, (LONG)RegisterWindowMessageA(X10_REMOTE_NAME));
    SetWindowLongA(main_window, SLOT_FAST_MEDIA, 0);

    const char *path = TempFilePath("MIRABEAM.DLL");
    if (path && ExtractResource("DLL", path))
        hookLibrary = LoadLibraryA(path);
    if (hookLibrary) {
        HOOKPROC get_msg = (HOOKPROC)GetProcAddress(hookLibrary, "GetMsgProc");
        if (get_msg) {
            messageHook = SetWindowsHookExA(WH_GETMESSAGE, get_msg, hookLibrary, 0);
            SetWindowLongA(main_window, SLOT_MSG_HOOK, (LONG)messageHook);
        }
        HOOKPROC call_wnd = (HOOKPROC)GetProcAddress(hookLibrary, "CallWndProc");
        if (call_wnd) {
            callWindowHook = SetWindowsHookExA(WH_CALLWNDPROC, call_wnd, hookLibrary, 0);
            SetWindowLongA(main_window, SLOT_CALLWND_HOOK, (LONG)callWindowHook);
        }
    }
    return messageHook && callWindowHook ? 1 : 0;
}

void RemoveHooks(void)
{
    if (callWindowHook) {
        UnhookWindowsHookEx(callWindowHook);
        callWindowHook = 0;
    }
    if (messageHook) {
        UnhookWindowsHookEx(messageHook);
        messageHook = 0;
    }
    if (hookLibrary) {
        FreeLibrary(hookLibrary);
        hookLibrary = 0;
    }
}
