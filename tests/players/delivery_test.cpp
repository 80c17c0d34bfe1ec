/* Every own function of every player, executed in this process against the
 * nine running player stand-ins: the selected player's stand-in receives
 * exactly the expected messages, every other one receives nothing. The hook
 * library is not installed here, so key messages arrive with the marker. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "players/catalogue.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"

namespace {

// Lies outside what Interesting() lets through, so a marker never appears in a compared sequence.
const unsigned SYNC = WM_APP + 1;
/* Expected lParam placeholder: the handle of the stand-in's button with the
 * id in the low bits. */
const unsigned long BUTTON = 0x80000000ul;
const unsigned MENU_PICK_BASE = 30000;

// The first four members are fixed by the table below. The others describe the running process:
// Start() sets them, and Stop() clears the handle and the window.
struct StandIn {
    int player;
    const char *file;
    const char *window_class;  /* how the test itself recognises the window */
    const char *window_title;
    HANDLE process;
    DWORD pid;
    HWND window;
    // Path of the file in which the process records the messages it receives.
    std::string log;
    // Number of the last marker posted. It restarts at 0 with each new process, whose log is new
    // as well.
    unsigned long syncs;
    // How many log records have been dealt with already. The next collection begins at this index,
    // so the log may only grow while the process lives.
    size_t consumed;
};

// Must stay in catalogue order without gaps, because Of() and the per-player results go by
// position. "None" has no entry.
StandIn standIns[] = {
    {1, "CTDVDPLY.EXE", nullptr, "Creative PC-DVD Player"},
    {2, "DVDPLAY.EXE", "Creative PC-DVD Encore", nullptr},
    {3, "WINAMP.EXE", "Winamp v1.x", nullptr},
    {4, "DVDPLAYER.EXE", nullptr, "QI Remote Control"},
    {5, "CTPLAY.EXE", nullptr, "Creative PlayCenter"},
    {6, "VIEWDVD.EXE", nullptr, "LuxSonor DVD player"},
    {7, "PC-DVD.EXE", nullptr, "PC-DVD Player"},
    {8, "STATION.EXE", "Detached", nullptr},
    {9, "ECENTER.EXE", nullptr, "Entertainment Center"},
};

ScratchDir *dir;

// Catalogue numbers begin at 1 here: Of(3) is standIns[2], WinAmp. Player 0 must not be passed.
StandIn &Of(int player) { return standIns[player - 1]; }

struct WindowSearch {
    const StandIn *s;
    HWND found;
};

// TRUE continues the enumeration and FALSE ends it, so the first window that passes all checks is
// taken.
BOOL CALLBACK MatchTop(HWND w, LPARAM l)
{
    WindowSearch *search = (WindowSearch *)l;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char text[128];
    // Titles and classes alone are not enough: a window of another process could carry the same
    // text.
    if (pid != search->s->pid)
        return TRUE;
    if (search->s->window_class &&
        (!GetClassNameA(w, text, sizeof text) || strcmp(text, search->s->window_class) != 0))
        return TRUE;
    if (search->s->window_title && (GetWindowTextA(w, text, sizeof text) < 0 ||
                                    strcmp(text, search->s->window_title) != 0))
        return TRUE;
    search->found = w;
    return FALSE;
}

// A wait of zero only asks for the state: a timeout means that the process has not ended. A null
// handle counts as not running.
bool Running(const StandIn &s) { return s.process && WaitForSingleObject(s.process, 0) == WAIT_TIMEOUT; }

void Start(StandIn &s)
{
    // All players are copies of one program. They get nothing but a log path as argument, so the
    // file name is what tells them apart.
    std::string exe = dir->file(s.file);
    // FALSE allows overwriting, which a restart within the same folder needs.
    CopyFileA((SupportDir() + "\\player_standin.exe").c_str(), exe.c_str(), FALSE);
    s.log = exe + ".log";
    // An old log would still hold the markers of the previous process, and their numbers would
    // match the restarted count.
    DeleteFileA(s.log.c_str());
    s.syncs = 0;
    s.consumed = 0;
    s.window = 0;
    s.process = StartProcess(exe, "\"" + s.log + "\"", &s.pid);
    ASSERT_NE(nullptr, s.process) << s.file;
    // The process exists before its window does, and messages can be delivered only once the
    // window is there.
    ASSERT_TRUE(WaitFor([&] {
        WindowSearch search = {&s, 0};
        EnumWindows(MatchTop, (LPARAM)&search);
        s.window = search.found;
        return s.window != 0;
    })) << s.file << " shows no window";
}

