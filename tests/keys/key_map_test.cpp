/* Key maps read from hand-edited INI files, write-through of assignments,
 * and the assign path with its question and re-entry guard. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include <stdio.h>
#include <vector>

#include "app/main_window.h"
#include "app/network_keys.h"
#include "core/contract.h"
#include "core/key_event.h"
#include "core/settings.h"
#include "keys/key_map.h"
#include "remote/lirc_codes.h"
#include "remote/lirc_key_queue.h"
#include "players/catalogue.h"
#include "remote/remote.h"
#include "support/product_window.h"

namespace {

/* WinAmp: 0 "Play", 1 "Stop", 2 "Pause", ..., 12 "Start Player". */
enum { PLAY = 0, STOP = 1, PAUSE = 2, NEXT = 3, VOLUME_UP = 8, START_PLAYER = 12 };

// Builds the INI key of one map entry from the function's name and the source column: WinAmp, PLAY
// and 1 give "Play_1".
std::string Key(int player, int f, int source)
{
    return std::string(FunctionName(player, f)) + "_" + std::to_string(source);
}

std::string Line(int player, int f, int source, const std::string &value)
{
    return Key(player, f, source) + "=" + value + "\r\n";
}

// Fixture for tests that load real INI text into the key maps. The maps, SelectedPlayer and
// AssigningFunction are global and outlive a test, so each test loads its own text first and
// TearDown clears up after it.
class KeyMapTest : public ::testing::Test {
protected:
    void Load(const std::string &ini)
    {
        main_.dir().write("MIRABEAM.INI", ini);
        // With three null arguments Windows drops its cached copy of the file, so that the load
        // sees the text just written and not an earlier one.
        WritePrivateProfileStringA(0, 0, 0, iniPath);
        LoadKeyMaps();
    }
    int Entry(int player, int f, int source) { return PlayerCatalogue[player].key_map[f][source]; }
    /* The value of an INI key as the file on disk holds it, or "(none)". */
    std::string OnDisk(const char *section, const std::string &key)
    {
        std::string text = main_.iniText();
        size_t at = text.find(std::string("[") + section + "]");
        if (at == std::string::npos)
            return "(none)";
        // The section ends at the next line that begins with a bracket, or at the end of the file,
        // so a key of the same name under another player is not found.
        size_t end = text.find("\n[", at + 1);
        std::string body = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The leading line break ties the match to the start of a line, so a key that merely ends
        // in the same text does not count.
        size_t line = body.find("\n" + key + "=");
        if (line == std::string::npos)
            return "(none)";
        // Skips the line break and the equals sign around the key. In "\nPlay_1=5" the match is at
        // 0 and the key has 6 characters, so the value starts at 8.
        size_t value = line + key.size() + 2;
        return body.substr(value, body.find_first_of("\r\n", value) - value);
    }
    void TearDown() override
    {
        // Assign mode ends before the maps are emptied; left on, it would make the next test's
        // dispatched keys assignments. The empty file gives empty maps, because only a missing
        // file brings the defaults.
        AssigningFunction = -1;
        Load("");
    }

    ProductWindow main_;
};

