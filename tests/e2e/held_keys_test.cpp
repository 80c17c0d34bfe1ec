/* Held keys through the whole program: a Tekram receiver on the null-modem
 * cable repeats its byte every 100 ms while a key is held, and WinAmp's
 * stand-in logs what reaches it. Volume runs while held, Play/Pause runs
 * once, quick presses are never lost, the player's <function>_Repeat
 * override works both ways, and the Play/Pause key pauses a playing
 * WinAmp. A key held on the keyboard (the autorepeat key-downs that the hook
 * sees) runs Volume at the same pace. Counts while held are bounded from
 * above by the rule, for the times the packets really went out. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/held_key.h"
#include "support/null_modem.h"
#include "support/player_standin/player_status.h"
#include "support/running_player.h"

namespace {

enum {
    TEKRAM_PLAY_PAUSE = 13, TEKRAM_STOP = 14, TEKRAM_NEXT = 25, TEKRAM_VOL_UP = 26,
    TEKRAM_VOL_DOWN = 30
};
enum {
    WINAMP_PLAY = 40045, WINAMP_PAUSE = 40046, WINAMP_STOP = 40047, WINAMP_NEXT = 40048,
    WINAMP_VOLUME_UP = 40058, WINAMP_VOLUME_DOWN = 40059
};

class HeldKeys : public ::testing::Test {
protected:
    std::vector<WPARAM> Commands()
    {
        std::vector<WPARAM> out;
        for (const LoggedMessage &m : FilterMessages(ReadMessageLog(log_), {WM_COMMAND}))
            out.push_back(m.wparam);
        return out;
    }
    int Count(WPARAM command)
    {
        int n = 0;
        for (WPARAM c : Commands())
            n += c == command;
        return n;
    }
    /* The byte every 100 ms for ms (the first at 0), as the receiver sends
     * a held key; the most runs the rule allows for it. */
    int Hold(NullModem &cable, unsigned char code, int ms)
    {
        KeyPace pace;
        for (int i = 0; i * 100 <= ms; ++i) {
            pace.wait(i * 100.0);
            EXPECT_TRUE(cable.play({code}));
        }
        return MostHeldRuns(pace.sent());
    }
    /* Everything sent before has been handled once the Next key sent now
     * has reached the player; then the key is released for a while. */
    void Settle(NullModem &cable)
    {
        Settle([&] { return cable.play({TEKRAM_NEXT}); });
    }
    template <class Next> void Settle(Next next)
    {
        int before = Count(WINAMP_NEXT);
        Sleep(300);
        ASSERT_TRUE(next());
        ASSERT_TRUE(WaitFor([&] { return Count(WINAMP_NEXT) > before; }, 5000));
        Sleep(300);
    }
    std::string log_;
};

