/* Keys from outside reach the player through the whole program: a packet on
 * the serial cable, the keyboard through the hook library, and the program's
 * own marked keys passing the hook untouched. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/null_modem.h"
#include "support/running_player.h"

namespace {

/* A visible window of this process that records the keys it is handed; the
 * hook library runs in this process too, on the messages it takes. */
std::vector<std::pair<UINT, WPARAM>> typedKeys;
std::vector<WPARAM> fastMediaKeys;

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_KEYDOWN || message == WM_KEYUP)
        typedKeys.push_back({message, w});
    if (message == 2054)
        fastMediaKeys.push_back(w);
    return DefWindowProcA(window, message, w, l);
}

HWND CreateTypingTarget()
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = "MirabeamTypingTarget";
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "typing target", WS_POPUP | WS_VISIBLE,
                                  400, 400, 200, 100, 0, 0, wc.hInstance, 0);
    SetForegroundWindow(window);
    SetFocus(window);
    return window;
}

/* Types keys as a user does: xdotool on the virtual display, into the X
 * window behind ours. */
bool Type(HWND window, const char *keys)
{
    HANDLE x_window = GetPropA(window, "__wine_x11_whole_window");
    if (!x_window) {
        ADD_FAILURE() << "no X window behind the test window";
        return false;
    }
    char command[256];
    snprintf(command, sizeof command, "/usr/bin/xdotool key --window %lu %s",
             (unsigned long)(ULONG_PTR)x_window, keys);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(0, command, 0, 0, FALSE, 0, 0, 0, &startup, &process)) {
        ADD_FAILURE() << "cannot run " << command;
        return false;
    }
    CloseHandle(process.hThread);
    /* A Unix program's process handle cannot be waited on under Wine: the
     * callers wait for what it typed instead. */
    CloseHandle(process.hProcess);
    return true;
}

int CountDowns(WPARAM key)
{
    int n = 0;
    for (auto &k : typedKeys)
        n += k.first == WM_KEYDOWN && k.second == key;
    return n;
}

MessageSequence Commands(const std::string &log)
{
    return FilterMessages(ReadMessageLog(log), {WM_COMMAND});
}

const char WINAMP_SELECTED[] =
    "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n";

TEST(RemoteInput, SilitekPacketOnTheCableDrivesWinAmp)
{
    NullModem cable(1);
    ASSERT_TRUE(cable.open(1200, 7, 1)) << cable.error();
    Mirabeam program(std::string(WINAMP_SELECTED) +
                     "RemoteType=2\r\nPort=1\r\n[WinAmp]\r\nPlay_3=13\r\nStop_3=1\r\n");
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    const RunningPlayer &player = winamp.player;
    ASSERT_TRUE(program.start());

    ASSERT_TRUE(cable.play({0x3F, 0x4D, 0x72}));  /* Play */
    ASSERT_TRUE(cable.play({0x31, 0x4D, 0x72}));  /* key-less packet */
    ASSERT_TRUE(cable.play({0x3F, 0x41, 0x7E}));  /* Stop */
    MessageSequence expected = {{"main", WM_COMMAND, 40045, 0, "posted"},
                                {"main", WM_COMMAND, 40047, 0, "posted"}};
    MessageSequence got;
    WaitFor([&] { return (got = Commands(player.log)).size() >= expected.size(); });
    EXPECT_SEQUENCE(expected, got);
    EXPECT_EQ(0, program.exitNormally());
}

TEST(RemoteInput, KeyboardIsSwallowedWhileThePlayerRunsAndDispatchedEitherWay)
{
    /* s (scan code 31) is WinAmp's Stop, d (32) is Start Player. */
    Mirabeam program(std::string(WINAMP_SELECTED) +
                     "KeyboardEnable=1\r\n[WinAmp]\r\nStop_0=31\r\nStart Player_0=32\r\n");
    {
        WinAmpPlaying winamp;
        ASSERT_TRUE(winamp.start(program));
        const RunningPlayer &player = winamp.player;
        HWND winamp_window = winamp.window();
        ASSERT_TRUE(program.start());

        typedKeys.clear();
        HWND target = CreateTypingTarget();
        ASSERT_TRUE(Type(target, "s s s"));
        MessageSequence stops;
        EXPECT_TRUE(WaitFor([&] { return (stops = Commands(player.log)).size() >= 3; }))
            << FormatSequence(stops);
        WaitFor([&] { return CountDowns(0) >= 3; }, 2000);
        EXPECT_EQ(3, CountDowns(0)) << "each key reached this window as virtual key 0";
        EXPECT_EQ(0, CountDowns('S'));
        Sleep(300);
        MessageSequence expected(3, LoggedMessage{"main", WM_COMMAND, 40047, 0, "posted"});
        EXPECT_SEQUENCE(expected, Commands(player.log)); /* dispatched once each */

        /* With the player gone typing works normally and is still dispatched:
         * d starts the player again. */
        PostMessageA(winamp_window, WM_CLOSE, 0, 0);
        ASSERT_EQ(0, WaitExit(player.process));
        typedKeys.clear();
        ASSERT_TRUE(Type(target, "d"));
        EXPECT_TRUE(WaitFor([&] { return CountDowns('D') == 1; }, 3000));
        EXPECT_EQ(0, CountDowns(0));
        HWND restarted = 0;
        EXPECT_TRUE(WaitFor([&] { return (restarted = FindWindowA("Winamp v1.x", 0)) != 0; }, 8000));
        if (restarted)
            PostMessageA(restarted, WM_CLOSE, 0, 0);
        DestroyWindow(target);
    }
    WaitFor([] { return FindWindowA("Winamp v1.x", 0) == 0; });
    EXPECT_EQ(0, program.exitNormally());
}

TEST(RemoteInput, MarkedKeysReachThePlayerPlainAndAreNotForwardedBack)
{
    /* CineMaster's Play/Pause posts a marked P with lParam 0. Were it
     * forwarded back, keyboard code 0 would run Stop Player; were it
     * swallowed, the player would see virtual key 0. */
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=5\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=1\r\nKeyboardEnable=1\r\n"
                     "[CineMaster]\r\nPlay/Pause_1=7\r\nStop Player_0=0\r\n");
    TestInstall install;
    InstallCineMasterEngine(install);
    std::string cinemaster =
        InstallPlayerAsInstaller(install, program.dir().file("cinemaster"), "DVDPLAYER.EXE");
    RunningPlayer player;
    ASSERT_TRUE(player.start(cinemaster, program.dir().file("cinemaster.log"), 0, "QI Remote Control"));
    ASSERT_TRUE(program.start());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 300));

    EXPECT_EQ(0, program.runSecond("7"));
    MessageSequence keys;
    WaitFor([&] {
        return (keys = FilterMessages(ReadMessageLog(player.log), {WM_KEYDOWN})).size() >= 1;
    });
    Sleep(500);
    keys = FilterMessages(ReadMessageLog(player.log), {WM_KEYDOWN, WM_CLOSE});
    EXPECT_SEQUENCE((MessageSequence{{"main", WM_KEYDOWN, 'P', 0, "posted"}}), keys);
    EXPECT_NE(nullptr, FindWindowA(0, "QI Remote Control")) << "the player was not stopped";
    EXPECT_EQ(0, program.exitNormally());
}

TEST(RemoteInput, FastMediaMessageForAnotherWindowPassesUntouched)
{
    Mirabeam program;
    ASSERT_TRUE(program.start());
    HWND target = CreateTypingTarget();
    fastMediaKeys.clear();
    PostMessageA(target, 2054, 12, 0);
    EXPECT_TRUE(WaitFor([] { return !fastMediaKeys.empty(); }));
    ASSERT_EQ(1u, fastMediaKeys.size());
    EXPECT_EQ(12u, fastMediaKeys[0]);
    DestroyWindow(target);
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace
