/* A number handed to a second start of the program, looked up in the
 * selected player's key map, reaches the running player. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/running_player.h"

namespace {

struct ColumnCase {
    int remote_type;
    const char *keys; /* the [WinAmp] section */
};

/* Waits for the commands the stand-in received, then checks that nothing follows. */
void ExpectCommands(const WinAmpPlaying &winamp, const MessageSequence &expected)
{
    MessageSequence got;
    WaitFor([&] {
        got = FilterMessages(ReadMessageLog(winamp.player.log), {WM_COMMAND});
        return got.size() >= expected.size();
    });
    Sleep(200); /* nothing else may follow */
    got = FilterMessages(ReadMessageLog(winamp.player.log), {WM_COMMAND});
    EXPECT_SEQUENCE(expected, got);
}

class RemoteKeyTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(RemoteKeyTest, NumberOfASecondStartReachesWinAmp)
{
    const ColumnCase &c = GetParam();
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=2\r\nRemoteType=" + std::to_string(c.remote_type) +
                     "\r\n[WinAmp]\r\n" + c.keys);
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));

    ASSERT_TRUE(program.start());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 300)) << "WinAmp counts as installed";
    EXPECT_EQ(0, program.runSecond("5"));
    EXPECT_EQ(0, program.runSecond("4"));
    EXPECT_EQ(0, program.runSecond("6"));
    ExpectCommands(winamp, {{"main", WM_COMMAND, 40045, 0, "posted"},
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
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    ASSERT_TRUE(program.start());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 300));
    std::string ini = program.dir().read("MIRABEAM.INI");
    EXPECT_NE(std::string::npos, ini.find("[WinAmp]\r\n")) << ini.substr(0, 400);
    EXPECT_NE(std::string::npos, ini.find("\nPlay_1=13\r\n")) << "Tekram Play/Pause";
    EXPECT_NE(std::string::npos, ini.find("\nStop_1=14\r\n"));
    EXPECT_EQ(std::string::npos, ini.find("_0=")) << "no keyboard keys";

    EXPECT_EQ(0, program.runSecond("13")) << "Play/Pause";
    EXPECT_EQ(0, program.runSecond("14")) << "Stop";
    ExpectCommands(winamp, {{"main", WM_COMMAND, 40045, 0, "posted"},
                            {"main", WM_COMMAND, 40047, 0, "posted"}});
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace
