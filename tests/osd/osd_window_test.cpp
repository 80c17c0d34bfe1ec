/* The display's observer of the key path, in-process: what it shows for
 * which outcome, its second line, Off, and nothing after it was stopped. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

#include <string>

#include "app/connections.h"
#include "core/settings.h"
#include "display/lcd.h"
#include "display/status_item.h"
#include "display/name_source.h"
#include "display/now_playing.h"
#include "osd/osd.h"
#include "players/catalogue.h"

namespace {

HWND OsdWindow()
{
    return FindWindowA(OSD_WINDOW_CLASS, 0);
}

std::string Shown()
{
    HWND window = OsdWindow();
    if (!window || !IsWindowVisible(window))
        return "(hidden)";
    char text[300] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

const char *trackName, *trackTime;
int NowPlaying(char *name, int name_size, char *time, int time_size)
{
    if (!trackName && !trackTime)
        return 0;
    lstrcpynA(name, trackName ? trackName : "", name_size);
    lstrcpynA(time, trackTime ? trackTime : "", time_size);
    return 1;
}

/* What the display told of its wish to read what is playing. */
int wants, wantCalls;
void WantStatus(int on)
{
    wants = on;
    ++wantCalls;
}

int FunctionOf(int player, const char *name)
{
    for (int f = 0; f < PlayerCatalogue[player].function_count; ++f)
        if (!strcmp(FunctionName(player, f), name))
            return f;
    return -1;
}

/* The observer for one key of player whose function ran (or not). */
void Tell(int player, const char *function, int ran, int assigned = 0, int result = FUNCTION_DONE)
{
    KeyEvent event = {1, 5, 0, GetTickCount()};
    KeyOutcome outcome = {player, function ? FunctionOf(player, function) : -1, ran, assigned,
                          result};
    OsdKeyObserver(&event, &outcome);
}

TEST(OsdObserver, ShowsWhatRanAndNothingElse)
{
    OsdPosition = 1;
    OsdSeconds = 100;
    IRE75 = 0;
    OsdHooks.now_playing = 0;
    OsdHooks.want_status = WantStatus;

    Tell(PLAYER_WINAMP, 0, 0);
    Tell(PLAYER_WINAMP, "Volume Up", 0);
    Tell(PLAYER_WINAMP, "Volume Up", 0, 1);
    KeyEvent event = {1, 5, 0, GetTickCount()};
    KeyOutcome beyond = {PLAYER_WINAMP, PlayerCatalogue[PLAYER_WINAMP].function_count, 1, 0};
    OsdKeyObserver(&event, &beyond);
    EXPECT_EQ("(hidden)", Shown()) << "nothing ran, or nothing with a name";

    Tell(PLAYER_WINAMP, "Volume Up", 1);
    EXPECT_EQ("Volume Up", Shown());
    HWND first = OsdWindow();

    IRE75 = 1; /* as the function leaves it */
    Tell(PLAYER_WINAMP, "Toggle 7.5 IRE", 1);
    EXPECT_EQ("Toggle 7.5 IRE: on", Shown());
    Tell(PLAYER_WINAMP, "Stop Player", 1);
    EXPECT_EQ("Stop Player: WinAmp", Shown());
    Tell(PLAYER_NONE, "Start Player", 1);
    EXPECT_EQ("Start Player", Shown()) << "no player to name";
    Tell(PLAYER_NONE, "Refresh Video", 1);
    EXPECT_EQ("Refresh Video", Shown());

    trackTime = "00:12:34";
    OsdHooks.now_playing = NowPlaying;
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ("Play\r\n00:12:34", Shown());
    trackName = "A song\r\nwith a break";
    trackTime = "";
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ("Play\r\nA song  with a break", Shown()) << "the second line stays one line";
    trackName = "Artist - Title";
    trackTime = "01:02:03";
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ("Play\r\nArtist - Title  01:02:03", Shown());
    /* A function that reached no player says why, instead of what plays. */
    Tell(PLAYER_WINAMP, "Play", 1, 0, FUNCTION_PLAYER_NOT_RUNNING);
    EXPECT_EQ("Play\r\nWinAmp is not running", Shown());
    Tell(PLAYER_NONE, "Start Player", 1, 0, FUNCTION_NO_PLAYER);
    EXPECT_EQ("Start Player\r\nNo player selected", Shown());
    Tell(PLAYER_WINAMP, "Start Player", 1, 0, FUNCTION_PLAYER_RUNNING);
    EXPECT_EQ("Start Player: WinAmp\r\nWinAmp is already running", Shown());
    Tell(PLAYER_WINAMP, "Start Player", 1, 0, FUNCTION_PLAYER_NOT_FOUND);
    EXPECT_EQ("Start Player: WinAmp\r\nWinAmp was not found", Shown());
    trackName = trackTime = 0;
    Tell(PLAYER_WINAMP, "Pause", 1);
    EXPECT_EQ("Pause", Shown()) << "the slot has no line";
    OsdHooks.now_playing = 0;
    EXPECT_EQ(first, OsdWindow());
    /* Asked for what is playing once while shown. */
    EXPECT_EQ(1, wants);
    EXPECT_EQ(1, wantCalls);

    /* Off hides a shown display and shows nothing; nothing is read then. */
    OsdPosition = 0;
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ("(hidden)", Shown());
    EXPECT_EQ(0, wants);
    EXPECT_EQ(2, wantCalls);
    OsdPosition = 1;
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ("Play", Shown());
    EXPECT_EQ(first, OsdWindow()) << "one window";

    /* After the program's end has begun, keys show nothing. */
    OsdStop();
    EXPECT_EQ(nullptr, OsdWindow());
    EXPECT_EQ(0, wants) << "stopped: reads nothing";
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ(nullptr, OsdWindow());
    EXPECT_EQ(0, wants);
    OsdHooks.want_status = 0;
}

}  // namespace

namespace {

/* The composition root's second line: what is playing as the status
 * sources tell it, read while the display wants it and not otherwise. */
TEST(OsdObserver, SecondLineIsWhatIsPlayingReadWhileTheDisplayWantsIt)
{
    ConnectSubsystems();
    EXPECT_EQ((KeyObserver)OsdKeyObserver, KeyPathHooks.observers[KEY_OBSERVER_OSD]);
    EXPECT_EQ(DisplayNowPlaying, OsdHooks.now_playing);
    ASSERT_TRUE(OsdHooks.want_status);
    EXPECT_EQ(0u, NowPlayingWanted()) << "nothing read before anything shows it";
    NowPlayingSetName("Stale - Name");
    OsdHooks.want_status(1);
    EXPECT_EQ((unsigned)NOW_PLAYING_FOR_OSD, NowPlayingWanted());
    char name[64], time[NOW_PLAYING_TIME_SIZE];
    EXPECT_EQ(0, DisplayNowPlaying(name, sizeof name, time, sizeof time))
        << "what was known before the display wanted it is forgotten";
    OsdHooks.want_status(1);
    NowPlayingWant(NOW_PLAYING_FOR_WEB, 1);
    OsdHooks.want_status(0);
    EXPECT_EQ((unsigned)NOW_PLAYING_FOR_WEB, NowPlayingWanted()) << "one bit per reader";
    NowPlayingWant(NOW_PLAYING_FOR_WEB, 0);
    EXPECT_EQ(0u, NowPlayingWanted());
}

}  // namespace
