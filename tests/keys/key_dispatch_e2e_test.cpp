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

/* The WinAmp stand-in, installed and running, logging to log. */
struct WinAmpStandIn {
    TestInstall install;
    HANDLE process = 0;
    HWND window = 0;
    std::string log;

    bool Start(const Mirabeam &program)
    {
        std::string winamp = InstallPlayerProgram(install, program.dir().file("winamp"), "WINAMP.EXE");
        RegisterAppPath(install, "WINAMP.EXE", winamp);
        log = program.dir().file("winamp.log");
        process = StartProcess(winamp, "\"" + log + "\"");
        if (!process)
            return false;
        /* The first program a test executable starts can take a while under a
         * loaded Wine server: a generous wait, and what became of it if it fails. */
        DWORD started = GetTickCount();
        bool shown = WaitFor([&] { return (window = FindWindowA("Winamp v1.x", 0)) != 0; }, 30000);
        DWORD exit_code = 0;
        GetExitCodeProcess(process, &exit_code);
        EXPECT_TRUE(shown) << "stand-in " << (exit_code == STILL_ACTIVE ? "still running" : "ended")
                           << ", exit code " << exit_code;
        if (GetTickCount() - started > 5000)
            printf("the WinAmp stand-in's window took %lu ms\n", GetTickCount() - started);
        return shown;
    }
    /* Waits for the commands the stand-in received, then checks that nothing follows. */
    void ExpectCommands(const MessageSequence &expected)
    {
        MessageSequence got;
        WaitFor([&] {
            got = FilterMessages(ReadMessageLog(log), {WM_COMMAND});
            return got.size() >= expected.size();
        });
        Sleep(200); /* nothing else may follow */
        got = FilterMessages(ReadMessageLog(log), {WM_COMMAND});
        EXPECT_SEQUENCE(expected, got);
    }
    ~WinAmpStandIn()
    {
        if (!process)
            return;
        if (window)
            PostMessageA(window, WM_CLOSE, 0, 0);
        if (WaitExit(process) < 0)
            TerminateProcess(process, 1);
        CloseHandle(process);
    }
};

class RemoteKeyTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(RemoteKeyTest, NumberOfASecondStartReachesWinAmp)
{
    const ColumnCase &c = GetParam();
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=2\r\nRemoteType=" + std::to_string(c.remote_type) +
                     "\r\n[WinAmp]\r\n" + c.keys);
    WinAmpStandIn winamp;
    ASSERT_TRUE(winamp.Start(program));

    ASSERT_TRUE(program.start());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 300)) << "WinAmp counts as installed";
    EXPECT_EQ(0, program.runSecond("5"));
    EXPECT_EQ(0, program.runSecond("4"));
    EXPECT_EQ(0, program.runSecond("6"));
    winamp.ExpectCommands({{"main", WM_COMMAND, 40045, 0, "posted"},
                           {"main", WM_COMMAND, 40046, 0, "posted"}});
    EXPECT_EQ(0, program.exitNormally());
}

/* "Play" holds key 5 and "Pause" key 6 in the column of the selected remote
 * type; the same 5 in other columns belongs to other functions. */
INSTANTIATE_TEST_SUITE_P(
    SelectedRemoteColumn, RemoteKeyTest,
    ::testing::Values(
        ColumnCase{0, "Next_0=5\r\nPlay_1=5\r\nPause_1=6\r\nStop_3=5\r\n"},
        ColumnCase{2, "Next_0=5\r\nStop_1=5\r\nPlay_3=5\r\nPause_3=6\r\nEject_12=6\r\n"}));

/* A first run, no INI file: the Tekram remote (RemoteType 0) works with
 * WinAmp without any assignment, and the INI file holds the defaults at
 * once, before the program ends. */
TEST(FirstRun, TekramPlayReachesWinAmpWithoutAnyAssignment)
{
    Mirabeam program;
    WinAmpStandIn winamp;
    ASSERT_TRUE(winamp.Start(program));
    ASSERT_TRUE(program.start());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 300));
    std::string ini = program.dir().read("MIRABEAM.INI");
    EXPECT_NE(std::string::npos, ini.find("[WinAmp]\r\n")) << ini.substr(0, 400);
    EXPECT_NE(std::string::npos, ini.find("\nPlay_1=13\r\n")) << "Tekram Play/Pause";
    EXPECT_NE(std::string::npos, ini.find("\nStop_1=14\r\n"));
    EXPECT_EQ(std::string::npos, ini.find("_0=")) << "no keyboard keys";

    EXPECT_EQ(0, program.runSecond("13")) << "Play/Pause";
    EXPECT_EQ(0, program.runSecond("14")) << "Stop";
    winamp.ExpectCommands({{"main", WM_COMMAND, 40045, 0, "posted"},
                           {"main", WM_COMMAND, 40047, 0, "posted"}});
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace
