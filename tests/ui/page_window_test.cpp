/*
 * Builds real page windows from PageTable rows and checks the result: class attributes, fonts,
 * child controls, combo items, clicks and enabling. The fixture empties pageMessages before a test
 * and destroys the window held in page after it. RecordingPageProc, named by mixedPage, fills
 * pageMessages, which the tests read directly or through Received. A test that builds mixedPage
 * has to call RegisterProbeClass first, because the last row creates a PROBE window.
 */
#include <gtest/gtest.h>

#include "tests/ui/toolkit_env.h"

namespace {

class PageWindowTest : public testing::Test {
protected:
    // pageMessages is a global shared by all tests, so records of an earlier window would
    // otherwise be counted in the next test.
    void SetUp() override { pageMessages.clear(); }
    void TearDown() override
    {
        // A test that destroys its window itself sets page back to 0, so this runs only for a
        // window still standing.
        if (page)
            DestroyWindow(page);
        // Pumped after the destroy, so that nothing still posted to this thread waits for the next
        // test.
        PumpMessages();
    }
    HWND page = 0;
};

/* A window class of the test that keeps its creation data in slot 0. */
LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The last argument of CreateWindowExA arrives as lpCreateParams. Slot 0 is a LONG, so it
    // holds the whole pointer where pointers are 32 bits wide.
    if (message == WM_CREATE)
        SetWindowLongA(window, 0, (LONG)((CREATESTRUCTA *)lparam)->lpCreateParams);
    // WM_CREATE goes on to the default too, whose result of 0 lets the creation proceed.
    return DefWindowProcA(window, message, wparam, lparam);
}

void RegisterProbeClass()
{
    static bool registered;
    // A second RegisterClassA for the same name and instance fails, and several tests call this in
    // one process.
    if (registered)
        return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProbeProc;
    // Room for one LONG per window, the slot 0 that ProbeProc writes.
    wc.cbWndExtra = 4;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = "PROBE";
    // Stays false after a failure, so the next call tries again.
    registered = RegisterClassA(&wc) != 0;
}

// The order is not alphabetical, so a combo box that sorted its items would fail the order test.
// The closing 0 is no item: the test counts 3.
const char *const comboItems[] = {"Zeta", "Alpha", "Mid", 0};
const int probeData = 42;

// The ids are out of numeric order (3, 5, 20, 4, 6, 7), which tells creation in row order from
// creation by id. The PROBE row has neither text nor WS_VISIBLE, and its extra points to
// probeData.
ControlEntry mixedRows[] = {
    {"STATIC", 3, 10, 10, 80, 16, "Label", WS_VISIBLE, 0},
    {"COMBOBOX", 5, 10, 30, 120, 100, 0, WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, comboItems},
    {"BUTTON", 20, 10, 60, 120, 20, "Check", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"BUTTON", 4, 10, 90, 80, 24, "Push", WS_VISIBLE, 0},
    {"EDIT", 6, 10, 120, 80, 20, "text", WS_VISIBLE | WS_BORDER, 0},
    {"PROBE", 7, 100, 120, 10, 10, 0, 0, &probeData},
};
PageTable mixedPage = {sizeof mixedRows / sizeof mixedRows[0], RecordingPageProc, mixedRows};

}  // namespace

