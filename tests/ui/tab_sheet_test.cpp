/*
 * Drives tab sheets by messages and simulated mouse presses and checks which page window they
 * show. The fixture builds a top window with two sheets, one filled from the tabs list and one
 * without a list. In a sheet the tab control has the id -1 and the page shown has the index of its
 * tab as its id, which is how the tests find both. The page tables name RecordingPageProc, so the
 * creation, destruction and refreshing of pages can be read from pageMessages.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "tests/ui/toolkit_env.h"

namespace {

// The label ids differ between the two page tables, so finding one of them tells which table a
// page was built from.
enum { SHEET_ID = 50, BARE_SHEET_ID = 51, FIRST_LABEL = 101, SECOND_LABEL = 102 };

ControlEntry firstRows[] = {{"STATIC", FIRST_LABEL, 5, 5, 60, 16, "first", WS_VISIBLE, 0}};
ControlEntry secondRows[] = {
    {"STATIC", SECOND_LABEL, 5, 5, 60, 16, "second", WS_VISIBLE, 0},
    {"BUTTON", 103, 5, 30, 60, 20, "go", WS_VISIBLE, 0},
};
PageTable firstPage = {1, RecordingPageProc, firstRows};
PageTable secondPage = {2, RecordingPageProc, secondRows};

// The entry with a null caption ends the list. Tab "Two" has a caption but no table, the case in
// which the sheet shows no page.
TabEntry tabs[] = {
    {"One", &firstPage},
    {"Two", 0},
    {"Three", &secondPage},
    {0, 0},
};

ControlEntry sheetRows[] = {
    {"TABSHEET", SHEET_ID, 0, 0, 300, 200, 0, WS_VISIBLE, tabs},
    {"TABSHEET", BARE_SHEET_ID, 0, 210, 300, 60, 0, WS_VISIBLE, 0},
};
// The null procedure keeps the top window's own messages out of pageMessages, which then holds
// just those of the pages inside the sheets.
PageTable sheetPage = {2, 0, sheetRows};

class TabSheetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the window is built, because the first page is created along with the
        // sheet and its messages belong to this test.
        pageMessages.clear();
        top = CreateTopPage(&sheetPage, 340, 320);
        ASSERT_NE(nullptr, top);
        sheet = GetDlgItem(top, SHEET_ID);
        ASSERT_NE(nullptr, sheet);
        tab = GetDlgItem(sheet, -1);
        ASSERT_NE(nullptr, tab);
    }
    void TearDown() override
    {
        // Destroying the top window also destroys the sheets, their tab controls and their pages.
        DestroyWindow(top);
        PumpMessages();
    }
    /* Pages of the sheet: its children other than the tab control. */
    std::vector<HWND> pages()
    {
        std::vector<HWND> found;
        for (HWND c = GetWindow(sheet, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (c != tab)
                found.push_back(c);
        return found;
    }
    /* Presses the mouse on tab index, as the user does. */
    void choose(int index)
    {
        RECT r;
        // The rectangle is in the tab control's client coordinates, the same that mouse messages
        // use, so its centre needs no conversion.
        ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMRECT, index, (LPARAM)&r));
        // A real press is simulated because TCM_SETCURSEL changes the tab without notifying the
        // parent, and the sheet would not learn of it.
        SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        SendMessageA(tab, WM_LBUTTONUP, 0,
                     MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        PumpMessages();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(index, SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    }
    LRESULT current() { return SendMessageA(sheet, MSG_GET_SELECTION, 0, 0); }

    HWND top = 0, sheet = 0, tab = 0;
};

}  // namespace

TEST_F(TabSheetTest, FirstPageIsBuiltWithTheSheet)
{
    ASSERT_EQ(3, SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    static const char *const captions[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; i++) {
        char text[32] = "";
        TCITEMA item = {};
        // The image is requested as well, to check that the tabs carry none: -1 is the value for
        // no image.
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMA, i, (LPARAM)&item));
        EXPECT_STREQ(captions[i], text);
        EXPECT_EQ(-1, item.iImage);
    }
    RECT t = ChildRect(tab);
    EXPECT_EQ(0, t.left);
    EXPECT_EQ(0, t.top);
    EXPECT_EQ(300, t.right);
    EXPECT_EQ(200, t.bottom);

    EXPECT_EQ(0, current());
    std::vector<HWND> shown = pages();
    ASSERT_EQ(1u, shown.size());
    HWND page = shown[0];
    // The id equals the tab's index, here 0.
    EXPECT_EQ(page, GetDlgItem(sheet, 0));
    EXPECT_EQ("DIALOG", ClassName(page));
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_NE(nullptr, GetDlgItem(page, FIRST_LABEL));

    RECT area;
    GetClientRect(tab, &area);
    // With FALSE the message turns the control's full rectangle into the area left for a page. The
    // tab control sits at 0,0 in the sheet, so the result can be compared directly with the page's
    // position there.
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
    RECT p = ChildRect(page);
    EXPECT_EQ(area.left, p.left);
    EXPECT_EQ(area.top, p.top);
    EXPECT_EQ(area.right, p.right);
    EXPECT_EQ(area.bottom, p.bottom);
    EXPECT_LT(0, area.top) << "the page leaves the tab row free";
}

