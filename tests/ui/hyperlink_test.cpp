#include <gtest/gtest.h>

#include "tests/support/harness.h"
#include "tests/support/product_window.h"
#include "tests/ui/toolkit_env.h"

namespace {

enum { PLAIN_LINK = 33, TARGET_LINK = 34 };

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
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(120, r.right);
    EXPECT_EQ(16, r.bottom);
    EXPECT_EQ(0, GetWindowLongA(link, 0));
    EXPECT_EQ((LONG)linkTarget, GetWindowLongA(GetDlgItem(page, TARGET_LINK), 0));
}

TEST_F(HyperlinkTest, DrawnBlueOnLightGray)
{
    HDC dc = CreateCompatibleDC(0);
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
    EXPECT_EQ((WPARAM)PLAIN_LINK, got[0].wparam);
    EXPECT_EQ((LPARAM)link, got[0].lparam);
}

/* A real click on the text lands on the control itself: the text child lets
 * the mouse through, and the control shows the hand cursor. */
TEST_F(HyperlinkTest, ClickOnTheTextReachesTheControl)
{
    EXPECT_EQ(handCursor, (HCURSOR)GetClassLongA(link, GCL_HCURSOR));
    SetForegroundWindow(page);
    POINT p = {10, 8};
    ClientToScreen(link, &p);
    EXPECT_EQ(link, WindowFromPoint(p));

    SetCursorPos(p.x, p.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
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
        BoxAnswerer boxes(IDOK);
        SendMessageA(GetDlgItem(page, TARGET_LINK), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PumpMessages();
        texts = boxes.texts();
    }
    EXPECT_EQ(std::vector<std::string>{"Nothing on this computer can open " + missing +
                                       ".\n\nOpen it with a web browser."},
              texts);
    EXPECT_TRUE(Received(WM_COMMAND).empty());
    linkTarget[0] = 0;
}