TEST_F(PageWindowTest, ToolkitClassesHaveTheirAttributes)
{
    struct ClassCase {
        const char *name;
        WNDPROC proc;
        HCURSOR cursor;
    } cases[] = {
        {"HYPERLINK", HyperlinkProc, handCursor},
        {"BUTTONGROUP", ButtonGroupProc, LoadCursorA(0, IDC_ARROW)},
        {"TABSHEET", TabSheetProc, LoadCursorA(0, IDC_ARROW)},
        {"DIALOG", PageWindowProc, LoadCursorA(0, IDC_ARROW)},
    };
    // Checked first, because a null handCursor would match a HYPERLINK class that was registered
    // without a cursor.
    ASSERT_NE(nullptr, handCursor);
    for (const ClassCase &c : cases) {
        WNDCLASSA wc;
        ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(0), c.name, &wc)) << c.name;
        EXPECT_EQ(0u, wc.style) << c.name;
        EXPECT_EQ(0, wc.cbClsExtra) << c.name;
        EXPECT_EQ(4, wc.cbWndExtra) << c.name;
        EXPECT_EQ(GetStockObject(LTGRAY_BRUSH), (HGDIOBJ)wc.hbrBackground) << c.name;
        EXPECT_EQ(c.cursor, wc.hCursor) << c.name;
        EXPECT_EQ(nullptr, wc.lpszMenuName) << c.name;
        if (strcmp(c.name, "DIALOG") == 0)
            EXPECT_EQ(LoadIconA(0, IDI_APPLICATION), wc.hIcon);
        else
            EXPECT_EQ(nullptr, wc.hIcon) << c.name;
    }
}

TEST_F(PageWindowTest, FontsAreTheSmallDialogFont)
{
    LOGFONTA dialog, link;
    // GetObjectA returns the number of bytes it stored, so equality means the whole LOGFONTA was
    // filled.
    ASSERT_EQ((int)sizeof dialog, GetObjectA(dialogFont, sizeof dialog, &dialog));
    ASSERT_EQ((int)sizeof link, GetObjectA(linkFont, sizeof link, &link));
    /* Height 8 where the name is the bitmap face (a 13-pixel cell at 96 dpi,
     * 11 without its leading); 8 points where it maps to a scalable face. */
    HDC screen = GetDC(0);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    // Text metrics describe the font selected into the device context. The old font goes back in
    // before the context is released.
    HGDIOBJ old = SelectObject(screen, dialogFont);
    TEXTMETRICA metrics;
    ASSERT_TRUE(GetTextMetricsA(screen, &metrics));
    SelectObject(screen, old);
    ReleaseDC(0, screen);
    bool bitmap_face = !(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE));
    // A negative height asks for character height without leading. At 96 dpi, 8 * 96 / 72 is
    // 10.67, which MulDiv rounds to 11, so -11 is expected for a scalable face.
    EXPECT_EQ(bitmap_face ? 8 : -MulDiv(8, dpi, 72), dialog.lfHeight);
    EXPECT_GE(metrics.tmHeight - metrics.tmInternalLeading, MulDiv(8, dpi, 72))
        << "characters 8 points high";
    EXPECT_EQ(0, dialog.lfWidth);
    EXPECT_EQ(400, dialog.lfWeight);
    EXPECT_EQ(0, dialog.lfItalic);
    EXPECT_EQ(0, dialog.lfUnderline);
    EXPECT_EQ(0, dialog.lfStrikeOut);
    EXPECT_EQ(ANSI_CHARSET, dialog.lfCharSet);
    EXPECT_EQ(PROOF_QUALITY, dialog.lfQuality);
    EXPECT_EQ(0x20, dialog.lfPitchAndFamily);
    EXPECT_STREQ("MS Sans Serif", dialog.lfFaceName);
    // Underlining is the one difference; the lines below hold the link font to the dialog font's
    // other attributes.
    EXPECT_EQ(1, link.lfUnderline);
    EXPECT_EQ(dialog.lfHeight, link.lfHeight);
    EXPECT_EQ(dialog.lfWeight, link.lfWeight);
    EXPECT_EQ(dialog.lfItalic, link.lfItalic);
    EXPECT_EQ(dialog.lfCharSet, link.lfCharSet);
    EXPECT_EQ(dialog.lfQuality, link.lfQuality);
    EXPECT_EQ(dialog.lfPitchAndFamily, link.lfPitchAndFamily);
    EXPECT_STREQ(dialog.lfFaceName, link.lfFaceName);
}

TEST_F(PageWindowTest, EmptyTableGivesPlainLightGrayWindow)
{
    PageTable empty = {0, 0, 0};
    page = CreateTopPage(&empty);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(0, CountChildren(page));
    EXPECT_EQ(0, GetWindowLongA(page, 0)) << "no page procedure";
    EXPECT_EQ("toolkit test", WindowText(page));

    /* Statics and buttons drawn on it get its light gray. */
    HDC dc = CreateCompatibleDC(0);
    // An odd colour is set first, so a page that left the background colour alone would be
    // noticed. It is set again before the second message for the same reason.
    SetBkColor(dc, RGB(1, 2, 3));
    LRESULT brush = SendMessageA(page, WM_CTLCOLORSTATIC, (WPARAM)dc, 0);
    EXPECT_EQ((LRESULT)GetStockObject(LTGRAY_BRUSH), brush);
    EXPECT_EQ(RGB(192, 192, 192), GetBkColor(dc));
    SetBkColor(dc, RGB(1, 2, 3));
    EXPECT_EQ(brush, SendMessageA(page, WM_CTLCOLORBTN, (WPARAM)dc, 0));
    EXPECT_EQ(RGB(192, 192, 192), GetBkColor(dc));
    DeleteDC(dc);

    /* Anything else is the platform's default. */
    EXPECT_TRUE(SetWindowTextA(page, "renamed"));
    EXPECT_EQ("renamed", WindowText(page));
    EXPECT_TRUE(DestroyWindow(page));
    // Keeps TearDown from destroying the window a second time.
    page = 0;
}

TEST_F(PageWindowTest, ChildrenAreBuiltFromTheRows)
{
    RegisterProbeClass();
    page = CreateTopPage(&mixedPage);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ((LONG)RecordingPageProc, GetWindowLongA(page, 0));
    EXPECT_EQ(6, CountChildren(page));

    /* In row order: each child's creation reaches the page procedure, and its
     * WM_CREATE comes after all of them. */
    std::vector<int> order;
    for (const PageMessage &m : pageMessages) {
        // WM_PARENTNOTIFY carries the event in the low word of wParam and the child's id in the
        // high word. The page's own WM_CREATE is entered as -100, which no high word can equal.
        if (m.message == WM_PARENTNOTIFY && LOWORD(m.wparam) == WM_CREATE)
            order.push_back(HIWORD(m.wparam));
        if (m.message == WM_CREATE)
            order.push_back(-100);
    }
    EXPECT_EQ((std::vector<int>{3, 5, 20, 4, 6, 7, -100}), order);

    for (const ControlEntry &row : mixedRows) {
        HWND child = GetDlgItem(page, row.id);
        ASSERT_NE(nullptr, child) << row.id;
        EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_CHILD) << row.id;
        RECT r = ChildRect(child);
        EXPECT_EQ(row.x, r.left) << row.id;
        EXPECT_EQ(row.y, r.top) << row.id;
        // A combo box is left out because its given height includes the dropped list, so the
        // closed window does not measure 100.
        if (strcmp(row.window_class, "COMBOBOX") != 0) {
            EXPECT_EQ(row.width, r.right - r.left) << row.id;
            EXPECT_EQ(row.height, r.bottom - r.top) << row.id;
        }
        EXPECT_EQ(GetModuleHandleA(0), (HINSTANCE)GetWindowLongA(child, GWL_HINSTANCE)) << row.id;
        // PROBE hands WM_GETFONT to DefWindowProcA, which keeps no font to return.
        if (strcmp(row.window_class, "PROBE") != 0)
            EXPECT_EQ((LRESULT)dialogFont, SendMessageA(child, WM_GETFONT, 0, 0)) << row.id;
    }
    EXPECT_EQ("Label", WindowText(GetDlgItem(page, 3)));
    EXPECT_EQ("Check", WindowText(GetDlgItem(page, 20)));
    EXPECT_EQ((LONG)&probeData, GetWindowLongA(GetDlgItem(page, 7), 0)) << "extra is the creation data";
    // The page itself is visible, so the false result comes from the child's own style.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 7))) << "WS_VISIBLE comes only from the row";
}