TEST_F(KeyMapTest, HandEditedValuesLoadWithoutHarm)
{
    const int W = PLAYER_WINAMP;
    // Each line is one way an edited file can go wrong: no number, a negative code, too many
    // digits, a section of no known player. The twenty-digit value for NEXT has no expectation of
    // its own; the load only has to get past it.
    Load("[WinAmp]\r\n" + Line(W, PLAY, 1, "5") + Line(W, STOP, 1, "abc") +
         Line(W, PAUSE, 1, "-7") + Line(W, NEXT, 1, "99999999999999999999") +
         Line(W, VOLUME_UP, 2, "5") + Line(W, PLAY, 0, "29") + Line(W, STOP, 0, "285") +
         Line(W, PLAY, 12, "3") + Line(W, START_PLAYER, 4, "2147483647") +
         "[None]\r\n" + Line(PLAYER_NONE, 0, 1, "44") +
         "[DVD Station]\r\n" + Line(PLAYER_DVD_STATION, 2, 1, "5") +
         "[Mystery Player]\r\nPlay_1=6\r\n");

    EXPECT_EQ(5, Entry(W, PLAY, 1));
    EXPECT_EQ(0, Entry(W, STOP, 1)) << "a value that is no number reads as the INI reading gives it";
    EXPECT_EQ(-1, Entry(W, PAUSE, 1)) << "negative codes are no key";
    EXPECT_EQ(29, Entry(W, PLAY, 0));
    EXPECT_EQ(285, Entry(W, STOP, 0));
    EXPECT_EQ(3, Entry(W, PLAY, 12)) << "every column is read, selected remote or not";
    EXPECT_EQ(44, Entry(PLAYER_NONE, 0, 1)) << "None's section is \"None\"";
    EXPECT_EQ(-1, Entry(W, PLAY, 3));
    EXPECT_EQ(5, Entry(PLAYER_DVD_STATION, 2, 1));

    SelectedPlayer = W;
    EXPECT_EQ(PLAY, FindFunctionForKey(5, 1));
    EXPECT_EQ(VOLUME_UP, FindFunctionForKey(5, 2)) << "columns are separate";
    // The unreadable "abc" was stored as 0, which is a valid code and not the mark of an empty
    // entry, so key 0 now finds Stop.
    EXPECT_EQ(STOP, FindFunctionForKey(0, 1));
    EXPECT_EQ(PLAY, FindFunctionForKey(29, 0));
    // 285 is 29 + 256, the same scan code with the extended flag added, and must not be reduced to
    // 29.
    EXPECT_EQ(STOP, FindFunctionForKey(285, 0)) << "the extended flag makes another key";
    EXPECT_EQ(START_PLAYER, FindFunctionForKey(2147483647, 4));
    // PLAY holds -1 in this column, so comparing codes alone would return function 0; negative
    // codes have to be refused before the search.
    EXPECT_EQ(-1, FindFunctionForKey(-1, 3)) << "unassigned entries match no key";
    EXPECT_EQ(-1, FindFunctionForKey(-7, 1));
    EXPECT_EQ(-1, FindFunctionForKey(6, 1));
    // KEY_SOURCE_COUNT is the first column past the end. It, -1 and a huge source must be turned
    // away before they index a row.
    EXPECT_EQ(-1, FindFunctionForKey(5, KEY_SOURCE_COUNT));
    EXPECT_EQ(-1, FindFunctionForKey(5, -1));
    EXPECT_EQ(-1, FindFunctionForKey(5, 1000000));

    SelectedPlayer = PLAYER_NONE;
    EXPECT_EQ(0, FindFunctionForKey(44, 1)) << "None's Start Player is function 0";
}

TEST_F(KeyMapTest, SectionFullOfOtherKeysStillGivesItsAssignments)
{
    const int W = PLAYER_WINAMP;
    std::string junk;
    // These 3000 lines come to 87,780 bytes and stand both before and after the one real
    // assignment, so a reader with a fixed buffer for the section would lose it.
    for (int i = 0; i < 3000; ++i)
        junk += "Unknown function " + std::to_string(i) + "_1=" + std::to_string(i) + "\r\n";
    Load("[WinAmp]\r\n" + junk + Line(W, STOP, 1, "31") + junk);
    SelectedPlayer = W;
    EXPECT_EQ(STOP, FindFunctionForKey(31, 1));
    // The line "Unknown function 7_1=7" is in the section, but its name belongs to no function, so
    // its code must not run anything.
    EXPECT_EQ(-1, FindFunctionForKey(7, 1));
}