void Stop(StandIn &s)
{
    // Makes a repeated call harmless. A process that has ended by itself still passes this line,
    // so that its handle gets closed.
    if (!s.process)
        return;
    if (Running(s)) {
        PostMessageA(s.window, WM_CLOSE, 0, 0);
        if (WaitExit(s.process, 3000) == -1)
            TerminateProcess(s.process, 1);
    }
    CloseHandle(s.process);
    s.process = 0;
    s.window = 0;
}

void EnsureAllRunning()
{
    for (StandIn &s : standIns)
        if (!Running(s)) {
            // Releases the handle of the ended process before Start() overwrites it.
            Stop(s);
            Start(s);
        }
}

// Decides what counts as delivery: commands, keys, close requests and private window messages.
// Painting, focus and similar traffic depends on the system and is left out.
bool Interesting(unsigned m)
{
    switch (m) {
    case WM_COMMAND: case WM_SYSCOMMAND: case WM_CLOSE: case WM_KEYDOWN: case WM_KEYUP:
    case WM_CHAR: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
        return true;
    }
    // Encore's own messages fall into this range: 8678 lies between WM_USER (1024) and WM_APP
    // (32768). The marker, WM_APP + 1, does not.
    return m >= WM_USER && m < WM_APP;
}

/* Posts a marker behind whatever was posted before; once the stand-in has
 * logged it, everything before it has been received. */
void PostSync(StandIn &s) { PostMessageA(s.window, SYNC, ++s.syncs, 0); }

MessageSequence CollectSync(StandIn &s)
{
    MessageSequence got;
    size_t at = 0;
    bool seen = WaitFor([&] {
        MessageSequence all = ReadMessageLog(s.log);
        for (size_t i = s.consumed; i < all.size(); ++i)
            if (all[i].message == SYNC && all[i].wparam == s.syncs && all[i].window == "main") {
                // Takes the records before the marker. With consumed at 4 and the marker at index
                // 6, got holds records 4 and 5, and consumed becomes 7.
                got.assign(all.begin() + s.consumed, all.begin() + i);
                at = i + 1;
                return true;
            }
        return false;
    });
    EXPECT_TRUE(seen) << s.file << " did not answer";
    // consumed stays where it was, so nothing is skipped unseen. The expectation above has already
    // failed the test.
    if (!seen)
        return got;
    s.consumed = at;
    MessageSequence kept;
    // Filtered only now, because consumed counts positions in the unfiltered log.
    for (const LoggedMessage &m : got)
        if (Interesting(m.message))
            kept.push_back(m);
    return kept;
}

MessageSequence Received(StandIn &s)
{
    PostSync(s);
    return CollectSync(s);
}

struct ButtonSearch {
    int id;
    HWND found;
};

// EnumChildWindows visits all descendants, so buttons inside a panel are found as well as those
// directly in the main window.
BOOL CALLBACK MatchButton(HWND w, LPARAM l)
{
    ButtonSearch *search = (ButtonSearch *)l;
    if (GetWindowLongA(w, GWL_ID) != search->id)
        return TRUE;
    search->found = w;
    return FALSE;
}

/* Fills in the button handles the expectations stand for. */
MessageSequence Resolve(MessageSequence expected, const StandIn &s)
{
    for (LoggedMessage &m : expected)
        if (m.lparam & BUTTON) {
            // The low 16 bits are the button's id: BUTTON | 10 gives 10. Small plain lParams, such
            // as the 1 to 5 of player 1's arrow and OK commands, lack the top bit and stay
            // unchanged.
            ButtonSearch search = {(int)(m.lparam & 0xFFFF), 0};
            EnumChildWindows(s.window, MatchButton, (LPARAM)&search);
            EXPECT_NE(nullptr, search.found) << "no button " << search.id;
            m.lparam = (unsigned long)search.found;
        }
    return expected;
}

typedef MessageSequence Seq;