TEST_F(HeldKeys, TekramHeldAndQuickKeysOnWinAmp)
{
    NullModem cable(1);
    ASSERT_TRUE(cable.open(9600, 8, 0)) << cable.error();
    Mirabeam program(
        "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n"
        "RemoteType=0\r\nPort=1\r\n"
        "[WinAmp]\r\nPlay_1=13\r\nStop_1=14\r\nNext_1=25\r\nVolume Up_1=26\r\n"
        "Volume Down_1=30\r\nStop_Repeat=1\r\nVolume Down_Repeat=0\r\n");
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    log_ = winamp.player.log;
    ASSERT_TRUE(program.start());
    Settle(cable);

    /* Vol+ held 2 s: the press, then from 400 ms about every byte (18 of
     * 21 bytes when they go out on time). */
    int most = Hold(cable, TEKRAM_VOL_UP, 2000);
    Settle(cable);
    int volume = Count(WINAMP_VOLUME_UP);
    printf("Vol+ held 2 s: %d Volume Up, the rule allows %d\n", volume, most);
    EXPECT_GE(volume, 12);
    EXPECT_LE(volume, most);

    /* Play/Pause held 2 s: one Play. */
    Hold(cable, TEKRAM_PLAY_PAUSE, 2000);
    Settle(cable);
    EXPECT_EQ(1, Count(WINAMP_PLAY));

    /* Two presses 300 ms apart: two. */
    ASSERT_TRUE(cable.play({TEKRAM_PLAY_PAUSE}));
    Sleep(300);
    ASSERT_TRUE(cable.play({TEKRAM_PLAY_PAUSE}));
    Settle(cable);
    EXPECT_EQ(3, Count(WINAMP_PLAY));

    /* The INI turns Stop into a repeating function and Vol- into a once. */
    most = Hold(cable, TEKRAM_STOP, 1000);
    Hold(cable, TEKRAM_VOL_DOWN, 1000);
    Settle(cable);
    int stops = Count(WINAMP_STOP);
    printf("Stop held 1 s with Stop_Repeat=1: %d Stop, the rule allows %d\n", stops, most);
    EXPECT_GE(stops, 4);
    EXPECT_LE(stops, most);
    EXPECT_EQ(1, Count(WINAMP_VOLUME_DOWN)) << "Volume Down_Repeat=0";

    /* A playing WinAmp: the Play/Pause key given to Play pauses it. */
    HWND window = winamp.window();
    PostMessageA(window, STANDIN_SET_WINAMP_STATE, 1, 0);
    Settle(cable);
    ASSERT_TRUE(cable.play({TEKRAM_PLAY_PAUSE}));
    Settle(cable);
    EXPECT_EQ(1, Count(WINAMP_PAUSE));
    EXPECT_EQ(3, Count(WINAMP_PLAY)) << "paused, not played";
    PostMessageA(window, STANDIN_SET_WINAMP_STATE, 3, 0);
    Settle(cable);
    ASSERT_TRUE(cable.play({TEKRAM_PLAY_PAUSE}));
    Settle(cable);
    EXPECT_EQ(4, Count(WINAMP_PLAY)) << "a paused WinAmp plays";
    EXPECT_EQ(1, Count(WINAMP_PAUSE));
    EXPECT_EQ(0, program.exitNormally());
}

/* A key held on the keyboard: Windows' shortest autorepeat (a 250 ms delay,
 * then 30 key-downs a second, each with the previous-state bit) into the
 * player's queue, where the hook sees it as it would a user's. */
TEST_F(HeldKeys, KeyboardAutorepeatRunsVolumeAtTheRulesPace)
{
    const unsigned SCAN_V = 0x2F, SCAN_N = 0x31;
    Mirabeam program(
        "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n"
        "RemoteType=0\r\nPort=1\r\nKeyboardEnable=1\r\n"
        "[WinAmp]\r\nVolume Up_0=47\r\nNext_0=49\r\n");
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    log_ = winamp.player.log;
    ASSERT_TRUE(program.start());
    HWND window = winamp.window();
    auto key_down = [&](unsigned scan, bool repeat) {
        return PostMessageA(window, WM_KEYDOWN, scan == SCAN_V ? 'V' : 'N',
                            (LPARAM)(1 | scan << 16 | (repeat ? 1u << 30 : 0))) != 0;
    };
    auto key_up = [&](unsigned scan) {
        return PostMessageA(window, WM_KEYUP, scan == SCAN_V ? 'V' : 'N',
                            (LPARAM)(1 | scan << 16 | 3u << 30)) != 0;
    };
    auto tap_next = [&] { return key_down(SCAN_N, false) && key_up(SCAN_N); };
    Settle(tap_next);

    KeyPace pace;
    pace.wait(0);
    ASSERT_TRUE(key_down(SCAN_V, false));
    for (double at = 250; at <= 2000; at += 1000.0 / 30) {
        pace.wait(at);
        ASSERT_TRUE(key_down(SCAN_V, true));
    }
    ASSERT_TRUE(key_up(SCAN_V));
    const int most = MostHeldRuns(pace.sent());
    Settle(tap_next);
    int volume = Count(WINAMP_VOLUME_UP);
    printf("v held 2 s, %d autorepeats: %d Volume Up, the rule allows %d\n",
           (int)pace.sent().size() - 1, volume, most);
    EXPECT_GE(volume, 12);
    EXPECT_LE(volume, most) << "the autorepeat runs at most every 100 ms, from 400 ms";
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace
