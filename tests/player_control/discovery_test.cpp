/* Finding players through their installers' registry entries, and the
 * player selection. */
#include <gtest/gtest.h>
#include <windows.h>
#include <ctype.h>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/selection.h"
#include "core/contract.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/frame_rate_state.h"
#include "players/catalogue.h"
#include "players/player_control.h"
#include "players/player_slots.h"
#include "support/installers.h"
#include "support/product_window.h"

namespace {

// Picks the registry entry a case fills in; Write turns it into the matching registration call.
enum Where { APP_PATH, YOURAPP, WINAMP_OPEN, MPACT_UNINSTALL };

struct RegistryValue {
    Where where;
    // Write ignores it for the other places, whose entry names are fixed there, so the table gives
    // 0.
    const char *executable; /* APP_PATH only */
    std::string value;
};

struct ExecutableCase {
    const char *what;
    const char *executable;
    std::vector<RegistryValue> values;
    std::string expected; /* "": not found */
};

// YOURAPP is an App Paths entry too, but under the fixed name YOURAPP.EXE, so a case can register
// it beside the player's own entry.
void Write(TestInstall &install, const RegistryValue &v)
{
    switch (v.where) {
    case APP_PATH:
        RegisterAppPath(install, v.executable, v.value);
        break;
    case YOURAPP:
        RegisterAppPath(install, "YOURAPP.EXE", v.value);
        break;
    case WINAMP_OPEN:
        RegisterWinAmpOpenCommand(install, v.value);
        break;
    case MPACT_UNINSTALL:
        RegisterUninstallString(install, "Mpact", v.value);
        break;
    }
}

/* 253 characters: with a file name of 5 the path has 259, the most a
 * 260-character buffer holds. */
const std::string kLongFolder = "C:\\" + std::string(250, 'a');
const std::string kMidFolder = "C:\\" + std::string(240, 'a');

// Each row is one test. In the row for the unquoted file with a space, the text after -f stops at
// "C:\Program"; cutting its last part leaves "C:", which gives "C:\ecenter\ecenter.exe". In the
// row for the station path that would not fit, the value has 255 characters and can be read, but
// the 253 of the folder plus the 12 of "\STATION.EXE" make 265. The winamp row with ';' loses its
// quotes and everything from the semicolon on, leaving "C:\W".
const ExecutableCase kExecutableCases[] = {
    {"App Paths", "CTPLAY.EXE", {{APP_PATH, "CTPLAY.EXE", "C:\\DVD\\CTPLAY.EXE"}},
     "C:\\DVD\\CTPLAY.EXE"},
    {"App Paths cut at ';'", "CTPLAY.EXE", {{APP_PATH, "CTPLAY.EXE", "C:\\DVD\\CTPLAY.EXE;C:\\DVD"}},
     "C:\\DVD\\CTPLAY.EXE"},
    {"nothing registered", "CTPLAY.EXE", {}, ""},
    {"another program's entry", "CTPLAY.EXE", {{APP_PATH, "DVDPLAY.EXE", "C:\\D\\DVDPLAY.EXE"}},
     ""},
    {"YOURAPP only serves STATION.EXE", "DVDPLAY.EXE", {{YOURAPP, 0, "C:\\S\\setup.exe"}}, ""},
    {"value longer than the buffer", "CTPLAY.EXE",
     {{APP_PATH, "CTPLAY.EXE", "C:\\" + std::string(300, 'x') + "\\CTPLAY.EXE"}}, ""},
    {"value of 259 characters", "CTPLAY.EXE",
     {{APP_PATH, "CTPLAY.EXE", kLongFolder + "\\" + std::string(5, 'b')}},
     kLongFolder + "\\" + std::string(5, 'b')},
    {"station by its setup program", "STATION.EXE",
     {{YOURAPP, 0, "C:\\Program Files\\Station\\setup.exe"}},
     "C:\\Program Files\\Station\\STATION.EXE"},
    {"station's own App Paths first", "STATION.EXE",
     {{APP_PATH, "STATION.EXE", "D:\\S\\STATION.EXE"}, {YOURAPP, 0, "C:\\Y\\setup.exe"}},
     "D:\\S\\STATION.EXE"},
    {"setup program without a folder", "STATION.EXE", {{YOURAPP, 0, "setup.exe"}}, "STATION.EXE"},
    {"station path that would not fit", "STATION.EXE", {{YOURAPP, 0, kLongFolder + "\\s"}},
     ""},
    {"winamp quoted command with argument", "WINAMP.EXE",
     {{WINAMP_OPEN, 0, "\"C:\\Program Files\\Winamp\\winamp.exe\" \"%1\""}},
     "C:\\Program Files\\Winamp\\winamp.exe"},
    {"winamp quote never closed", "WINAMP.EXE", {{WINAMP_OPEN, 0, "\"C:\\Winamp\\winamp.exe"}},
     "C:\\Winamp\\winamp.exe"},
    {"winamp unquoted command is taken whole", "WINAMP.EXE",
     {{WINAMP_OPEN, 0, "C:\\Winamp\\winamp.exe %1"}}, "C:\\Winamp\\winamp.exe %1"},
    {"winamp command cut at ';'", "WINAMP.EXE", {{WINAMP_OPEN, 0, "\"C:\\W;x\\winamp.exe\""}},
     "C:\\W"},
    {"ecenter by quoted uninstall file", "ECENTER.EXE",
     {{MPACT_UNINSTALL, 0, "C:\\WINDOWS\\IsUninst.exe -f\"C:\\Program Files\\Mpact\\Uninst.isu\""}},
     "C:\\Program Files\\Mpact\\ecenter\\ecenter.exe"},
    {"ecenter by unquoted uninstall file", "ECENTER.EXE",
     {{MPACT_UNINSTALL, 0, "C:\\WINDOWS\\IsUninst.exe -fC:\\Mpact\\Uninst.isu"}},
     "C:\\Mpact\\ecenter\\ecenter.exe"},
    {"ecenter unquoted file ends at a space", "ECENTER.EXE",
     {{MPACT_UNINSTALL, 0, "C:\\WINDOWS\\IsUninst.exe -fC:\\Program Files\\Mpact\\Uninst.isu"}},
     "C:\\ecenter\\ecenter.exe"},
    {"ecenter uninstall quote never closed", "ECENTER.EXE",
     {{MPACT_UNINSTALL, 0, "U.exe -f\"C:\\Mpact\\Uninst.isu"}}, "C:\\Mpact\\ecenter\\ecenter.exe"},
    {"ecenter first space not followed by -f", "ECENTER.EXE",
     {{MPACT_UNINSTALL, 0, "C:\\Program Files\\IsUninst.exe -f\"C:\\M\\Uninst.isu\""}}, ""},
    {"ecenter path that would not fit", "ECENTER.EXE",
     {{MPACT_UNINSTALL, 0, "U.exe -f" + kMidFolder + "\\u"}}, ""},
};

class DiscoveryTest : public ::testing::TestWithParam<ExecutableCase> {};

TEST_P(DiscoveryTest, FindPlayerExecutable)
{
    const ExecutableCase &c = GetParam();
    TestInstall install;
    for (const RegistryValue &v : c.values)
        Write(install, v);
    const char *found = FindPlayerExecutable(c.executable);
    // An empty expectation stands for a null result; an empty string from the search would fail
    // the test.
    if (!c.expected.empty())
        EXPECT_STREQ(c.expected.c_str(), found);
    else
        EXPECT_EQ(nullptr, found) << found;
}

// Test names may hold letters and digits but no spaces or punctuation, so those are dropped: "App
// Paths cut at ';'" becomes AppPathscutat. The descriptions must stay different from each other
// after this, because duplicate names are refused.
INSTANTIATE_TEST_SUITE_P(RegistryValues, DiscoveryTest, ::testing::ValuesIn(kExecutableCases),
                         [](const ::testing::TestParamInfo<ExecutableCase> &info) {
                             std::string name;
                             for (const char *p = info.param.what; *p; ++p)
                                 if (isalnum((unsigned char)*p))
                                     name += *p;
                             return name;
                         });

TEST(Discovery, FindUninstallFile)
{
    struct Case {
        std::string command;
        const char *expected;
    };
    // The option counts only as a lowercase -f directly after the first space. Two spaces, -F, or
    // another option in front therefore give null. An unquoted file ends at the next space, so "
    // -a" is not part of it.
    const Case cases[] = {
        {"C:\\WINDOWS\\IsUninst.exe -f\"C:\\Program Files\\X\\Uninst.isu\"",
         "C:\\Program Files\\X\\Uninst.isu"},
        {"IsUninst.exe -fC:\\X\\Uninst.isu -a", "C:\\X\\Uninst.isu"},
        {"IsUninst.exe -F\"C:\\X\\Uninst.isu\"", nullptr},
        {"IsUninst.exe  -f\"C:\\X\\Uninst.isu\"", nullptr},
        {"IsUninst.exe", nullptr},
        {"IsUninst.exe -a -f\"C:\\X\\Uninst.isu\"", nullptr},
    };
    for (const Case &c : cases) {
        // Declared inside the loop so that the entry goes away with each case; the check after the
        // loop relies on that too.
        TestInstall install;
        RegisterUninstallString(install, "Mirabeam Test Entry", c.command);
        const char *found = FindUninstallFile("Mirabeam Test Entry");
        if (c.expected)
            EXPECT_STREQ(c.expected, found) << c.command;
        else
            EXPECT_EQ(nullptr, found) << c.command << " gave " << found;
    }
    EXPECT_EQ(nullptr, FindUninstallFile("Mirabeam Test Entry")) << "entry removed";
    // Registry key names end at 255 characters, so no such entry can exist; the long name must
    // still give a plain null.
    EXPECT_EQ(nullptr, FindUninstallFile(std::string(400, 'n').c_str()));
}

// Installed takes two things: a registered path and a file there that opens. The steps add one at
// a time, and the answer turns to 1 only with the second.
TEST(Discovery, InstalledMeansTheRegisteredFileOpens)
{
    ScratchDir dir;
    TestInstall install;
    // None needs no registration, which is why detection has to pass over it.
    EXPECT_EQ(1, IsPlayerInstalled(PLAYER_NONE));
    EXPECT_EQ(0, IsPlayerInstalled(PLAYER_PLAY_CENTER));
    RegisterAppPath(install, "CTPLAY.EXE", dir.file("CTPLAY.EXE"));
    EXPECT_EQ(0, IsPlayerInstalled(PLAYER_PLAY_CENTER)) << "registered, but the file is gone";
    dir.write("CTPLAY.EXE", "program");
    EXPECT_EQ(1, IsPlayerInstalled(PLAYER_PLAY_CENTER));
    // Indices just outside the catalogue, on either side, answer 0 like a missing player.
    EXPECT_EQ(0, IsPlayerInstalled(-1));
    EXPECT_EQ(0, IsPlayerInstalled(PLAYER_COUNT));
}

/* The player selection with the decoder "None, player only": players
 * 0 None, 1 Creative PlayCenter, 2 WinAmp. */
class SelectPlayerTest : public ::testing::Test {
protected:
    SelectPlayerTest()
    {
        DetectPlayer = 0;
        // The decoder decides which players are listed, so this fixes what the row numbers in the
        // tests mean.
        SelectDecoder(DECODER_NONE, 0);
    }
    // Writes the file as well as the entry, since an entry alone does not count as installed.
    void Install(const char *executable)
    {
        main_.dir().write(executable, "program");
        RegisterAppPath(install_, executable, main_.dir().file(executable));
    }
    /* Selects row, answering boxes; returns the result and the box texts. */
    int Select(int row, std::vector<std::string> *boxes)
    {
        // Must exist before the call: a message box would otherwise wait for a user and hold up
        // the test.
        BoxAnswerer answer(IDOK);
        int result = SelectPlayer(row);
        *boxes = answer.texts();
        return result;
    }
    // row is a position in the list and player an index in the catalogue. The global, the window's
    // slot, the preference and the combo box must agree after every selection, including one that
    // fell back to None.
    void ExpectTaken(int row, int player)
    {
        EXPECT_EQ(player, SelectedPlayer);
        EXPECT_EQ(player, GetWindowLongA(main_.window(), SLOT_PLAYER));
        EXPECT_EQ(row, PrefPlayer);
        EXPECT_EQ(row, main_.comboSelection(ID_PLAYER_COMBO));
    }