// Joins two sequences in order. The first is taken by value, so neither operand changes and
// expressions can be chained.
Seq operator+(Seq a, const Seq &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The marker fills the high word and the virtual key the low word, which is how a key message
// looks before the marker is taken out.
unsigned long Marked(unsigned vk) { return ((unsigned long)KEY_MARKER << 16) | vk; }
// wParam is built as Windows does it for WM_COMMAND, with the notification code above the id.
Seq Cmd(unsigned id, unsigned code = 0, unsigned long l = 0) { return {{"main", WM_COMMAND, ((unsigned long)code << 16) | id, l}}; }
Seq Msg(unsigned message, unsigned long w) { return {{"main", message, w, 0}}; }
// Key down without a key up. Players 4, 6 and 7 are driven by this alone, while player 1's menu
// keys use Press(), where the release must follow too.
Seq Down(unsigned vk) { return {{"main", WM_KEYDOWN, Marked(vk), 0}}; }
Seq Press(unsigned vk) { return Down(vk) + Seq{{"main", WM_KEYUP, Marked(vk), 0}}; }
// Opens a menu and walks to entry n: Menu(1424, 2) is the command, two Downs and one Return,
// without any key up. That is what the "Widescreen TV" row spells out by hand. The command is a
// full wParam, so 0x000113C4 means id 5060 with code 1.
Seq Menu(unsigned long command, int n)
{
    Seq s = {{"main", WM_COMMAND, command, 0}};
    for (int k = 0; k < n; ++k)
        s = s + Down(VK_DOWN);
    return s + Down(VK_RETURN);
}
// A click is received by the button's parent, with the id in wParam and the button itself in
// lParam. Resolve() replaces the placeholder with the handle.
Seq Click(const char *parent, unsigned id) { return {{parent, WM_COMMAND, id, BUTTON | id}}; }
// Entertainment Center expects code 1 with its commands: Ec(5041) gives wParam 0x000113B1.
Seq Ec(unsigned id) { return Cmd(id, 1); }

// The name under which the log records messages that arrive at a panel and not at the main window.
const char P100[] = "panel:100";
const char P101[] = "panel:101";

struct Case {
    int player;
    // Position among the player's own functions, as ExecuteFunction takes it.
    int function;
    // Compared with FunctionName(), so a shifted numbering is reported as such and not just as a
    // wrong message.
    const char *name;
    Seq expected;
};

const std::vector<Case> &Cases()
{
    // Built on the first call and then shared. Each player's rows run from 0 up to its last own
    // function; for player 1 that is 34, since 5 of its 40 are general. A new function needs a row
    // here, because the test executes only what is listed. Two rows give the wParam raw:
    // 0x0002052F is id 1327 with code 2, and 0x00020530 is id 1328 with code 2.
    static const std::vector<Case> cases = {
        {1, 0, "Play", Cmd(1320)},
        {1, 1, "Stop", Cmd(1321)},
        {1, 2, "Pause", Cmd(1322)},
        {1, 3, "Next", Cmd(1329)},
        {1, 4, "Previous", Cmd(1330)},
        {1, 5, "Fast Forward", Msg(WM_COMMAND, 0x0002052F)},
        {1, 6, "Fast Rewind", Msg(WM_COMMAND, 0x00020530)},
        {1, 7, "Slow Forward", Cmd(1325)},
        {1, 8, "Slow Backward", Cmd(1326)},
        {1, 9, "Step Forward", Cmd(1323)},
        {1, 10, "Step Backward", Cmd(1324)},
        {1, 11, "Left", Cmd(1426, 0, 1)},
        {1, 12, "Right", Cmd(1426, 0, 2)},
        {1, 13, "Up", Cmd(1426, 0, 3)},
        {1, 14, "Down", Cmd(1426, 0, 4)},
        {1, 15, "OK", Cmd(1426, 0, 5)},
        {1, 16, "Root Menu", Seq{{"main", WM_KEYDOWN, Marked(0x76), 0}, {"main", WM_KEYUP, Marked(0x76), 0}}},
        {1, 17, "Title Menu", Press(0x77)},
        {1, 18, "Chapter Menu", Press(0x78)},
        {1, 19, "Subpicture Menu", Press(0x79)},
        {1, 20, "Audio Menu", Press(0x7A)},
        {1, 21, "Angle Menu", Press(0x7B)},
        {1, 22, "Eject", Cmd(1331)},
        {1, 23, "Mute", Cmd(1232)},
        {1, 24, "Volume Up", Cmd(1230)},
        {1, 25, "Volume Down", Cmd(1231)},
        {1, 26, "Next Subpicture", Press(0x71)},
        {1, 27, "Next Audio", Press(0x72)},
        {1, 28, "Next Angle", Press(0x73)},
        {1, 29, "PC Monitor", Menu(1424, 1)},
        {1, 30, "Widescreen TV", Seq{{"main", WM_COMMAND, 1424, 0}, {"main", WM_KEYDOWN, Marked(0x28), 0},
                                      {"main", WM_KEYDOWN, Marked(0x28), 0}, {"main", WM_KEYDOWN, Marked(0x0D), 0}}},
        {1, 31, "Standard TV", Menu(1424, 3)},
        {1, 32, "Letterbox", Menu(1424, 4)},
        {1, 33, "Pan/Scan", Menu(1424, 5)},
        {1, 34, "Source", Menu(1424, 6)},

        {2, 0, "Play", Msg(8678, 144)},
        {2, 1, "Stop", Msg(8678, 142)},
        {2, 2, "Pause", Msg(8678, 146)},
        {2, 3, "Next", Msg(8678, 147)},
        {2, 4, "Previous", Msg(8678, 145)},
        {2, 5, "Fast Forward", Msg(8678, 143)},
        {2, 6, "Fast Rewind", Msg(8678, 141)},
        {2, 7, "Left", Msg(8679, 2)},
        {2, 8, "Right", Msg(8679, 3)},
        {2, 9, "Up", Msg(8679, 0)},
        {2, 10, "Down", Msg(8679, 1)},
        {2, 11, "OK", Msg(8679, 4)},
        {2, 12, "Menu", Msg(8678, 190) + Msg(8680, 0)},
        {2, 13, "Eject", Msg(8678, 140)},
        {2, 14, "Mute", Msg(8682, 0)},
        {2, 15, "Volume Up", Msg(8678, 160)},
        {2, 16, "Volume Down", Msg(8678, 159)},
        {2, 17, "Next Audio", Msg(8681, 4)},
        {2, 18, "Next Caption", Msg(8681, 6)},

        {3, 0, "Play", Cmd(40045)},
        {3, 1, "Stop", Cmd(40047)},
        {3, 2, "Pause", Cmd(40046)},
        {3, 3, "Next", Cmd(40048)},
        {3, 4, "Previous", Cmd(40198)},
        {3, 5, "Fast Forward", Cmd(40060)},
        {3, 6, "Fast Rewind", Cmd(40061)},
        {3, 7, "Eject", Cmd(40029)},
        {3, 8, "Volume Up", Cmd(40058)},
        {3, 9, "Volume Down", Cmd(40059)},
        {3, 10, "Next 10", Cmd(40195)},
        {3, 11, "Prev 10", Cmd(40197)},

        {4, 0, "Play/Pause", Down('P')},
        {4, 1, "Stop", Down('S')},
        {4, 2, "Next", Down(0x22)},
        {4, 3, "Previous", Down(0x21)},
        {4, 4, "Fast Forward", Down('F')},
        {4, 5, "Fast Rewind", Down('B')},
        {4, 6, "Left", Down(0x25)},
        {4, 7, "Right", Down(0x27)},
        {4, 8, "Up", Down(0x26)},
        {4, 9, "Down", Down(0x28)},
        {4, 10, "OK", Down(0x0D)},
        {4, 11, "Menu", Down('T')},
        {4, 12, "Eject", Down('E')},
        {4, 13, "Mute", Down('M')},

        {5, 0, "Play This Disc", Cmd(2103)},
        {5, 1, "Play", Cmd(1007)},
        {5, 2, "Stop", Cmd(1008)},
        {5, 3, "Pause", Cmd(1009)},
        {5, 4, "Next", Cmd(1014)},
        {5, 5, "Previous", Cmd(1011)},
        {5, 6, "Fast Forward", Cmd(1013)},
        {5, 7, "Fast Rewind", Cmd(1012)},
        {5, 8, "Slow Forward", Cmd(1018)},
        {5, 9, "Step Forward", Cmd(1017)},
        {5, 10, "Left", Cmd(1035)},
        {5, 11, "Right", Cmd(1036)},
        {5, 12, "Up", Cmd(1037)},
        {5, 13, "Down", Cmd(1038)},
        {5, 14, "OK", Cmd(1039)},
        {5, 15, "Root Menu", Menu(1031, 1)},
        {5, 16, "Title Menu", Menu(1031, 2)},
        {5, 17, "Chapter Menu", Menu(1031, 3)},
        {5, 18, "Subpicture Menu", Menu(1031, 4)},
        {5, 19, "Audio Menu", Menu(1031, 5)},
        {5, 20, "Angle Menu", Menu(1031, 6)},
        {5, 21, "Eject", Cmd(1010)},
        {5, 22, "Mute", Cmd(1057)},

        {6, 0, "Play", Down('P')},
        {6, 1, "Stop", Down('O')},
        {6, 2, "Pause", Down('U')},
        {6, 3, "Next", Down(0x22)},
        {6, 4, "Previous", Down(0x21)},
        {6, 5, "Fast Forward", Down('F')},
        {6, 6, "Fast Rewind", Down('W')},
        {6, 7, "Step Forward", Down('E')},
        {6, 8, "Fast Play", Down(0x75)},
        {6, 9, "Slow Play", Down(0x76)},
        {6, 10, "Left", Down(0x25)},
        {6, 11, "Right", Down(0x27)},
        {6, 12, "Up", Down(0x26)},
        {6, 13, "Down", Down(0x28)},
        {6, 14, "OK", Down(0x0D)},
        {6, 15, "Root Menu", Down('R')},
        {6, 16, "Title Menu", Down('T')},
        {6, 17, "Subpicture Menu", Down('S')},
        {6, 18, "Audio Menu", Down('A')},
        {6, 19, "Angle Menu", Down('G')},
        {6, 20, "Volume Up", Down(0x6B)},
        {6, 21, "Volume Down", Down(0x6D)},
        {6, 22, "Letterbox", Down('B')},
        {6, 23, "Pan&Scan", Down('N')},

        {7, 0, "Play", Down('P')},
        {7, 1, "Stop", Down('O')},
        {7, 2, "Pause", Down('U')},
        {7, 3, "Fast Forward", Down('F')},
        {7, 4, "Fast Rewind", Down('W')},
        {7, 5, "Fast Play", Down(0x6B)},
        {7, 6, "Slow Play", Down(0x6D)},
        {7, 7, "Left", Down(0x25)},
        {7, 8, "Right", Down(0x27)},
        {7, 9, "Up", Down(0x26)},
        {7, 10, "Down", Down(0x28)},
        {7, 11, "OK", Down(0x0D)},
        {7, 12, "Root Menu", Down('R')},
        {7, 13, "Title Menu", Down('T')},
        {7, 14, "Subpicture Menu", Down('S')},
        {7, 15, "Audio Menu", Down('A')},
        {7, 16, "Angle Menu", Down('G')},

        /* Clicks reach the button's parent, a panel below the top window
         * for all but Stop and Eject. */
        {8, 0, "Play/Pause", Click(P100, 10)},
        {8, 1, "Stop", Click("main", 11)},
        {8, 2, "Fast Forward", Click(P100, 14)},
        {8, 3, "Fast Rewind", Click(P100, 13)},
        {8, 4, "Next", Click(P100, 16)},
        {8, 5, "Previous", Click(P100, 15)},
        {8, 6, "Slow Motion", Click(P100, 25)},
        {8, 7, "Left", Click(P101, 33)},
        {8, 8, "Right", Click(P101, 35)},
        {8, 9, "Up", Click(P101, 32)},
        {8, 10, "Down", Click(P101, 36)},
        {8, 11, "OK", Click(P101, 34)},
        {8, 12, "Menu", Click(P101, 30)},
        {8, 13, "Root Menu", Click(P101, 31)},
        {8, 14, "Eject", Click("main", 12)},
        {8, 15, "Mute", Down(0x2E)},
        {8, 16, "Volume Up", Down(0x6B)},
        {8, 17, "Volume Down", Down(0x6D)},
        {8, 18, "Repeat Mode", Click(P100, 18)},
        {8, 19, "Display", Click(P100, 19)},
        {8, 20, "TV/Monitor", Click(P100, 21)},
        {8, 21, "A-B", Click(P100, 24)},

        {9, 0, "Play", Ec(5041)},
        {9, 1, "Stop", Ec(5040)},
        {9, 2, "Pause", Ec(5042)},
        {9, 3, "Next", Ec(5005)},
        {9, 4, "Previous", Ec(5004)},
        {9, 5, "Fast Forward", Ec(5043)},
        {9, 6, "Fast Backward", Ec(5044)},
        {9, 7, "Frame Advance", Ec(5046)},
        {9, 8, "Eject", Ec(5045)},
        {9, 9, "Left", Ec(5052)},
        {9, 10, "Right", Ec(5053)},
        {9, 11, "Up", Ec(5050)},
        {9, 12, "Down", Ec(5051)},
        {9, 13, "OK", Ec(5054)},
        {9, 14, "Go Up", Ec(5076)},
        {9, 15, "Resume", Ec(5055)},
        {9, 16, "Resize", Ec(5061)},
        {9, 17, "Mute", Ec(5000)},
        {9, 18, "Volume Up", Ec(5001)},
        {9, 19, "Volume Down", Ec(5002)},
        {9, 20, "Root Menu", Menu(0x000113C4, 1)},
        {9, 21, "Title Menu", Menu(0x000113C4, 2)},
        {9, 22, "Chapter Menu", Menu(0x000113C4, 3)},
        {9, 23, "Angle Menu", Menu(0x000113C4, 4)},
        {9, 24, "Subtitle Menu", Menu(0x000113C4, 5)},
        {9, 25, "Language Menu", Menu(0x000113C4, 6)},
        {9, 26, "Control Panel", Ec(5094)},
        {9, 27, "DVD/CD Mode", Ec(1124)},
        {9, 28, "Media Mode", Ec(1123)},
    };
    // Returned by reference to the static table, so callers can hold references to its rows.
    return cases;
}

// Starting nine processes takes time, so they are shared by all tests of the suite. A test may
// close some of them; the next SetUp() starts those again.
class PlayerDelivery : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir = new ScratchDir; }
    static void TearDownTestSuite()
    {
        for (StandIn &s : standIns)
            Stop(s);
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        // Comes before the draining below, which needs a living window to answer the marker.
        EnsureAllRunning();
        for (StandIn &s : standIns)
            Received(s); /* start-up traffic is not the test's */
    }
    // SelectedPlayer is global, so a selection left behind would reach other tests.
    void TearDown() override { SelectedPlayer = PLAYER_NONE; }

    /* What each stand-in received since the last call. */
    std::vector<Seq> ReceivedByAll()
    {
        for (StandIn &s : standIns)
            PostSync(s);
        std::vector<Seq> got;
        for (StandIn &s : standIns)
            got.push_back(CollectSync(s));
        return got;
    }
};

