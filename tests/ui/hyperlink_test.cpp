/*
 * Tests the HYPERLINK control on a real page holding two links, one without a target and one whose
 * target is the shared buffer linkTarget. The fixture builds the page anew for each test, and the
 * tests drive it with sent messages, real mouse input or dialog keys. What reaches the page is
 * read back from pageMessages through Received, usually after PumpMessages has delivered the
 * posted notifications. Opening a target is judged by a marker file, and the focus rectangle by
 * comparing edge pixels.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"
#include "tests/support/product_window.h"
#include "tests/ui/toolkit_env.h"

namespace {

enum { PLAIN_LINK = 33, TARGET_LINK = 34 };

// The page table holds this buffer's address, so a test can change the target after the page
// exists by rewriting the text in place.
char linkTarget[MAX_PATH];

ControlEntry linkRows[] = {
    {"HYPERLINK", PLAIN_LINK, 20, 20, 120, 16, "Click me", WS_VISIBLE, 0},
    {"HYPERLINK", TARGET_LINK, 20, 60, 120, 16, "Open it", WS_VISIBLE, linkTarget},
};
PageTable linkPage = {2, RecordingPageProc, linkRows};

class HyperlinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        pageMessages.clear();
        page = CreateTopPage(&linkPage);
        ASSERT_NE(nullptr, page);
        link = GetDlgItem(page, PLAIN_LINK);
        ASSERT_NE(nullptr, link);
        // Cleared a second time so that messages from creating the page don't count in a test.
        pageMessages.clear();
    }
    void TearDown() override
    {
        DestroyWindow(page);
        PumpMessages();
    }
    HWND page = 0, link = 0;
};

bool FileExists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TEST_F(HyperlinkTest, TextMovesToAnUnderlinedStatic)
{
    EXPECT_EQ("", WindowText(link));
    HWND label = GetDlgItem(link, 1);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(0, _stricmp("STATIC", ClassName(label).c_str())) << ClassName(label);
    EXPECT_EQ("Click me", WindowText(label));
    EXPECT_EQ((LRESULT)linkFont, SendMessageA(label, WM_GETFONT, 0, 0));
    RECT r = ChildRect(label);
    /* One pixel inside: the border holds the focus rectangle. */
    EXPECT_EQ(1, r.left);
    EXPECT_EQ(1, r.top);
    EXPECT_EQ(119, r.right);
    EXPECT_EQ(15, r.bottom);
    EXPECT_EQ(0, GetWindowLongA(link, 0));
    // The control's first window long holds the target pointer itself, and the link without a
    // target has 0 there.
    EXPECT_EQ((LONG)linkTarget, GetWindowLongA(GetDlgItem(page, TARGET_LINK), 0));
}

TEST_F(HyperlinkTest, DrawnBlueOnLightGray)
{
    HDC dc = CreateCompatibleDC(0);
    // Black beforehand, so the blue found below can only have been set by the control's handler.
    SetTextColor(dc, RGB(0, 0, 0));
    LRESULT brush = SendMessageA(link, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)GetDlgItem(link, 1));
    EXPECT_EQ(RGB(0, 0, 255), GetTextColor(dc));
    EXPECT_EQ(RGB(192, 192, 192), GetBkColor(dc));
    EXPECT_EQ((LRESULT)GetStockObject(LTGRAY_BRUSH), brush);
    DeleteDC(dc);
}

TEST_F(HyperlinkTest, WithoutTargetAPressNotifiesThePage)
{
    EXPECT_EQ(0, SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)));
    EXPECT_TRUE(Received(WM_COMMAND).empty()) << "posted, not sent";
    PumpMessages();
    std::vector<PageMessage> got = Received(WM_COMMAND, page);
    ASSERT_EQ(1u, got.size());
    // Comparing the whole wParam also requires the notification code in its high word to be 0.
    EXPECT_EQ((WPARAM)PLAIN_LINK, got[0].wparam);
    EXPECT_EQ((LPARAM)link, got[0].lparam);
}

/* A real click on the text lands on the control itself: the text child lets
 * the mouse through, and the control shows the hand cursor. */
TEST_F(HyperlinkTest, ClickOnTheTextReachesTheControl)
{
    EXPECT_EQ(handCursor, (HCURSOR)GetClassLongA(link, GCL_HCURSOR));
    SetForegroundWindow(page);
    // This point lies within the label, which covers (1,1) to (119,15), so finding the link there
    // shows that the label is transparent to the mouse.
    POINT p = {10, 8};
    ClientToScreen(link, &p);
    EXPECT_EQ(link, WindowFromPoint(p));

    SetCursorPos(p.x, p.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    // Injected input arrives through the system's input queue, so the test polls for the command
    // instead of pumping once.
    EXPECT_TRUE(WaitFor([&] { return !Received(WM_COMMAND, page).empty(); }, 3000));
    std::vector<PageMessage> got = Received(WM_COMMAND, page);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ((WPARAM)PLAIN_LINK, got[0].wparam);
    EXPECT_EQ((LPARAM)link, got[0].lparam);
}

TEST_F(HyperlinkTest, WithTargetAPressOpensIt)
{
    ScratchDir dir;
    std::string marker = dir.file("opened.txt");
    // Set before the press, because a program started by it gets its copy of the environment at
    // launch.
    SetEnvironmentVariableA("MIRABEAM_LINK_MARKER", marker.c_str());
    std::string target = SupportDir() + "\\ui_link_target.exe";
    ASSERT_TRUE(FileExists(target)) << target;
    snprintf(linkTarget, sizeof linkTarget, "%s", target.c_str());

    SendMessageA(GetDlgItem(page, TARGET_LINK), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(WaitFor([&] { return FileExists(marker); }, 10000)) << "target not opened";
    PumpMessages();
    EXPECT_TRUE(Received(WM_COMMAND).empty()) << "a link with a target does not notify";

    /* A target that nothing can open is said in a box, and notifies nobody. */
    std::string missing = dir.file("missing.xyz");
    snprintf(linkTarget, sizeof linkTarget, "%s", missing.c_str());
    std::vector<std::string> texts;
    {
        // The answerer is in place before the press, and its texts are copied out before the scope
        // ends it.
        BoxAnswerer boxes(IDOK);
        SendMessageA(GetDlgItem(page, TARGET_LINK), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PumpMessages();
        texts = boxes.texts();
    }
    EXPECT_EQ(std::vector<std::string>{"Nothing on this computer can open " + missing +
                                       ".\n\nOpen it with a web browser."},
              texts);
    EXPECT_TRUE(Received(WM_COMMAND).empty());
    // The buffer outlives the test, so the missing path must not remain as the target for later
    // ones.
    linkTarget[0] = 0;
}

namespace {

/* The top and left edge pixels of the link on the screen. */
std::vector<COLORREF> EdgePixels(HWND link)
{
    RECT r;
    GetClientRect(link, &r);
    HDC dc = GetDC(link);
    std::vector<COLORREF> pixels;
    // The corner pixel is taken in both loops; a 120 x 16 client area gives 120 + 16 = 136 values.
    for (int x = 0; x < r.right; ++x)
        pixels.push_back(GetPixel(dc, x, 0));
    for (int y = 0; y < r.bottom; ++y)
        pixels.push_back(GetPixel(dc, 0, y));
    ReleaseDC(link, dc);
    return pixels;
}

bool DialogKey(HWND page, HWND to, UINT message, WPARAM key)
{
    // An lParam of 1 means a repeat count of one with bit 30 clear, which marks a fresh key press.
    MSG msg = {to, message, key, 1, GetTickCount(), {0, 0}};
    return IsDialogMessageA(page, &msg) != 0;
}

}  // namespace

/* The keyboard: Tab reaches each link, Enter and Space follow it (once per
 * press, not per repeat), and the focus shows as a rectangle on its edge. */
TEST_F(HyperlinkTest, KeyboardReachesAndFollowsTheLink)
{
    for (int id : {PLAIN_LINK, TARGET_LINK})
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(page, id), GWL_STYLE) & WS_TABSTOP) << id;
    SetForegroundWindow(page);
    SetFocus(GetDlgItem(page, TARGET_LINK));
    ASSERT_TRUE(DialogKey(page, GetFocus(), WM_KEYDOWN, VK_TAB));
    ASSERT_EQ(link, GetFocus()) << "Tab goes round to the first link";

    for (WPARAM key : {(WPARAM)VK_RETURN, (WPARAM)VK_SPACE}) {
        SCOPED_TRACE(key);
        // Emptied for each key, so the single command expected below belongs to this key alone.
        pageMessages.clear();
        EXPECT_TRUE(DialogKey(page, link, WM_KEYDOWN, key));
        // Bit 30 of 0x40000001 says the key was already down, as in auto-repeat; the link must
        // take this message without sending a second command.
        MSG repeat = {link, WM_KEYDOWN, key, 0x40000001, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessageA(page, &repeat));
        PumpMessages();
        std::vector<PageMessage> got = Received(WM_COMMAND, page);
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ((WPARAM)PLAIN_LINK, got[0].wparam);
        EXPECT_EQ(link, GetFocus()) << "the key stays with the link";
    }

    // The focus is moved away and pending painting finished first, so the baseline shows the
    // link's edge without a rectangle.
    SetFocus(GetDlgItem(page, TARGET_LINK));
    UpdateWindow(page);
    PumpMessages();
    std::vector<COLORREF> unfocused = EdgePixels(link);
    SetFocus(link);
    EXPECT_TRUE(WaitFor([&] { return EdgePixels(link) != unfocused; }, 3000))
        << "no focus rectangle";
    SetFocus(GetDlgItem(page, TARGET_LINK));
    // Equality with the whole baseline shows that the rectangle was erased completely, not just
    // changed.
    EXPECT_TRUE(WaitFor([&] { return EdgePixels(link) == unfocused; }, 3000))
        << "the rectangle stays after the focus left";
}
