/* "Shutdown" on the NT family: ExitWindowsEx needs SE_SHUTDOWN_NAME enabled
 * in the process's token; Windows 95 and 98 have no tokens, and the step must
 * leave the token alone there. The step is seen in this process's own token,
 * in the prefix's Windows family and (this program started again under an
 * AppDefaults entry) in the other one. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "players/shutdown_privilege.h"
#include "support/harness.h"

namespace {

/* -1 when the token has no such privilege, else 1 enabled, 0 disabled. */
int ShutdownPrivilegeState()
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return -1;
    LUID luid;
    LookupPrivilegeValueA(0, SE_SHUTDOWN_NAME, &luid);
    BYTE buffer[4096];
    DWORD size = 0;
    int state = -1;
    if (GetTokenInformation(token, TokenPrivileges, buffer, sizeof buffer, &size)) {
        const TOKEN_PRIVILEGES *privileges = (const TOKEN_PRIVILEGES *)buffer;
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
            const LUID_AND_ATTRIBUTES &p = privileges->Privileges[i];
            if (p.Luid.LowPart == luid.LowPart && p.Luid.HighPart == luid.HighPart)
                state = (p.Attributes & SE_PRIVILEGE_ENABLED) ? 1 : 0;
        }
    }
    CloseHandle(token);
    return state;
}

void DisableShutdownPrivilege()
{
    HANDLE token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
    TOKEN_PRIVILEGES off;
    off.PrivilegeCount = 1;
    off.Privileges[0].Attributes = 0;
    LookupPrivilegeValueA(0, SE_SHUTDOWN_NAME, &off.Privileges[0].Luid);
    AdjustTokenPrivileges(token, FALSE, &off, 0, 0, 0);
    CloseHandle(token);
}

/* Checks the step in the Windows family this process runs in. */
void CheckShutdownPrivilegeStep(bool windows9x)
{
    if (windows9x) {
        DisableShutdownPrivilege();
        EXPECT_EQ(1, EnableShutdownPrivilege()) << "nothing is needed: the shutdown goes ahead";
        EXPECT_EQ(0, ShutdownPrivilegeState()) << "the token was not touched";
        return;
    }
    DisableShutdownPrivilege();
    ASSERT_EQ(0, ShutdownPrivilegeState()) << "the token has the privilege, disabled";
    EXPECT_EQ(1, EnableShutdownPrivilege());
    EXPECT_EQ(1, ShutdownPrivilegeState());
    EXPECT_EQ(1, EnableShutdownPrivilege()) << "already enabled";
    EXPECT_EQ(1, ShutdownPrivilegeState());
}

/* Set in the copy of this test that runs under the other family's version. */
const char kChild[] = "MIRABEAM_PRIVILEGE_CHILD";

TEST(ShutdownPrivilege, EnabledOnTheNtFamilyLeftAloneOnWindows9x)
{
    if (const char *family = getenv(kChild)) {
        bool windows9x = strcmp(family, "9x") == 0;
        ASSERT_EQ(windows9x, (GetVersion() & 0x80000000u) != 0) << "runs under its AppDefaults entry";
        CheckShutdownPrivilegeStep(windows9x);
        return;
    }
    CheckShutdownPrivilegeStep(PrefixIsWindows9x());
}

TEST(ShutdownPrivilege, TheOtherFamilyToo)
{
    /* This program once more, under the version of the family that the
     * prefix is not, running only the case above. */
    const bool other_is_9x = !PrefixIsWindows9x();
    char self[MAX_PATH];
    GetModuleFileNameA(0, self, sizeof self);
    const char *name = strrchr(self, '\\');
    std::string key = std::string("Software\\Wine\\AppDefaults\\") + (name ? name + 1 : self);
    SetRegString(HKEY_CURRENT_USER, key.c_str(), "Version", other_is_9x ? "win98" : "win2k");
    SetEnvironmentVariableA(kChild, other_is_9x ? "9x" : "nt");
    HANDLE child = StartProcess(self, "--gtest_filter=ShutdownPrivilege.EnabledOnTheNtFamily*");
    SetEnvironmentVariableA(kChild, 0);
    int code = child ? WaitExit(child, 60000) : -1;
    if (child)
        CloseHandle(child);
    DeleteRegTree(HKEY_CURRENT_USER, key.c_str());
    EXPECT_EQ(0, code) << "the run under " << (other_is_9x ? "win98" : "win2k")
                       << " failed (its output is above)";
}

}  // namespace