TEST_F(KeyMapTest, DuplicateCodeRunsTheLowestFunction)
{
    const int W = PLAYER_WINAMP;
    // The file names function 8 first, then 2, then 12. The answer is 2, so the function's index
    // decides and not the order of the lines.
    Load("[WinAmp]\r\n" + Line(W, VOLUME_UP, 7, "12") + Line(W, PAUSE, 7, "12") +
         Line(W, START_PLAYER, 7, "12"));
    SelectedPlayer = W;
    EXPECT_EQ(PAUSE, FindFunctionForKey(12, 7));
}

TEST_F(KeyMapTest, LoadKeepsTheSelectedPlayer)
{
    // Loading goes through every player's map; the selection made before it must still stand
    // afterwards.
    SelectedPlayer = PLAYER_PLAY_CENTER;
    Load("");
    EXPECT_EQ(PLAYER_PLAY_CENTER, SelectedPlayer);
}

TEST_F(KeyMapTest, StoreWritesThroughAndMinusOneDeletes)
{
    const int W = PLAYER_WINAMP;
    Load("[WinAmp]\r\n" + Line(W, STOP, 1, "9"));
    SelectedPlayer = W;

    StoreKeyAssignment(PLAY, 1, 5);
    EXPECT_EQ("5", OnDisk("WinAmp", Key(W, PLAY, 1))) << main_.iniText();
    EXPECT_EQ(PLAY, FindFunctionForKey(5, 1));

    // Storing -1 removes the line from the file instead of writing "-1", and empties the entry in
    // memory, so the old code 9 finds nothing.
    StoreKeyAssignment(STOP, 1, -1);
    EXPECT_EQ("(none)", OnDisk("WinAmp", Key(W, STOP, 1))) << main_.iniText();
    EXPECT_EQ(std::string::npos, main_.iniText().find("-1"));
    EXPECT_EQ(-1, FindFunctionForKey(9, 1));

    /* Out-of-range functions and sources change nothing. */
    std::string before = main_.iniText();
    // function_count is the first index past the player's functions. Comparing the whole file text
    // also catches a stray line written under a wrong name.
    StoreKeyAssignment(PlayerCatalogue[W].function_count, 1, 3);
    StoreKeyAssignment(-1, 1, 3);
    StoreKeyAssignment(PLAY, KEY_SOURCE_COUNT, 3);
    EXPECT_EQ(before, main_.iniText());

    /* What is on disk is what the next start loads. */
    LoadKeyMaps();
    // Reloading replaces the maps in memory, so these values can only have come from the file.
    EXPECT_EQ(5, Entry(W, PLAY, 1));
    EXPECT_EQ(-1, Entry(W, STOP, 1));
}

TEST_F(KeyMapTest, AssignFreeOrOwnKeyAsksNothing)
{
    const int W = PLAYER_WINAMP;
    Load("[WinAmp]\r\n" + Line(W, PLAY, 1, "5"));
    SelectedPlayer = W;
    // No question is expected here. The answerer keeps one from blocking the test, and its list of
    // texts shows at the end whether one appeared.
    BoxAnswerer boxes(IDNO);

    AssigningFunction = PLAY;
    EXPECT_EQ(1, AssignKey(5, 1)) << "the key the function already has";
    EXPECT_EQ("5", OnDisk("WinAmp", Key(W, PLAY, 1)));

    AssigningFunction = STOP;
    EXPECT_EQ(1, AssignKey(6, 1));
    EXPECT_EQ("6", OnDisk("WinAmp", Key(W, STOP, 1)));
    // AssigningFunction is still STOP after the first success, so a second key goes to the same
    // function and replaces 6 with 7.
    EXPECT_EQ(1, AssignKey(7, 1)) << "a function's old code is overwritten";
    EXPECT_EQ("7", OnDisk("WinAmp", Key(W, STOP, 1)));
    EXPECT_EQ(-1, FindFunctionForKey(6, 1));

    /* Right and left Ctrl differ by the extended flag: two functions. */
    AssigningFunction = NEXT;
    EXPECT_EQ(1, AssignKey(29, 0));
    AssigningFunction = PAUSE;
    EXPECT_EQ(1, AssignKey(29 + 256, 0));
    EXPECT_EQ(NEXT, FindFunctionForKey(29, 0));
    EXPECT_EQ(PAUSE, FindFunctionForKey(285, 0));

    // The streamed text is evaluated only when the expectation fails, and then the list has at
    // least one entry.
    EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0];
}

TEST_F(KeyMapTest, AssignWithoutAFunctionToAssignDoesNothing)
{
    Load("");
    SelectedPlayer = PLAYER_NONE;
    std::string before = main_.iniText();
    // -1 means that nothing is being assigned; 5 and 1000 lie past the functions of the None
    // player. All three must be refused without writing to the file.
    for (int f : {-1, 5, 1000}) {
        AssigningFunction = f;
        EXPECT_EQ(0, AssignKey(4, 1)) << f;
    }
    AssigningFunction = 0;
    EXPECT_EQ(0, AssignKey(-3, 1));
    EXPECT_EQ(0, AssignKey(4, KEY_SOURCE_COUNT));
    EXPECT_EQ(before, main_.iniText());
    // AssignKey refuses to run inside itself. Had one of the refusals above left that guard set,
    // this valid call would return 0 too.
    EXPECT_EQ(1, AssignKey(4, 1)) << "the guard was cleared on every early return";
}

// One answer to the reassign question with what must follow from it: AssignKey's result and the
// value each function has on disk, "(none)" standing for no line.
struct ReassignCase {
    int answer;
    int result;
    const char *play_on_disk;
    const char *stop_on_disk;
};

// KeyMapTest already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class ReassignTest : public KeyMapTest, public ::testing::WithParamInterface<ReassignCase> {};

TEST_P(ReassignTest, KeyHeldByAnotherFunctionAsksFirst)
{
    const ReassignCase &c = GetParam();
    const int W = PLAYER_WINAMP;
    Load("[WinAmp]\r\n" + Line(W, STOP, 3, "8"));
    SelectedPlayer = W;
    AssigningFunction = PLAY;
    int result;
    std::vector<std::string> asked;
    {
        // The answerer lives only in this block, around the one call that may ask; the texts are
        // copied out before it goes.
        BoxAnswerer boxes(c.answer);
        result = AssignKey(8, 3);
        asked = boxes.texts();
    }
    EXPECT_EQ(c.result, result);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("This key is already assigned to \"Stop\", reassign key to \"Play\"?", asked[0]);
    EXPECT_EQ(c.play_on_disk, OnDisk("WinAmp", Key(W, PLAY, 3)));
    EXPECT_EQ(c.stop_on_disk, OnDisk("WinAmp", Key(W, STOP, 3)));
    EXPECT_EQ(c.result ? PLAY : STOP, FindFunctionForKey(8, 3));
}

// Yes moves code 8: Play gains it and Stop's line disappears, so the code never has two owners. No
// leaves both entries as they were.
INSTANTIATE_TEST_SUITE_P(Answers, ReassignTest,
                         ::testing::Values(ReassignCase{IDYES, 1, "8", "(none)"},
                                           ReassignCase{IDNO, 0, "(none)", "8"}));

