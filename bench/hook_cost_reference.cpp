/* Reference hook libraries for bench/hook_cost: the same exports as
 * mirabeam.dll with procedures that do nothing (EMPTY_HOOK: return 0) or
 * only pass the call on. They show what any hook costs under the system. */
#include <windows.h>

extern "C" LRESULT CALLBACK GetMsgProc(int code, WPARAM wparam, LPARAM lparam)
{
#ifdef EMPTY_HOOK
    return 0;
#else
    return CallNextHookEx(0, code, wparam, lparam);
#endif
}

extern "C" LRESULT CALLBACK CallWndProc(int code, WPARAM wparam, LPARAM lparam)
{
#ifdef EMPTY_HOOK
    return 0;
#else
    return CallNextHookEx(0, code, wparam, lparam);
#endif
}

extern "C" BOOL WINAPI HookLibraryEntry(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
