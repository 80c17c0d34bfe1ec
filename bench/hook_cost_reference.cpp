/* Reference hook libraries for bench/hook_cost: the same exports as
 * mirabeam.dll with procedures that do nothing (EMPTY_HOOK: return 0), only
 * pass the call on, or (FLOOR_HOOK) do what the design of mirabeam.dll
 * cannot do without on each call: find the main window by its class, read
 * the next hook's handle from its slot and pass the call on with it. They
 * show what any hook costs under the system, and how close mirabeam.dll is
 * to the floor of its design. */
#include <windows.h>

#include "core/contract.h"

#ifdef FLOOR_HOOK
static LRESULT PassOn(int slot, int code, WPARAM wparam, LPARAM lparam)
{
    HWND main_window = FindWindowA(MAIN_WINDOW_CLASS, 0);
    if (!main_window)
        return 0;
    return CallNextHookEx((HHOOK)GetWindowLongA(main_window, slot), code, wparam, lparam);
}
#endif

extern "C" LRESULT CALLBACK GetMsgProc(int code, WPARAM wparam, LPARAM lparam)
{
#if defined(EMPTY_HOOK)
    return 0;
#elif defined(FLOOR_HOOK)
    return PassOn(SLOT_MSG_HOOK, code, wparam, lparam);
#else
    return CallNextHookEx(0, code, wparam, lparam);
#endif
}

extern "C" LRESULT CALLBACK CallWndProc(int code, WPARAM wparam, LPARAM lparam)
{
#if defined(EMPTY_HOOK)
    return 0;
#elif defined(FLOOR_HOOK)
    return PassOn(SLOT_CALLWND_HOOK, code, wparam, lparam);
#else
    return CallNextHookEx(0, code, wparam, lparam);
#endif
}

extern "C" BOOL WINAPI HookLibraryEntry(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
