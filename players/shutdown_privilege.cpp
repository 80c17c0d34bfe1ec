/*
 * Switches on one privilege in the token of the running process. The system family is tested
 * first, then the three token functions are looked up, and only then is the token opened. A
 * failure at any of these steps returns 0, and an opened token is closed on both outcomes of the
 * lookup.
 */
#include "players/shutdown_privilege.h"

#include <windows.h>

/* Windows 95 has no token functions: they are looked up when needed. */
typedef BOOL(WINAPI *OpenProcessTokenProc)(HANDLE, DWORD, PHANDLE);
typedef BOOL(WINAPI *LookupPrivilegeValueProc)(LPCSTR, LPCSTR, PLUID);
typedef BOOL(WINAPI *AdjustTokenPrivilegesProc)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD,
                                                PTOKEN_PRIVILEGES, PDWORD);

static int IsNtFamily(void)
{
    // Windows 9x sets the top bit of GetVersion; the NT family leaves it clear.
    return (GetVersion() & 0x80000000u) == 0;
}

int EnableShutdownPrivilege(void)
{
    if (!IsNtFamily())
        return 1;
    // A copy already in the process is used before one is loaded; it stays loaded afterwards.
    HMODULE advapi = GetModuleHandleA("advapi32.dll");
    if (!advapi)
        advapi = LoadLibraryA("advapi32.dll");
    if (!advapi)
        return 0;
    OpenProcessTokenProc open_token =
        (OpenProcessTokenProc)GetProcAddress(advapi, "OpenProcessToken");
    LookupPrivilegeValueProc lookup =
        (LookupPrivilegeValueProc)GetProcAddress(advapi, "LookupPrivilegeValueA");
    AdjustTokenPrivilegesProc adjust =
        (AdjustTokenPrivilegesProc)GetProcAddress(advapi, "AdjustTokenPrivileges");
    if (!open_token || !lookup || !adjust)
        return 0;
    HANDLE token;
    if (!open_token(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return 0;
    TOKEN_PRIVILEGES wanted;
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    int enabled = 0;
    if (lookup(0, SE_SHUTDOWN_NAME, &wanted.Privileges[0].Luid)) {
        /* Succeeds also when the token lacks the privilege: then the last
         * error says so. */
        SetLastError(ERROR_SUCCESS);
        // FALSE limits the change to the listed privilege. The last error is read before
        // CloseHandle, which could replace it.
        enabled = adjust(token, FALSE, &wanted, 0, 0, 0) && GetLastError() == ERROR_SUCCESS;
    }
    CloseHandle(token);
    return enabled;
}