TEST_F(PlayerDelivery, FindsEachPlayersWindowByItsClassOrTitle)
{
    SelectedPlayer = PLAYER_NONE;
    // All nine players are running at this point, and "None" must still match none of them.
    EXPECT_EQ(nullptr, FindPlayerWindow());
    for (const StandIn &s : standIns) {
        SelectedPlayer = s.player;
        EXPECT_EQ(s.window, FindPlayerWindow()) << s.file;
        /* The hook library's lookup of the same row. */
        EXPECT_EQ(s.window, FindWindowA(s.window_class, s.window_title)) << s.file;
    }
}

TEST_F(PlayerDelivery, EveryFunctionReachesOnlyTheSelectedPlayer)
{
    for (const Case &c : Cases()) {
        SCOPED_TRACE(std::string(PlayerCatalogue[c.player].name) + " / " + c.name);
        EXPECT_STREQ(c.name, FunctionName(c.player, c.function));
        SelectedPlayer = c.player;
        // Goes to whichever player SelectedPlayer names, so the selection has to be made first.
        ExecuteFunction(c.function);
        // The markers are posted after ExecuteFunction has returned, so they queue up behind
        // everything it posted.
        std::vector<Seq> got = ReceivedByAll();
        for (size_t k = 0; k < got.size(); ++k) {
            const StandIn &s = standIns[k];
            SCOPED_TRACE(std::string("at ") + s.file);
            // Only the selected player's expectation is resolved, as the button handles are those
            // of its own window. The others must have received nothing.
            Seq expected = s.player == c.player ? Resolve(c.expected, s) : Seq();
            EXPECT_SEQUENCE(expected, got[k]);
        }
    }
}

