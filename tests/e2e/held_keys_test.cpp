/* Held keys through the whole program: a Tekram receiver on the null-modem
 * cable repeats its byte every 100 ms while a key is held, and WinAmp's
 * stand-in logs what reaches it. Volume runs while held, Play/Pause runs
 * once, quick presses are never lost, the player's <function>_Repeat
 * override works both ways, and the Play/Pause key pauses a playing
 * WinAmp. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/null_modem.h"
#include "support/player_standin/player_status.h"

namespace {

enum {
    TEKRAM_PLAY_PAUSE = 13, TEKRAM_STOP = 14, TEKRAM_NEXT = 25, TEKRAM_VOL_UP = 26,
    TEKRAM_VOL_DOWN = 30
};
enum {
    WINAMP_PLAY = 40045, WINAMP_PAUSE = 40046, WINAMP_STOP = 40047, WINAMP_NEXT = 40048,
    WINAMP_VOLUME_UP = 40058, WINAMP_VOLUME_DOWN = 40059
};

struct RunningPlayer {
    HANDLE process = 0;
    ~RunningPlayer()
    {
        if (process && WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
            TerminateProcess(process, 1);
        if (process)
            CloseHandle(process);
    }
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
     * a held key. */
    void Hold(NullModem &cable, unsigned char code, int ms)
    {
        LARGE_INTEGER frequency, start, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        for (int i = 0; i * 100 <= ms; ++i) {
            for (;;) {
                QueryPerformanceCounter(&now);
                double at = (now.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
                if (at >= i * 100.0)
                    break;
                Sleep(1);
            }
            ASSERT_TRUE(cable.play({code}));
        }
    }
    /* Everything sent before has been handled once the Next key sent now
     * has reached the player; then the key is released for a while. */
    void Settle(NullModem &cable)
    {
        int before = Count(WINAMP_NEXT);
        Sleep(300);
        ASSERT_TRUE(cable.play({TEKRAM_NEXT}));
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
    TestInstall install;
    std::string winamp = InstallPlayerProgram(install, program.dir().file("winamp"), "WINAMP.EXE");
    RegisterAppPath(install, "WINAMP.EXE", winamp);
    log_ = program.dir().file("winamp.log");
    RunningPlayer player;
    player.process = StartProcess(winamp, "\"" + log_ + "\"");
    ASSERT_TRUE(player.process != 0);
    ASSERT_TRUE(WaitFor([] { return FindWindowA("Winamp v1.x", 0) != 0; }, 30000));
    ASSERT_TRUE(program.start());
    Settle(cable);

    /* Vol+ held 2 s: the press, then from 400 ms about every byte. */
    Hold(cable, TEKRAM_VOL_UP, 2000);
    Settle(cable);
    int volume = Count(WINAMP_VOLUME_UP);
    printf("Vol+ held 2 s: %d Volume Up\n", volume);
    EXPECT_GE(volume, 12);
    EXPECT_LE(volume, 21);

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
    Hold(cable, TEKRAM_STOP, 1000);
    Hold(cable, TEKRAM_VOL_DOWN, 1000);
    Settle(cable);
    int stops = Count(WINAMP_STOP);
    printf("Stop held 1 s with Stop_Repeat=1: %d Stop\n", stops);
    EXPECT_GE(stops, 4);
    EXPECT_LE(stops, 11);
    EXPECT_EQ(1, Count(WINAMP_VOLUME_DOWN)) << "Volume Down_Repeat=0";

    /* A playing WinAmp: the Play/Pause key given to Play pauses it. */
    HWND window = FindWindowA("Winamp v1.x", 0);
    ASSERT_TRUE(window != 0);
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

}  // namespace
