/* A number handed to a second start of the program, looked up in the
 * selected player's key map, reaches the running player. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"

namespace {

struct ColumnCase {
    int remote_type;
    const char *keys; /* the [WinAmp] section */
};

class RemoteKeyTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(RemoteKeyTest, NumberOfASecondStartReachesWinAmp)
{
    const ColumnCase &c = GetParam();
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=2\r\nRemoteType=" + std::to_string(c.remote_type) +
                     "\r\n[WinAmp]\r\n" + c.keys);
    TestInstall install;
    std::string winamp = InstallPlayerProgram(install, program.dir().file("winamp"), "WINAMP.EXE");
    RegisterAppPath(install, "WINAMP.EXE", winamp);
    std::string log = program.dir().file("winamp.log");
    HANDLE player = StartProcess(winamp, "\"" + log + "\"");
    ASSERT_NE(nullptr, player);
    HWND window = 0;
    /* The first program a test executable starts can take a while under a
     * loaded Wine server: a generous wait, and what became of it if it fails. */
    DWORD started = GetTickCount();
    bool shown = WaitFor([&] { return (window = FindWindowA("Winamp v1.x", 0)) != 0; }, 30000);
    DWORD exit_code = 0;
    GetExitCodeProcess(player, &exit_code);
    ASSERT_TRUE(shown) << "stand-in " << (exit_code == STILL_ACTIVE ? "still running" : "ended")
                       << ", exit code " << exit_code;
    if (GetTickCount() - started > 5000)
        printf("the WinAmp stand-in's window took %lu ms\n", GetTickCount() - started);

    ASSERT_TRUE(program.start());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 300)) << "WinAmp counts as installed";
    EXPECT_EQ(0, program.runSecond("5"));
    EXPECT_EQ(0, program.runSecond("4"));
    EXPECT_EQ(0, program.runSecond("6"));
    MessageSequence expected = {{"main", WM_COMMAND, 40045, 0, "posted"},
                                {"main", WM_COMMAND, 40046, 0, "posted"}};
    MessageSequence got;
    WaitFor([&] {
        got = FilterMessages(ReadMessageLog(log), {WM_COMMAND});
        return got.size() >= expected.size();
    });
    Sleep(200); /* nothing else may follow */
    got = FilterMessages(ReadMessageLog(log), {WM_COMMAND});
    EXPECT_SEQUENCE(expected, got);
    EXPECT_EQ(0, program.exitNormally());

    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitExit(player) < 0)
        TerminateProcess(player, 1);
    CloseHandle(player);
}

/* "Play" holds key 5 and "Pause" key 6 in the column of the selected remote
 * type; the same 5 in other columns belongs to other functions. */
INSTANTIATE_TEST_SUITE_P(
    SelectedRemoteColumn, RemoteKeyTest,
    ::testing::Values(
        ColumnCase{0, "Next_0=5\r\nPlay_1=5\r\nPause_1=6\r\nStop_3=5\r\n"},
        ColumnCase{2, "Next_0=5\r\nStop_1=5\r\nPlay_3=5\r\nPause_3=6\r\nEject_12=6\r\n"}));

}  // namespace