/* Refresh Video and Toggle 7.5 IRE have nothing to do yet; neither they nor
 * numbers outside the table reach any player. */
TEST_F(PlayerDelivery, GeneralAndOutOfRangeNumbersPostNothingToPlayers)
{
    for (int p = 0; p < PLAYER_COUNT; ++p) {
        SelectedPlayer = p;
        // Number of the first general function, directly behind the player's own ones: 17 - 5 = 12
        // for WinAmp, and 0 for "None".
        int own = PlayerCatalogue[p].function_count - GENERAL_FUNCTION_COUNT;
        SCOPED_TRACE(PlayerCatalogue[p].name);
        // own + 5 is one past the last general function and -1 one before the first. Start, Stop
        // and Shutdown are left out because they would act.
        for (int i : {own + GENERAL_REFRESH_VIDEO, own + GENERAL_TOGGLE_IRE, own + 5, -1})
            ExecuteFunction(i);
        for (const Seq &got : ReceivedByAll())
            EXPECT_SEQUENCE(Seq(), got);
    }
}

TEST_F(PlayerDelivery, PlayerNotRunningGetsNothing)
{
    for (StandIn &absent : standIns) {
        SCOPED_TRACE(absent.file);
        // One player at a time is missing while the other eight run, so a message that goes astray
        // has somewhere to show up.
        Stop(absent);
        SelectedPlayer = absent.player;
        EXPECT_EQ(nullptr, FindPlayerWindow());
        int own = PlayerCatalogue[absent.player].function_count - GENERAL_FUNCTION_COUNT;
        // Own functions only: "Start Player" among the general ones could bring the absent player
        // back.
        for (int i = 0; i < own; ++i)
            ExecuteFunction(i);
        /* Nor is anything posted to a null window, which would land here. */
        MSG stray;
        // Posting to a null window puts a message into the calling thread's own queue. The filter
        // value -1 picks out exactly such messages without a window and leaves those of real
        // windows alone.
        EXPECT_FALSE(PeekMessageA(&stray, (HWND)-1, 0, 0, PM_REMOVE))
            << "thread message " << stray.message;
        for (StandIn &s : standIns)
            if (Running(s)) {
                SCOPED_TRACE(std::string("at ") + s.file);
                EXPECT_SEQUENCE(Seq(), Received(s));
            }
        // Brings the player back before the next one is stopped.
        Start(absent);
    }
}

