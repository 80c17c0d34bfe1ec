/* "Shutdown" ends the program the normal way and then the Windows session.
 * The session's end takes every process of the Wine prefix with it, this
 * test included, so it runs only in a prefix of its own (own_prefix.sh),
 * which then checks what the program left behind. That prefix has the
 * version of the run's (MIRABEAM_WINVER): the Windows 98 pass runs it in
 * Windows 98 mode. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include "support/harness.h"

TEST(Shutdown, KeyForShutdownQuitsTheProgramAndEndsTheSession)
{
    if (!getenv("MIRABEAM_OWN_PREFIX"))
        GTEST_SKIP() << "ends every process of its Wine prefix: run by own_prefix.sh only";
    /* The prefix's version, which mirabeam.exe runs under too: the NT
     * family enables the shutdown privilege first, Windows 95 and 98 go
     * straight to ExitWindowsEx. */
    const bool windows9x = PrefixIsWindows9x();
    ASSERT_FALSE(HasFailure());
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\n[None]\r\nShutdown_1=9\r\n");
    ASSERT_TRUE(program.start());
    printf("shutdown key sent (%s)\n", windows9x ? "Windows 95/98 family" : "NT family");
    fflush(stdout);
    program.runSecond("9");
    WaitFor([] { return false; }, 30000);
    ADD_FAILURE() << "still running 30 s after the Shutdown key";
}