TEST_F(PageWindowTest, ComboBoxGetsItsItemsInOrderWithoutSelection)
{
    RegisterProbeClass();
    page = CreateTopPage(&mixedPage);
    HWND combo = GetDlgItem(page, 5);
    ASSERT_NE(nullptr, combo);
    ASSERT_EQ(3, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < 3; i++) {
        char text[32] = "";
        SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
        EXPECT_STREQ(comboItems[i], text) << i;
    }
    EXPECT_EQ(CB_ERR, SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

TEST_F(PageWindowTest, CheckBoxClickReachesThePageProcedure)
{
    RegisterProbeClass();
    page = CreateTopPage(&mixedPage);
    HWND check = GetDlgItem(page, 20);
    ASSERT_TRUE(IsWindowVisible(check));
    // Drops the records made while the page was built, leaving only what the click causes.
    pageMessages.clear();
    SendMessageA(check, BM_CLICK, 0, 0);
    PumpMessages();
    std::vector<PageMessage> commands = Received(WM_COMMAND, page);
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(MAKEWPARAM(20, BN_CLICKED), commands[0].wparam);
    EXPECT_EQ((LPARAM)check, commands[0].lparam);
    EXPECT_EQ(BST_CHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));
}

TEST_F(PageWindowTest, EnableControlMessageGraysOneChild)
{
    RegisterProbeClass();
    page = CreateTopPage(&mixedPage);
    EXPECT_EQ(0, SendMessageA(page, MSG_ENABLE_CONTROL, 4, 0));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 4)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 20)));
    EXPECT_TRUE(IsWindowEnabled(page));
    EXPECT_EQ(0, SendMessageA(page, MSG_ENABLE_CONTROL, 4, 1));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 4)));
    // The low byte of 0x100 is zero, so a handler that looked at one byte only would disable the
    // button here.
    SendMessageA(page, MSG_ENABLE_CONTROL, 4, 0x100);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 4))) << "any nonzero lParam enables";
}

TEST_F(PageWindowTest, EnablingThePageReachesEveryChild)
{
    RegisterProbeClass();
    page = CreateTopPage(&mixedPage);
    // Two children start disabled, so the last loop shows that enabling the page also overrides
    // what was set on a single child.
    EnableWindow(GetDlgItem(page, 20), FALSE);
    EnableWindow(GetDlgItem(page, 6), FALSE);

    EnableWindow(page, FALSE);
    // IsWindowEnabled looks at the child's own state, not its parent's, so the page must have
    // passed the change on.
    for (const ControlEntry &row : mixedRows)
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, row.id))) << row.id;

    EnableWindow(page, TRUE);
    for (const ControlEntry &row : mixedRows)
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, row.id))) << row.id;
}

/* A copy of "DIALOG" with more slots (as the main window's class is) still
 * keeps the page procedure in slot 0. */
TEST_F(PageWindowTest, CopiedClassKeepsPageProcedureInSlotZero)
{
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(0), "DIALOG", &wc));
    // 32 bytes make eight LONG slots at offsets 0 to 28. The test writes the last one, 28, which
    // ends exactly at 32.
    wc.cbWndExtra = 32;
    wc.lpszClassName = "WIDEPAGE";
    wc.hInstance = GetModuleHandleA(0);
    ASSERT_NE(0, RegisterClassA(&wc));
    page = CreateWindowExA(0, "WIDEPAGE", "wide", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, 0, 0,
                           GetModuleHandleA(0), &mixedPage);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ((LONG)RecordingPageProc, GetWindowLongA(page, 0));
    EXPECT_EQ(1u, Received(WM_CREATE, page).size());
    SetWindowLongA(page, 28, 1234);
    EXPECT_EQ(1234, GetWindowLongA(page, 28));
}