/* Records logged since the last sync, for a stand-in that has closed. */
MessageSequence LoggedAfterLastSync(const StandIn &s)
{
    MessageSequence all = ReadMessageLog(s.log), kept;
    for (size_t i = s.consumed; i < all.size(); ++i)
        if (Interesting(all[i].message))
            kept.push_back(all[i]);
    return kept;
}

/* General functions run whether or not the player runs: "Stop Player" closes
 * the running player the way that player closes, "Start Player" starts the
 * one that does not run. */
TEST_F(PlayerDelivery, GeneralFunctionsRunWhetherOrNotThePlayerRuns)
{
    struct StopCase {
        int player;
        // WinAmp is closed by WM_CLOSE and PlayCenter by its close command; the two stand for both
        // ways of closing.
        Seq expected;
    } stops[] = {{PLAYER_WINAMP, Msg(WM_CLOSE, 0)}, {PLAYER_PLAY_CENTER, Cmd(0xF060)}};
    for (const StopCase &c : stops) {
        StandIn &s = Of(c.player);
        SCOPED_TRACE(s.file);
        SelectedPlayer = c.player;
        // The general functions follow the player's own ones, so WinAmp's begin at 17 - 5 = 12.
        ExecuteFunction(PlayerCatalogue[c.player].function_count - GENERAL_FUNCTION_COUNT +
                        GENERAL_STOP_PLAYER);
        // Checked without waiting: "Stop Player" has to return only after the window has gone.
        EXPECT_FALSE(IsWindow(s.window));
        // Exit code 0 shows that the player ended by itself; Stop() would have terminated it with
        // 1.
        EXPECT_EQ(0, WaitExit(s.process, 3000));
        EXPECT_SEQUENCE(c.expected, LoggedAfterLastSync(s));
        for (StandIn &other : standIns)
            if (Running(other)) {
                SCOPED_TRACE(std::string("at ") + other.file);
                EXPECT_SEQUENCE(Seq(), Received(other));
            }
    }

    /* Started without arguments, the stand-in takes its log from the
     * environment it inherits. */
    StandIn &s = Of(PLAYER_WINAMP);
    TestInstall install;
    // The program file is still in the folder from Start(); only its process has ended.
    RegisterAppPath(install, "WINAMP.EXE", dir->file("WINAMP.EXE"));
    // The new process then begins an empty log, which fits the counters reset below.
    DeleteFileA(s.log.c_str());
    SetEnvironmentVariableA("MIRABEAM_STANDIN_LOG", s.log.c_str());
    SelectedPlayer = PLAYER_WINAMP;
    // With a player window present, "Start Player" would have no reason to start anything, and the
    // test would prove nothing.
    ASSERT_EQ(nullptr, FindPlayerWindow());
    ExecuteFunction(PlayerCatalogue[PLAYER_WINAMP].function_count - GENERAL_FUNCTION_COUNT +
                    GENERAL_START_PLAYER);
    HWND started = 0;
    EXPECT_TRUE(WaitFor([&] { return (started = FindWindowA("Winamp v1.x", 0)) != 0; }));
    SetEnvironmentVariableA("MIRABEAM_STANDIN_LOG", 0);
    if (started) {
        /* Adopt it so that the suite uses and closes it like the others. */
        CloseHandle(s.process);
        // Fresh process and fresh log, so both counters begin again, just as in Start().
        s.syncs = 0;
        s.consumed = 0;
        GetWindowThreadProcessId(started, &s.pid);
        // The rights cover what the suite does with the handle: waiting for the end, terminating,
        // and asking for the exit code.
        s.process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, s.pid);
        s.window = started;
    }
}