TEST_F(TabSheetTest, ChoosingATabRebuildsThePage)
{
    HWND first = GetDlgItem(sheet, 0);
    pageMessages.clear();
    choose(2);
    EXPECT_FALSE(IsWindow(first));
    // Records keep the window handle as a plain value, so they can still be matched after the
    // window is gone.
    EXPECT_EQ(1u, Received(WM_DESTROY, first).size());
    EXPECT_EQ(2, current());
    std::vector<HWND> shown = pages();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(shown[0], GetDlgItem(sheet, 2));
    EXPECT_NE(nullptr, GetDlgItem(shown[0], SECOND_LABEL));
    EXPECT_EQ(1u, Received(WM_CREATE, shown[0]).size());

    /* A tab without a table shows nothing, and the old page goes all the same. */
    choose(1);
    EXPECT_EQ(1, current());
    EXPECT_TRUE(pages().empty());

    /* Coming back builds a new page from the table. */
    choose(0);
    EXPECT_EQ(0, current());
    ASSERT_EQ(1u, pages().size());
    EXPECT_EQ("first", WindowText(GetDlgItem(GetDlgItem(sheet, 0), FIRST_LABEL)));
}

TEST_F(TabSheetTest, NewTableShowsAtOnceOnlyOnTheCurrentTab)
{
    choose(1);
    // Starting on a tab without a page means that any page appearing after the next message would
    // be noticed.
    ASSERT_TRUE(pages().empty());

    /* Another tab: nothing visible changes until it is chosen. */
    EXPECT_EQ(0, SendMessageA(sheet, MSG_SET_PAGE_TABLE, 2, (LPARAM)&firstPage));
    EXPECT_TRUE(pages().empty());
    EXPECT_EQ(1, current());
    choose(2);
    ASSERT_EQ(1u, pages().size());
    EXPECT_NE(nullptr, GetDlgItem(GetDlgItem(sheet, 2), FIRST_LABEL));

    /* The current tab: its page is rebuilt from the new table at once. */
    HWND old = GetDlgItem(sheet, 2);
    SendMessageA(sheet, MSG_SET_PAGE_TABLE, 2, (LPARAM)&secondPage);
    EXPECT_FALSE(IsWindow(old));
    ASSERT_EQ(1u, pages().size());
    EXPECT_NE(nullptr, GetDlgItem(GetDlgItem(sheet, 2), SECOND_LABEL));

    /* A null table empties the current tab. */
    SendMessageA(sheet, MSG_SET_PAGE_TABLE, 2, 0);
    EXPECT_TRUE(pages().empty());
    EXPECT_EQ(2, current());

    /* An index without a tab changes nothing. */
    choose(0);
    HWND shown = GetDlgItem(sheet, 0);
    SendMessageA(sheet, MSG_SET_PAGE_TABLE, 9, (LPARAM)&secondPage);
    // As a child id, -1 would find the tab control, so a sheet that looked up the page to destroy
    // without checking the index would remove its own tabs. The IsWindow check on tab below covers
    // this.
    SendMessageA(sheet, MSG_SET_PAGE_TABLE, (WPARAM)-1, (LPARAM)&secondPage);
    EXPECT_TRUE(IsWindow(shown));
    EXPECT_TRUE(IsWindow(tab));
    EXPECT_EQ(1u, pages().size());
}

TEST_F(TabSheetTest, RefreshGoesToTheCurrentPage)
{
    // An arbitrary value that shows the page's result travels back through the sheet; it changes
    // to 5 further down, so a stale result cannot pass.
    refreshResult = 77;
    pageMessages.clear();
    EXPECT_EQ(77, SendMessageA(sheet, MSG_REFRESH, 0, 0));
    std::vector<PageMessage> got = Received(MSG_REFRESH);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(GetDlgItem(sheet, 0), got[0].window);
    EXPECT_EQ(0u, got[0].wparam);
    EXPECT_EQ(0, got[0].lparam);

    choose(2);
    pageMessages.clear();
    refreshResult = 5;
    EXPECT_EQ(5, SendMessageA(sheet, MSG_REFRESH, 0, 0));
    got = Received(MSG_REFRESH);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(GetDlgItem(sheet, 2), got[0].window);

    choose(1);
    pageMessages.clear();
    EXPECT_EQ(0, SendMessageA(sheet, MSG_REFRESH, 0, 0)) << "no page shown";
    EXPECT_TRUE(Received(MSG_REFRESH).empty());
    // The variable is global and SetUp does not reset it, so it would carry over into later tests.
    refreshResult = 0;
}

TEST_F(TabSheetTest, SheetWithoutListStartsEmpty)
{
    HWND bare = GetDlgItem(top, BARE_SHEET_ID);
    HWND bare_tab = GetDlgItem(bare, -1);
    ASSERT_NE(nullptr, bare_tab);
    EXPECT_EQ("SysTabControl32", ClassName(bare_tab));
    EXPECT_EQ(0, SendMessageA(bare_tab, TCM_GETITEMCOUNT, 0, 0));
    // The tab control is the only child, so no page was built.
    EXPECT_EQ(1, CountChildren(bare));
    // The selection reads 0 even though there is no tab yet.
    EXPECT_EQ(0, SendMessageA(bare, MSG_GET_SELECTION, 0, 0));
    EXPECT_EQ(0, SendMessageA(bare, MSG_REFRESH, 0, 0));

    /* Tabs added later are appended; the page appears when a tab is chosen. */
    EXPECT_EQ(0, SendMessageA(bare, MSG_ADD_ITEM, (WPARAM) "A", 0));
    EXPECT_EQ(0, SendMessageA(bare, MSG_ADD_ITEM, (WPARAM) "B", (LPARAM)&firstPage));
    EXPECT_EQ(2, SendMessageA(bare_tab, TCM_GETITEMCOUNT, 0, 0));
    char text[8] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(bare_tab, TCM_GETITEMA, 1, (LPARAM)&item);
    EXPECT_STREQ("B", text);
    // Still just the tab control: adding a tab with a table does not build its page.
    EXPECT_EQ(1, CountChildren(bare));
}