/* A window titled like the Assign Remote Key window, recording WM_CLOSE. */
struct AssignWindow {
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
    {
        // Counts the close request and does not pass it on, since DefWindowProc would destroy the
        // window while the test still uses it.
        if (m == WM_CLOSE) {
            ++closes;
            return 0;
        }
        if (m == WM_APP) {
            /* A key arriving while the question is shown. */
            DispatchKey((int)wp, (int)lp);
            // Counted after DispatchKey has returned, so a waiter that sees the count rise knows
            // the key has been dealt with.
            ++keysDuringQuestion;
            return 0;
        }
        return DefWindowProcA(w, m, wp, lp);
    }
    AssignWindow()
    {
        WNDCLASSA wc;
        ZeroMemory(&wc, sizeof wc);
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(0);
        wc.lpszClassName = "KeyMapTestAssignWindow";
        RegisterClassA(&wc);
        // The counters are static because Proc has no object to reach, so each new window has to
        // reset what the test before it counted.
        closes = 0;
        keysDuringQuestion = 0;
        window = CreateWindowExA(0, "KeyMapTestAssignWindow", ASSIGN_KEY_WINDOW_TITLE,
                                 WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, GetModuleHandleA(0), 0);
        // From here the key path knows which window is waiting for a key. The destructor takes the
        // handle back, so that no later key is aimed at a destroyed window.
        SetAssignKeyWindow(window);
    }
    ~AssignWindow()
    {
        DestroyWindow(window);
        SetAssignKeyWindow(0);
    }
    HWND window;
    static int closes;
    static int keysDuringQuestion;
};
int AssignWindow::closes;
int AssignWindow::keysDuringQuestion;

TEST_F(KeyMapTest, DispatchInAssignModeAssignsAndClosesTheWindow)
{
    const int W = PLAYER_WINAMP;
    Load("[WinAmp]\r\n" + Line(W, STOP, 1, "8"));
    SelectedPlayer = W;
    AssignWindow assign;
    ASSERT_NE(nullptr, assign.window);
    AssigningFunction = PLAY;

    {
        // Key 8 belongs to Stop, so the dispatch asks. After No the window stays open and PLAY is
        // still being assigned, which is why key 9 below needs no new setup.
        BoxAnswerer boxes(IDNO);
        DispatchKey(8, 1);
        // Gives a WM_CLOSE that was posted time to arrive; without pumping, a count of 0 would
        // prove nothing.
        PumpMessages(50);
        EXPECT_EQ(1u, boxes.texts().size());
    }
    EXPECT_EQ(0, AssignWindow::closes) << "No keeps the window open";
    EXPECT_EQ(STOP, FindFunctionForKey(8, 1));

    DispatchKey(9, 1);
    PumpMessages(50);
    EXPECT_EQ(1, AssignWindow::closes);
    EXPECT_EQ(PLAY, FindFunctionForKey(9, 1));
    EXPECT_EQ("9", OnDisk("WinAmp", Key(W, PLAY, 1)));
}

/* A key that came before the window opened, still queued when it opens, is
 * not assigned; the next key is. */
TEST_F(KeyMapTest, KeyFromBeforeTheWindowOpenedIsNotAssigned)
{
    const int W = PLAYER_WINAMP;
    Load("[WinAmp]\r\n");
    SelectedPlayer = W;
    AssignWindow assign;
    AssigningFunction = PLAY;
    // The time stamp is set back 50 ms, to before the window was made known. The time alone tells
    // this key from the next one, which is stamped now.
    KeyEvent early = {1, 5, 0, GetTickCount() - 50, KEY_EVENT_COUNTED};
    HandleKeyEvent(&early);
    PumpMessages(50);
    EXPECT_EQ(-1, FindFunctionForKey(5, 1));
    EXPECT_EQ(0, AssignWindow::closes) << "the window waits for a key of its own";

    KeyEvent later = {1, 6, 0, GetTickCount(), KEY_EVENT_COUNTED};
    HandleKeyEvent(&later);
    PumpMessages(50);
    EXPECT_EQ(PLAY, FindFunctionForKey(6, 1));
    EXPECT_EQ(1, AssignWindow::closes);
}

TEST_F(KeyMapTest, KeyDuringTheQuestionIsNeitherAssignedNorRun)
{
    const int W = PLAYER_WINAMP;
    Load("[WinAmp]\r\n" + Line(W, STOP, 1, "8") + Line(W, NEXT, 1, "4"));
    SelectedPlayer = W;
    AssignWindow assign;
    AssigningFunction = PLAY;
    {
        /* While the box is up, the key 4 arrives through the message loop. */
        BoxAnswerer boxes(IDYES, [&](HWND) {
            // Key 4 from source 1 travels in wParam and lParam and is dispatched by the window's
            // procedure. The loop then waits until it was handled, for at most about 3 seconds, so
            // that the key falls within the question.
            PostMessageA(assign.window, WM_APP, 4, 1);
            for (int i = 0; i < 300 && AssignWindow::keysDuringQuestion == 0; ++i)
                Sleep(10);
        });
        DispatchKey(8, 1);
        PumpMessages(50);
        // Key 4 belongs to Next, so without the guard it would raise a question of its own and the
        // count would be 2.
        EXPECT_EQ(1u, boxes.texts().size()) << "the second key asked nothing";
    }
    EXPECT_EQ(1, AssignWindow::keysDuringQuestion);
    EXPECT_EQ(NEXT, FindFunctionForKey(4, 1)) << "the guarded key stayed where it was";
    EXPECT_EQ(PLAY, FindFunctionForKey(8, 1));
    EXPECT_EQ(1, AssignWindow::closes) << "only the first key closed the window";
}

}  // namespace

