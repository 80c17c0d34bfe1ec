/* The catalogue's identity data and function numbering, and the window search
 * and click of command delivery on windows of this process. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

#include "players/catalogue.h"

namespace {

// Expected identity of one catalogue row. A null executable demands a null in the catalogue too,
// not an empty string.
struct PlayerFacts {
    int index;
    const char *name;
    const char *executable;
    // Includes the five general functions that follow a player's own ones: WinAmp has 12 of its
    // own, which makes 17.
    int function_count;
};

// index is written out because it is the number that SelectedPlayer and the other tests use;
// moving a catalogue row breaks this table.
const PlayerFacts kPlayers[] = {
    {0, "None", nullptr, 5},
    {1, "Creative Encore V3.x/V4.x", "CTDVDPLY.EXE", 40},
    {2, "Creative Encore V1.x/V2.x", "DVDPLAY.EXE", 24},
    {3, "WinAmp", "WINAMP.EXE", 17},
    {4, "CineMaster", "DVDPLAYER.EXE", 19},
    {5, "Creative PlayCenter", "CTPLAY.EXE", 28},
    {6, "LuxSonor DVD player", "VIEWDVD.EXE", 29},
    {7, "PC-DVD Player", "PC-DVD.EXE", 22},
    {8, "DVD Station", "STATION.EXE", 27},
    {9, "Entertainment Center", "ECENTER.EXE", 34},
};

TEST(Catalogue, EntriesByIndex)
{
    for (const PlayerFacts &f : kPlayers) {
        const PlayerEntry &p = PlayerCatalogue[f.index];
        SCOPED_TRACE(f.name);
        EXPECT_STREQ(f.name, p.name);
        if (f.executable)
            EXPECT_STREQ(f.executable, p.executable);
        else
            EXPECT_EQ(nullptr, p.executable);
        EXPECT_EQ(f.function_count, p.function_count);
        EXPECT_NE(nullptr, p.key_map);
        // Only "None" has no function table of its own; its five functions are the general ones.
        // Every player, "None" included, must have a key map.
        EXPECT_EQ(f.index == 0, p.functions == nullptr);
    }
}

TEST(Catalogue, NoneHasEmptyWindowTextsSoNoWindowMatches)
{
    const PlayerEntry &none = PlayerCatalogue[PLAYER_NONE];
    // Null and empty differ here: FindWindow takes null as "any window", so with two nulls "None"
    // would find some window or other.
    ASSERT_NE(nullptr, none.window_class);
    ASSERT_NE(nullptr, none.window_title);
    EXPECT_STREQ("", none.window_class);
    EXPECT_STREQ("", none.window_title);
    /* This process has windows; "None" must still find none of them. */
    HWND own = CreateWindowA("STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, 0);
    ASSERT_NE(nullptr, own);
    SelectedPlayer = PLAYER_NONE;
    // The window just created has an empty title, the very text a careless search for "None" would
    // match.
    EXPECT_EQ(nullptr, FindPlayerWindow());
    DestroyWindow(own);
}

/* General functions keep their names, not their numbers. */
TEST(Catalogue, FunctionNumbering)
{
    // The rows sit on the borders of the numbering. Player 1 has 40 functions, 5 of them general,
    // so 34 is its last own one and 35 is "Start Player". The rows with an empty name lie just
    // outside: function 5 of 5, function 34 of 34, player 10 and the value -1. They must give an
    // empty string, not null.
    struct Case {
        int player, i;
        const char *name;
    } cases[] = {
        {0, 0, "Start Player"},     {0, 1, "Stop Player"},     {0, 2, "Shutdown"},
        {0, 3, "Refresh Video"},    {0, 4, "Toggle 7.5 IRE"},  {1, 34, "Source"},
        {1, 35, "Start Player"},    {1, 0, "Play"},            {3, 11, "Prev 10"},
        {3, 16, "Toggle 7.5 IRE"},  {8, 21, "A-B"},            {8, 22, "Start Player"},
        {9, 33, "Toggle 7.5 IRE"},  {9, 28, "Media Mode"},     {6, 23, "Pan&Scan"},
        {0, 5, ""},                 {0, -1, ""},               {9, 34, ""},
        {10, 0, ""},                {-1, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(c.name, FunctionName(c.player, c.i)) << "player " << c.player << " function " << c.i;
}

/* Names are INI key stems: within one player they must not repeat. */
TEST(Catalogue, FunctionNamesUniqueWithinPlayer)
{
    // j starts behind i, so each pair is compared once. The general functions take part, so a
    // player's own function cannot be named "Stop Player", for example.
    for (int p = 0; p < PLAYER_COUNT; ++p)
        for (int i = 0; i < PlayerCatalogue[p].function_count; ++i)
            for (int j = i + 1; j < PlayerCatalogue[p].function_count; ++j)
                EXPECT_STRNE(FunctionName(p, i), FunctionName(p, j)) << PlayerCatalogue[p].name;
}

TEST(Catalogue, StartStopAndShutdownAreWired)
{
    // Without a handler these entries would still have a name and a number but could do nothing.
    EXPECT_NE(nullptr, GeneralFunction[GENERAL_START_PLAYER].handler);
    EXPECT_NE(nullptr, GeneralFunction[GENERAL_STOP_PLAYER].handler);
    EXPECT_NE(nullptr, GeneralFunction[GENERAL_SHUTDOWN].handler);
}

/* Windows of this process: a top window with children and grandchildren. */
class WindowTree : public ::testing::Test {
protected:
    // The window is never shown, but it can be searched and can receive messages all the same.
    void SetUp() override
    {
        top = CreateWindowA("STATIC", "tree", WS_OVERLAPPED, 0, 0, 200, 200, 0, 0, 0, 0);
        ASSERT_NE(nullptr, top);
    }
    void TearDown() override
    {
        MSG msg;
        // Messages still in the queue are thrown away without being dispatched, so a click posted
        // by one test is not read by the next. Destroying top takes its children along.
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        }
        DestroyWindow(top);
    }
    HWND Child(HWND parent, int id)
    {
        // For a WS_CHILD window the menu argument carries the control id.
        return CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, parent, (HMENU)(INT_PTR)id, 0, 0);
    }
    HWND top = nullptr;
};

TEST_F(WindowTree, FindChildByIdDepthFirst)
{
    /* z-order of FindWindowExA is creation order for plain children. */
    HWND first = Child(top, 1);
    // Id 7 exists twice on purpose: here one level down, and again as a direct child of top that
    // comes later.
    HWND grandchild = Child(first, 7);
    HWND second_same_id = Child(top, 7);
    HWND third = Child(top, 3);
    HWND deep = Child(Child(third, 4), 9);
    // Checks the premise first: only if the second window with id 7 really follows the first child
    // does the result below tell depth-first from level by level.
    ASSERT_EQ(first, FindWindowExA(top, 0, 0, 0));
    ASSERT_EQ(second_same_id, FindWindowExA(top, first, 0, 0));

    /* A child's descendants come before its next sibling. */
    EXPECT_EQ(grandchild, FindChildById(top, 7));
    // Three levels below top, so the search must go deeper than grandchildren.
    EXPECT_EQ(deep, FindChildById(top, 9));
    EXPECT_EQ(third, FindChildById(top, 3));
    EXPECT_EQ(nullptr, FindChildById(top, 42));
    // deep itself has id 9, but the window where the search starts does not count.
    EXPECT_EQ(nullptr, FindChildById(deep, 9)); /* descendants only */
}

TEST_F(WindowTree, ClickGoesToTheControlsParentAndMissingControlPostsNothing)
{
    HWND panel = Child(top, 100);
    HWND button = Child(panel, 10);

    ClickChildControl(top, 10);
    MSG msg;
    // The click must be posted. A sent message would go straight to the window procedure and leave
    // this queue empty.
    ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(panel, msg.hwnd);
    EXPECT_EQ((UINT)WM_COMMAND, msg.message);
    // The high word is 0, which is BN_CLICKED, so the whole value equals the control id.
    EXPECT_EQ((WPARAM)10, msg.wParam);
    EXPECT_EQ((LPARAM)button, msg.lParam);
    // One click is one message; a second one would press the button twice.
    EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));

    // No control has id 11.
    ClickChildControl(top, 11);
    EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
}

}  // namespace
