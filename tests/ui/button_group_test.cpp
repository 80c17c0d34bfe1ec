/*
 * Builds a real page with two button groups, one filled from a list and one empty, and checks
 * layout, selection, notification and enabling through window messages. The page procedure records
 * what the page receives in pageMessages, which the tests read back with Received. Inside a group
 * the frame has the id -1 and the items have their index from 0 as id, so GetDlgItem finds both. A
 * user's click is told apart from a selection set by message: only the click may produce a
 * WM_COMMAND.
 */
#include <gtest/gtest.h>

#include "tests/ui/toolkit_env.h"

namespace {

// The 0 ends the list; the group gets its items from it when the page is created.
const char *const colours[] = {"Red", "Green", "Blue", 0};
enum { GROUP_ID = 300, EMPTY_GROUP_ID = 301 };

ControlEntry groupRows[] = {
    {"BUTTONGROUP", GROUP_ID, 10, 10, 100, 84, "Colour", WS_VISIBLE, colours},
    {"BUTTONGROUP", EMPTY_GROUP_ID, 150, 10, 150, 40, "Empty", WS_VISIBLE, 0},
};
PageTable groupPage = {2, RecordingPageProc, groupRows};

class ButtonGroupTest : public testing::Test {
protected:
    // The log is shared by all tests: it is emptied before the page is made and again afterwards,
    // so that a test sees only messages it caused itself.
    void SetUp() override
    {
        pageMessages.clear();
        page = CreateTopPage(&groupPage);
        ASSERT_NE(nullptr, page);
        group = GetDlgItem(page, GROUP_ID);
        ASSERT_NE(nullptr, group);
        pageMessages.clear();
    }
    void TearDown() override
    {
        DestroyWindow(page);
        PumpMessages();
    }
    HWND item(int i) { return GetDlgItem(group, i); }
    LRESULT checked(int i) { return SendMessageA(item(i), BM_GETCHECK, 0, 0); }
    /* Clicks item i like the user does and returns the commands the page got. */
    std::vector<PageMessage> click(int i)
    {
        pageMessages.clear();
        SendMessageA(item(i), BM_CLICK, 0, 0);
        // Lets a posted notification arrive as well, so the result does not depend on whether the
        // group sends or posts it.
        PumpMessages();
        return Received(WM_COMMAND, page);
    }
    LRESULT selection() { return SendMessageA(group, MSG_GET_SELECTION, 0, 0); }

    HWND page = 0, group = 0;
};

}  // namespace

TEST_F(ButtonGroupTest, BuiltFromItsList)
{
    EXPECT_EQ("", WindowText(group)) << "the caption moves to the frame";
    HWND frame = GetDlgItem(group, -1);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("Colour", WindowText(frame));
    EXPECT_EQ(BS_GROUPBOX, GetWindowLongA(frame, GWL_STYLE) & 0x0F);
    RECT f = ChildRect(frame);
    EXPECT_EQ(0, f.left);
    EXPECT_EQ(0, f.top);
    EXPECT_EQ(100, f.right);
    EXPECT_EQ(84, f.bottom);
    EXPECT_EQ(4, CountChildren(group));

    // A height of 84 leaves (84 - 24) / 16 = 3 rows of 60 / 3 = 20 pixels, the first at 16. The
    // single column is 100 - 16 = 84 wide.
    static const int tops[] = {16, 36, 56};
    for (int i = 0; i < 3; i++) {
        ASSERT_NE(nullptr, item(i)) << i;
        EXPECT_EQ(colours[i], WindowText(item(i)));
        // A plain radio button does not check itself when clicked, so the check marks seen in the
        // other tests are the group's work.
        EXPECT_EQ(BS_RADIOBUTTON, GetWindowLongA(item(i), GWL_STYLE) & 0x0F) << i;
        EXPECT_TRUE(IsWindowVisible(item(i))) << i;
        RECT r = ChildRect(item(i));
        EXPECT_EQ(8, r.left) << i;
        EXPECT_EQ(tops[i], r.top) << i;
        EXPECT_EQ(84, r.right - r.left) << i;
        EXPECT_EQ(20, r.bottom - r.top) << i;
        EXPECT_EQ(BST_UNCHECKED, checked(i)) << i;
        EXPECT_EQ((LRESULT)dialogFont, SendMessageA(item(i), WM_GETFONT, 0, 0)) << i;
    }
}

TEST_F(ButtonGroupTest, FreshGroupsHaveNoSelection)
{
    // 0xFFFF means that no item is selected; 0 would be the first item.
    EXPECT_EQ(0xFFFF, selection());
    HWND empty = GetDlgItem(page, EMPTY_GROUP_ID);
    EXPECT_EQ(0xFFFF, SendMessageA(empty, MSG_GET_SELECTION, 0, 0));
    EXPECT_EQ(1, CountChildren(empty)) << "only the frame";
}

