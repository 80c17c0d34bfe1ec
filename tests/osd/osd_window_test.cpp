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

const char *statusText;
int StatusLine(char *out, int size)
{
    if (!statusText)
        return 0;
    lstrcpynA(out, statusText, size);
    return 1;
}

int FunctionOf(int player, const char *name)
{
    for (int f = 0; f < PlayerCatalogue[player].function_count; ++f)
        if (!strcmp(FunctionName(player, f), name))
            return f;
    return -1;
}

/* The observer for one key of player whose function ran (or not). */
void Tell(int player, const char *function, int ran, int assigned = 0)
{
    KeyEvent event = {1, 5, 0, GetTickCount()};
    KeyOutcome outcome = {player, function ? FunctionOf(player, function) : -1, ran, assigned};
    OsdKeyObserver(&event, &outcome);
}

TEST(OsdObserver, ShowsWhatRanAndNothingElse)
{
    OsdPosition = 1;
    OsdSeconds = 100;
    IRE75 = 0;
    OsdHooks.status_line = 0;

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

    statusText = "00:12:34";
    OsdHooks.status_line = StatusLine;
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ("Play\r\n00:12:34", Shown());
    statusText = "A song\r\nwith a break";
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ("Play\r\nA song  with a break", Shown()) << "the second line stays one line";
    statusText = 0;
    Tell(PLAYER_WINAMP, "Pause", 1);
    EXPECT_EQ("Pause", Shown()) << "the slot has no line";
    OsdHooks.status_line = 0;
    EXPECT_EQ(first, OsdWindow());

    /* Off hides a shown display and shows nothing. */
    OsdPosition = 0;
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ("(hidden)", Shown());
    OsdPosition = 1;
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ("Play", Shown());
    EXPECT_EQ(first, OsdWindow()) << "one window";

    /* After the program's end has begun, keys show nothing. */
    OsdStop();
    EXPECT_EQ(nullptr, OsdWindow());
    Tell(PLAYER_WINAMP, "Play", 1);
    EXPECT_EQ(nullptr, OsdWindow());
}

}  // namespace

namespace {

/* The composition root's second line: what is playing and the playing
 * time as the status display was last told them; nothing before it was
 * told, and nothing once it forgot (its start and stop). */
TEST(OsdObserver, SecondLineIsWhatIsPlayingAndTheTime)
{
    ConnectSubsystems();
    ASSERT_TRUE(OsdHooks.status_line);
    EXPECT_EQ((KeyObserver)OsdKeyObserver, KeyPathHooks.observers[KEY_OBSERVER_OSD]);
    char line[64];
    NowPlayingReset();
    EXPECT_EQ(0, OsdHooks.status_line(line, sizeof line)) << "nothing told yet";
    ShowStatusItem(STATUS_TITLE, 3);
    EXPECT_EQ(0, OsdHooks.status_line(line, sizeof line)) << "a title is no time";
    ShowStatusItem(STATUS_TIME, PackStatusTime(1, 2, 3));
    ASSERT_EQ(1, OsdHooks.status_line(line, sizeof line));
    EXPECT_STREQ("01:02:03", line);
    NowPlayingSetName("Artist - Title");
    ASSERT_EQ(1, OsdHooks.status_line(line, sizeof line));
    EXPECT_STREQ("Artist - Title  01:02:03", line);
    ASSERT_EQ(1, OsdHooks.status_line(line, 10));
    EXPECT_STREQ("Artist - ", line) << "cut to its buffer";
    NowPlayingReset();
    EXPECT_EQ(0, OsdHooks.status_line(line, sizeof line)) << "forgotten";
}

}  // namespace