namespace {

/* A first run: no INI file. Every player's remote columns of named keys get
 * their defaults, the INI file holds them, and loading it again gives the
 * same maps; the keyboard, IRMan and joystick columns stay empty. */
TEST_F(KeyMapTest, FirstRunStartsFromTheDefaultsAndWritesThem)
{
    // The file must be missing, not merely empty, for the load to count as a first run; that it
    // was not there to begin with is fine.
    ASSERT_TRUE(DeleteFileA(main_.ini().c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND);
    LoadKeyMaps();
    const int W = PLAYER_WINAMP;
    EXPECT_EQ(13, Entry(W, PLAY, 1)) << "Tekram Play/Pause is WinAmp's Play";
    EXPECT_EQ("13", OnDisk("WinAmp", Key(W, PLAY, 1)));
    EXPECT_EQ("34", OnDisk("WinAmp", Key(W, PLAY, 4))) << "X10 Play";

    KeyMapRow before[PLAYER_COUNT][64];
    int assigned = 0;
    for (int p = 0; p < PLAYER_COUNT; ++p) {
        const PlayerEntry &entry = PlayerCatalogue[p];
        // The copy has 64 rows for each player, so this has to stop the test before a longer
        // catalogue entry could write past them.
        ASSERT_LE(entry.function_count, 64);
        for (int f = 0; f < entry.function_count; ++f) {
            for (int s = 0; s < KEY_SOURCE_COUNT; ++s) {
                int code = entry.key_map[f][s];
                before[p][f][s] = code;
                if (code < 0)
                    continue;
                ++assigned;
                EXPECT_NE(s, 0) << entry.name << " " << Key(p, f, s) << ": no keyboard defaults";
                EXPECT_TRUE(s != 7 && s != 9) << Key(p, f, s) << ": no IRMan or joystick defaults";
                // A player's general functions are the last GENERAL_FUNCTION_COUNT of its list, so
                // a default may only appear at a lower index.
                EXPECT_LT(f, entry.function_count - GENERAL_FUNCTION_COUNT)
                    << entry.name << " " << Key(p, f, s) << ": no general function by default";
                // Source 0 is the keyboard and remote type t uses column t + 1, so column 1 asks
                // for a key name of type 0. An empty name would mean a default on a button that
                // remote does not have.
                EXPECT_STRNE("", RemoteKeyName(s - 1, code)) << Key(p, f, s);
                // Compares the code with each lower function in the same column. The lowest
                // function wins a shared code, so a repeated default could never be reached.
                for (int g = 0; g < f; ++g)
                    EXPECT_NE(code, entry.key_map[g][s]) << entry.name << " " << Key(p, f, s)
                                                         << " twice in one column";
            }
        }
    }
    // Keeps the loops above from passing on maps that are nearly empty, where most entries are
    // skipped as unassigned.
    EXPECT_GT(assigned, 300);
    for (int f = 0; f < PlayerCatalogue[PLAYER_NONE].function_count; ++f)
        for (int s = 0; s < KEY_SOURCE_COUNT; ++s)
            EXPECT_EQ(-1, Entry(PLAYER_NONE, f, s));

    // The file exists by now, so after the flush this load takes its values from disk; equal maps
    // show that each default was written under a name the reader finds again.
    WritePrivateProfileStringA(0, 0, 0, iniPath);
    LoadKeyMaps();
    for (int p = 0; p < PLAYER_COUNT; ++p)
        for (int f = 0; f < PlayerCatalogue[p].function_count; ++f)
            for (int s = 0; s < KEY_SOURCE_COUNT; ++s)
                EXPECT_EQ(before[p][f][s], Entry(p, f, s)) << PlayerCatalogue[p].name << " "
                                                           << Key(p, f, s) << " as written";
}

TEST_F(KeyMapTest, AnExistingIniFileGetsNoDefaults)
{
    const std::string ini = "[Preferences]\r\nRemoteType=0\r\n[WinAmp]\r\nStop_0=31\r\n";
    // The empty text matters: a file without content still exists and must be treated like the
    // user's own, without defaults and without being rewritten.
    for (const std::string &text : {std::string(), ini}) {
        Load(text);
        const int W = PLAYER_WINAMP;
        EXPECT_EQ(-1, Entry(W, PLAY, 1)) << "ini: " << text;
        EXPECT_EQ(-1, Entry(PLAYER_CINEMASTER, 0, 3)) << "ini: " << text;
        EXPECT_EQ(text, main_.iniText()) << "the file is left as it was";
    }
}



/* What the key path told its observers. */
std::vector<KeyEvent> toldEvents;
// Copies the event, so that the list stays valid after the key path returns, and ignores the
// outcome.
void RecordTold(const KeyEvent *event, const KeyOutcome *) { toldEvents.push_back(*event); }

// Puts a recorder in the place of the on-screen display's observer, so that a test sees which keys
// got through and with what source and repeat count. The observer and RemoteType are global and
// are put back afterwards.
class KeyArrival : public KeyMapTest {
protected:
    void SetUp() override
    {
        saved_ = KeyPathHooks.observers[KEY_OBSERVER_OSD];
        KeyPathHooks.observers[KEY_OBSERVER_OSD] = RecordTold;
        toldEvents.clear();
        savedType_ = RemoteType;
    }
    void TearDown() override
    {
        KeyPathHooks.observers[KEY_OBSERVER_OSD] = saved_;
        RemoteType = savedType_;
        KeyMapTest::TearDown();
    }
    // Calls the page procedure directly instead of posting, so the key has been handled when the
    // call returns and no pumping is needed.
    void Remote(int code, LPARAM lparam) { MainPageProc(main_.window(), MSG_REMOTE_KEY, code, lparam); }
    KeyObserver saved_;
    int savedType_;
};

/* Keys posted by the reader of a remote type no longer selected are
 * dropped; keys from senders that name no type count for the selected one. */
TEST_F(KeyArrival, SerialKeysOfAnotherRemoteTypeAreDropped)
{
    // The low part of lParam is the reader's remote type plus one, or 0 for a sender that names
    // none. With type 2 selected, 3 is accepted and 1, the reader of type 0, is dropped.
    RemoteType = 2;
    Remote(5, 1);                           /* a Tekram reader's key, still queued */
    Remote(5, 1 | REMOTE_KEY_RELEASE);
    EXPECT_TRUE(toldEvents.empty());
    Remote(5, 3);                           /* the selected type's reader */
    Remote(5, 0);                           /* the hook library, a second instance */
    ASSERT_EQ(2u, toldEvents.size());
    EXPECT_EQ(3, toldEvents[0].source);
    EXPECT_EQ(5, toldEvents[0].code);
    EXPECT_EQ(0, toldEvents[0].repeat_count);
    EXPECT_EQ(1, toldEvents[1].repeat_count) << "the same key again at once: held";
    // The release carries code 0, not 5, and still ends the hold, so the next 5 starts again at
    // repeat count 0.
    Remote(0, 3 | REMOTE_KEY_RELEASE);
    Remote(5, 3);
    ASSERT_EQ(3u, toldEvents.size()) << "a release tells no observer";
    EXPECT_EQ(0, toldEvents[2].repeat_count) << "after the release: a new press";
}

// Zeroes the event first, so that fields not set here have a known value; snprintf cuts a long
// name to the field and ends it.
LircEvent NetworkEvent(const char *key, unsigned repeat)
{
    LircEvent event = {};
    event.repeat = repeat;
    snprintf(event.key, sizeof event.key, "%s", key);
    return event;
}

/* Network keys wait in the queue by their button's name; those of a reader
 * before a change of the remote type, or queued when the type changed, are
 * dropped, and a button learned on the way is marked so. */
TEST_F(KeyArrival, NetworkKeysOfAnEarlierReaderOrTypeAreDropped)
{
    // Slot 0 is taken by "BTN_A r", so that button always gives code 0 here and the first unknown
    // button is learned into slot 1.
    Load("[LIRC]\r\nKEY_0=BTN_A r\r\n");
    RemoteType = LIRC_REMOTE_TYPE;
    unsigned old_reader = LircQueueNewReader();
    LircEvent a = NetworkEvent("BTN_A r", 0), held = NetworkEvent("BTN_A r", 3);
    // The result 1 tells the caller to send the message that empties the queue. Later pushes
    // return 0 until TakeNetworkKeys has run, since one message covers them all.
    EXPECT_EQ(1, LircQueuePush(old_reader, &a, 100)) << "the first key asks for the message";
    EXPECT_EQ(0, LircQueuePush(old_reader, &held, 210)) << "one message for the queue";
    // A new reader number makes the two events already queued stale as well, not just those that
    // the old reader pushes from now on.
    unsigned reader = LircQueueNewReader();
    LircEvent fresh = NetworkEvent("BTN_NEW r", 0);
    EXPECT_EQ(0, LircQueuePush(reader, &fresh, 300)) << "the message is on its way already";
    EXPECT_EQ(0, LircQueuePush(old_reader, &a, 310)) << "the old reader's keys go nowhere";
    TakeNetworkKeys();
    ASSERT_EQ(1u, toldEvents.size()) << "only the current reader's key";
    EXPECT_EQ(LIRC_KEY_SOURCE, toldEvents[0].source);
    EXPECT_EQ(1, toldEvents[0].code) << "learned into the free slot";
    EXPECT_TRUE(toldEvents[0].flags & KEY_EVENT_LEARNED);
    EXPECT_STREQ("BTN_NEW r", LircSlotText(1));

    // The queue was emptied above, so this push asks for a message again. The event is the one the
    // old reader had in vain, now under the current number.
    EXPECT_EQ(1, LircQueuePush(reader, &held, 400));
    TakeNetworkKeys();
    ASSERT_EQ(2u, toldEvents.size());
    EXPECT_EQ(0, toldEvents[1].code);
    EXPECT_EQ(3, toldEvents[1].repeat_count) << "lircd's count";
    EXPECT_FALSE(toldEvents[1].flags & KEY_EVENT_LEARNED);

    EXPECT_EQ(1, LircQueuePush(reader, &a, 500));
    // The type changes between push and take, and the reader is still the current one; the event
    // must be dropped for its remote type alone.
    RemoteType = 0;
    TakeNetworkKeys();
    EXPECT_EQ(2u, toldEvents.size()) << "queued before a change of the remote type";
}

}  // namespace