/* The stand-ins' own behaviour that whole-program tests rely on. */
TEST_F(PlayerDelivery, StandInsCloseLikeThePlayers)
{
    for (StandIn &s : standIns) {
        SCOPED_TRACE(s.file);
        // Only these two take the close command; the other seven must ignore it.
        bool closes_on_sc_close = s.player == PLAYER_PLAY_CENTER || s.player == PLAYER_ENTERTAINMENT_CENTER;
        DWORD_PTR result;
        SendMessageTimeoutA(s.window, WM_COMMAND, 0xF060, 0, SMTO_ABORTIFHUNG, 3000, &result);
        EXPECT_EQ(closes_on_sc_close, !IsWindow(s.window));
        if (IsWindow(s.window)) {
            // Reached by the seven that survived the command; WM_CLOSE must end each of them.
            SendMessageTimeoutA(s.window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 3000, &result);
            EXPECT_FALSE(IsWindow(s.window));
        }
        EXPECT_EQ(0, WaitExit(s.process, 3000));
    }
}

/* With plain keys (what the players see once the marker is stripped), the
 * menu commands pick the entry that the Down count leads to. */
TEST_F(PlayerDelivery, StandInMenusPickTheEntryThatPlainKeysReach)
{
    // One row for each player with menus. The commands are the ones that Menu() uses in the table
    // of cases.
    struct MenuCase {
        int player;
        unsigned long command;
    } menus[] = {{1, 1424}, {5, 1031}, {9, 0x000113C4}};
    for (const MenuCase &m : menus) {
        StandIn &s = Of(m.player);
        SCOPED_TRACE(s.file);
        PostMessageA(s.window, WM_COMMAND, m.command, 0);
        PostMessageA(s.window, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(s.window, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(s.window, WM_KEYDOWN, VK_RETURN, 0);
        Seq got = Received(s);
        got = got + Received(s); /* the pick is posted behind the first sync */
        Seq expected = {{"main", WM_COMMAND, m.command, 0},
                        {"main", WM_KEYDOWN, VK_DOWN, 0},
                        {"main", WM_KEYDOWN, VK_DOWN, 0},
                        {"main", WM_KEYDOWN, VK_RETURN, 0},
                        {"main", WM_COMMAND, MENU_PICK_BASE + 2, 0}};
        EXPECT_SEQUENCE(expected, got);
    }
}

}  // namespace