TEST_F(ButtonGroupTest, AddedItemsAreLaidOutAgain)
{
    HWND empty = GetDlgItem(page, EMPTY_GROUP_ID);
    SendMessageA(empty, MSG_ADD_ITEM, (WPARAM) "On", 0);
    // Measured before the second item is added: alone it has the full inner width, 150 - 16 = 134.
    RECT only = ChildRect(GetDlgItem(empty, 0));
    EXPECT_EQ(8, only.left);
    EXPECT_EQ(134, only.right - only.left);
    // The message returns 0 here, not the new item's index, which is 1.
    EXPECT_EQ(0, SendMessageA(empty, MSG_ADD_ITEM, (WPARAM) "Off", 0));
    // A height of 40 has room for one row, so two items make two columns of 134 / 2 = 67 pixels.
    // The second starts at 8 + 67 = 75, and the first must have shrunk.
    RECT first = ChildRect(GetDlgItem(empty, 0)), second = ChildRect(GetDlgItem(empty, 1));
    EXPECT_EQ(8, first.left);
    EXPECT_EQ(75, second.left);
    EXPECT_EQ(16, second.top);
    EXPECT_EQ(67, second.right - second.left);
    EXPECT_EQ(16, second.bottom - second.top);
    EXPECT_EQ("Off", WindowText(GetDlgItem(empty, 1)));
    EXPECT_EQ(0xFFFF, SendMessageA(empty, MSG_GET_SELECTION, 0, 0));
}

TEST_F(ButtonGroupTest, OnlyAChangeByTheUserNotifies)
{
    std::vector<PageMessage> got = click(1);
    ASSERT_EQ(1u, got.size());
    // The command carries the group's id and window, not those of the radio button that was
    // clicked.
    EXPECT_EQ((WPARAM)GROUP_ID, got[0].wparam);
    EXPECT_EQ((LPARAM)group, got[0].lparam);
    EXPECT_EQ(1, selection());
    EXPECT_EQ(BST_CHECKED, checked(1));

    EXPECT_TRUE(click(1).empty()) << "the selected item again";
    EXPECT_EQ(1, selection());
    EXPECT_EQ(BST_CHECKED, checked(1));

    got = click(2);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ((WPARAM)GROUP_ID, got[0].wparam);
    EXPECT_EQ(2, selection());
    EXPECT_EQ(BST_UNCHECKED, checked(1));
    EXPECT_EQ(BST_CHECKED, checked(2));
}

TEST_F(ButtonGroupTest, SettingTheSelectionDoesNotNotify)
{
    // The result tells whether the selection changed: from none to 0 gives 1, 0 again gives 0, and
    // 0 to 2 gives 1.
    EXPECT_EQ(1, SendMessageA(group, MSG_SET_SELECTION, 0, 0));
    EXPECT_EQ(0, SendMessageA(group, MSG_SET_SELECTION, 0, 0));
    EXPECT_EQ(1, SendMessageA(group, MSG_SET_SELECTION, 2, 0));
    PumpMessages();
    EXPECT_TRUE(Received(WM_COMMAND).empty());
    EXPECT_EQ(2, selection());
    EXPECT_EQ(BST_UNCHECKED, checked(0));
    EXPECT_EQ(BST_UNCHECKED, checked(1));
    EXPECT_EQ(BST_CHECKED, checked(2));
}

TEST_F(ButtonGroupTest, IndexWithoutItemIsStoredAndChecksNothing)
{
    SendMessageA(group, MSG_SET_SELECTION, 1, 0);
    // The group has items 0 to 2 only. 7 still counts as a change and is kept as it is, and item 1
    // loses its check mark.
    EXPECT_EQ(1, SendMessageA(group, MSG_SET_SELECTION, 7, 0));
    EXPECT_EQ(7, selection());
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(BST_UNCHECKED, checked(i)) << i;
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(GetDlgItem(group, -1), BM_GETCHECK, 0, 0));

    /* "None" again, then a real item: the user's click notifies. */
    EXPECT_EQ(1, SendMessageA(group, MSG_SET_SELECTION, 0xFFFF, 0));
    EXPECT_EQ(0xFFFF, selection());
    EXPECT_EQ(1u, click(0).size());
    EXPECT_EQ(0, selection());
    EXPECT_EQ(BST_CHECKED, checked(0));
}

TEST_F(ButtonGroupTest, EnablingReachesFrameAndItems)
{
    // wParam is the item's index and lParam 0 disables it; its neighbours stay as they were.
    SendMessageA(group, MSG_ENABLE_CONTROL, 1, 0);
    EXPECT_FALSE(IsWindowEnabled(item(1)));
    EXPECT_TRUE(IsWindowEnabled(item(0)));
    EXPECT_TRUE(IsWindowEnabled(item(2)));

    // Windows keeps the enabled state per window, and disabling a parent does not alter its
    // children's. The group has to pass the change on for these checks to hold.
    EnableWindow(group, FALSE);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(group, -1)));
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(IsWindowEnabled(item(i))) << i;

    // Item 1 comes back too, although it was disabled on its own before: enabling the group does
    // not remember that.
    EnableWindow(group, TRUE);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(group, -1)));
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(IsWindowEnabled(item(i))) << i;

    /* Disabling the whole page reaches into the group. */
    EnableWindow(page, FALSE);
    EXPECT_FALSE(IsWindowEnabled(item(2)));
    EnableWindow(page, TRUE);
    EXPECT_TRUE(IsWindowEnabled(item(2)));
}