    // Declared first, so destroyed last: the registry entries go before the window object whose
    // folder they point into.
    ProductWindow main_;
    TestInstall install_;
};

TEST_F(SelectPlayerTest, InstalledPlayerIsTakenAndEverythingFollows)
{
    Install("WINAMP.EXE");
    // Nonzero values, so that the zeros checked below can only come from the selection.
    FrameRateSupport = 2;
    FrameRateMode = 3;
    int refreshes = main_.refreshCount();
    std::vector<std::string> boxes;
    EXPECT_EQ(1, Select(2, &boxes));
    EXPECT_TRUE(boxes.empty());
    ExpectTaken(2, PLAYER_WINAMP);
    EXPECT_EQ(0, FrameRateSupport);
    EXPECT_EQ(0, FrameRateMode);
    EXPECT_EQ(refreshes + 1, main_.refreshCount()) << "the tab sheet was told to refresh";
}

/* What the new player's hook and the video refresh see, in the order they ran. */
struct SelectionTrace {
    std::vector<std::string> steps;
    int refreshes_at_hook;
    int frame_rate_support_at_hook;
    const PlayerEntry *hooked;
} trace;

// The hooks are plain functions without a context argument, so the test passes its window through
// this pointer, and sets it before installing them.
ProductWindow *traced;

// Takes its readings before it writes FrameRateSupport. A recorded 0 then proves that the reset
// came first, and a 1 left at the end proves that no reset followed.
void RecordHook(const PlayerEntry *entry)
{
    trace.steps.push_back("hook");
    trace.hooked = entry;
    trace.refreshes_at_hook = traced->refreshCount();
    trace.frame_rate_support_at_hook = FrameRateSupport;
    FrameRateSupport = 1; /* a hook sets the state again */
}

void RecordRefreshVideo()
{
    // The count in the text shows whether the tab sheet was refreshed before the video: with 4
    // refreshes at the start, the step must read "refresh video 5".
    trace.steps.push_back("refresh video " + std::to_string(traced->refreshCount()));
}

TEST_F(SelectPlayerTest, HookRunsAfterTheResetAndBeforeThePageAndVideoRefresh)
{
    Install("WINAMP.EXE");
    trace = SelectionTrace();
    traced = &main_;
    PlayerHooks.on_selected[PLAYER_WINAMP] = RecordHook;
    PlayerHooks.refresh_video = RecordRefreshVideo;
    FrameRateSupport = 2;
    int refreshes = main_.refreshCount();
    std::vector<std::string> boxes;
    EXPECT_EQ(1, Select(2, &boxes));
    // PlayerHooks outlives the test, so the entries are cleared before the checks. The EXPECT
    // above does not leave the function on failure, so this is still reached.
    PlayerHooks.on_selected[PLAYER_WINAMP] = nullptr;
    PlayerHooks.refresh_video = nullptr;

    EXPECT_EQ(&PlayerCatalogue[PLAYER_WINAMP], trace.hooked);
    EXPECT_EQ(0, trace.frame_rate_support_at_hook);
    EXPECT_EQ(1, FrameRateSupport) << "the hook's state stays";
    EXPECT_EQ(refreshes, trace.refreshes_at_hook);
    std::vector<std::string> order = {"hook", "refresh video " + std::to_string(refreshes + 1)};
    EXPECT_EQ(order, trace.steps);

    trace = SelectionTrace();
    EXPECT_EQ(1, Select(0, &boxes));
    EXPECT_TRUE(trace.steps.empty()) << "another player's hook does not run";
}

TEST_F(SelectPlayerTest, ChosenPlayerNotInstalledGivesNoneWithAWarning)
{
    Install("WINAMP.EXE");
    std::vector<std::string> boxes;
    // Starting from WinAmp shows that a failed choice falls back to None and does not keep the
    // previous player.
    ASSERT_EQ(1, Select(2, &boxes));
    EXPECT_EQ(0, Select(1, &boxes));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Unable to find player 'Creative PlayCenter'", boxes[0]);
    ExpectTaken(0, PLAYER_NONE);
}

TEST_F(SelectPlayerTest, NoneNeverWarns)
{
    std::vector<std::string> boxes;
    EXPECT_EQ(1, Select(0, &boxes));
    EXPECT_TRUE(boxes.empty());
    ExpectTaken(0, PLAYER_NONE);
}

TEST_F(SelectPlayerTest, PositionOutsideTheListIsLikeAPlayerNotInstalled)
{
    Install("WINAMP.EXE");
    // The list has rows 0 to 2, so 3 is the first past its end. -1 is left out because it asks for
    // detection; -2 is the nearest negative row that does not.
    for (int row : {3, 4, 1000, -2}) {
        std::vector<std::string> boxes;
        // Selected anew each round, so that None is a real change every time.
        ASSERT_EQ(1, Select(2, &boxes));
        EXPECT_EQ(0, Select(row, &boxes)) << row;
        EXPECT_EQ(1u, boxes.size()) << row;
        ExpectTaken(0, PLAYER_NONE);
    }
}

TEST_F(SelectPlayerTest, DetectionTakesTheFirstInstalledAfterNone)
{
    std::vector<std::string> boxes;
    // Row -1 asks for detection. Finding nothing returns 0 like a failed choice, but without a
    // warning, as no particular player was asked for.
    EXPECT_EQ(0, Select(-1, &boxes)) << "nothing installed";
    EXPECT_TRUE(boxes.empty());
    ExpectTaken(0, PLAYER_NONE);

    Install("WINAMP.EXE");
    EXPECT_EQ(1, Select(-1, &boxes));
    ExpectTaken(2, PLAYER_WINAMP);

    // List order decides, not the current selection or the order of installing: row 1 wins
    // although WinAmp on row 2 was there first and is selected.
    Install("CTPLAY.EXE");
    EXPECT_EQ(1, Select(-1, &boxes));
    ExpectTaken(1, PLAYER_PLAY_CENTER);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
