/* The Program and About pages of the running program, driven from another
 * process as a user would: check boxes saved at exit, the Run entry, and
 * the manual opened through the shell (twice, while the first copy is still
 * held open). Screenshots of both tabs are saved for people to look at.
 *
 * Opening is observed through the shell's own association: for the test,
 * ".htm" files are handed to pages_manual_viewer.exe, a stand-in browser
 * that logs what it was given and holds the file open like a viewer. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <stdlib.h>
#include <vector>

#include "support/harness.h"
#include "support/screenshot.h"
#include "tests/pages/pages_files.h"

namespace {

enum { ID_TABSHEET = 10, TAB_PROGRAM = 0, TAB_ABOUT = 4, MSG_GET_SELECTION = 1028 };
const char VIEWER_CLASS[] = "MirabeamManualViewer";
const char TEST_PROGID[] = "MirabeamTest.htmfile";

void Click(HWND button) { SendToProgram(button, BM_CLICK, 0, 0); }
bool Checked(HWND button) { return SendToProgram(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::string Text(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

HWND FindLink(HWND page, const char *text)
{
    for (HWND child = FindWindowExA(page, 0, "HYPERLINK", 0); child;
         child = FindWindowExA(page, child, "HYPERLINK", 0))
        if (Text(GetDlgItem(child, 1)) == text)
            return child;
    return 0;
}

std::vector<HWND> Viewers()
{
    std::vector<HWND> found;
    for (HWND w = FindWindowExA(0, 0, VIEWER_CLASS, 0); w; w = FindWindowExA(0, w, VIEWER_CLASS, 0))
        found.push_back(w);
    return found;
}

void CloseViewers()
{
    for (HWND w : Viewers())
        PostMessageA(w, WM_CLOSE, 0, 0);
    WaitFor([] { return Viewers().empty(); });
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/* A PNG of the window as the screen shows it, in the artifact folder, taken
 * clear of the screen's corner (where the tray sits) and above every other
 * window. */
bool SaveScreenshot(HWND window, const char *name)
{
    SetWindowPos(window, HWND_TOPMOST, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    bool saved = SaveWindowPng(window, name);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return saved;
}

/* ".htm" opened by the stand-in viewer for the length of a test. */
class HtmAssociation {
public:
    HtmAssociation()
    {
        old_ = GetRegString(HKEY_CLASSES_ROOT, ".htm", "", &had_);
        std::string command = "\"" + SupportDir() + "\\pages_manual_viewer.exe\" \"%1\"";
        std::string key = std::string(TEST_PROGID) + "\\shell\\open\\command";
        SetRegString(HKEY_CLASSES_ROOT, key.c_str(), "", command.c_str());
        SetRegString(HKEY_CLASSES_ROOT, ".htm", "", TEST_PROGID);
    }
    ~HtmAssociation()
    {
        if (had_)
            SetRegString(HKEY_CLASSES_ROOT, ".htm", "", old_.c_str());
        else
            DeleteRegTree(HKEY_CLASSES_ROOT, ".htm");
        DeleteRegTree(HKEY_CLASSES_ROOT, TEST_PROGID);
    }

private:
    bool had_ = false;
    std::string old_;
};

class ManualTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(SupportDir() + "\\pages_manual_viewer.exe"));
        bool found = false;
        source = ReadWholeFile(SourceManualPath(), &found);
        ASSERT_TRUE(found) << SourceManualPath();
        log = logDir.file("viewer.log");
        SetEnvironmentVariableA("MIRABEAM_VIEWER_LOG", log.c_str());
        DeleteFileA(TempManualPath().c_str());
    }
    void TearDown() override
    {
        CloseViewers();
        SetEnvironmentVariableA("MIRABEAM_VIEWER_LOG", 0);
    }
    std::vector<std::string> Opened() { return Lines(ReadWholeFile(log)); }
    /* What the viewer logs for the manual extracted from the resource. */
    std::string ExpectedLine() { return TempManualPath() + "|" + std::to_string(source.size()); }

    ScratchDir logDir;
    HtmAssociation association;
    std::string source, log;
};

bool SameText(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && _stricmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

TEST(ProgramPageE2e, CheckBoxesAndDelayAreSavedAtExit)
{
    Mirabeam program(
        "[Preferences]\r\nSplashScreen=0\r\nStartMinimized=0\r\nDetectDecoder=1\r\n"
        "DetectPlayer=1\r\nStartupPlayer=0\r\nRestartPlayer=1\r\nStartupDelay=0\r\n");
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(ShowTab(program, TAB_PROGRAM));
    HWND page = program.page();
    ASSERT_NE(nullptr, page);

    struct {
        int id;
        const char *key;
        int before;
    } boxes[] = {
        {20, "SplashScreen", 0}, {21, "StartMinimized", 0}, {24, "DetectDecoder", 1},
        {25, "DetectPlayer", 1}, {27, "StartupPlayer", 0},  {28, "RestartPlayer", 1},
    };
    for (auto &b : boxes) {
        HWND box = GetDlgItem(page, b.id);
        ASSERT_NE(nullptr, box) << b.key;
        EXPECT_EQ(b.before == 1, Checked(box)) << b.key << " as loaded";
        Click(box);
        EXPECT_EQ(b.before == 0, Checked(box)) << b.key << " after the click";
    }
    /* The delay: "30", picked from the list. */
    HWND combo = GetDlgItem(page, 23);
    SendToProgram(combo, CB_SETCURSEL, 5, 0);
    SendToProgram(page, WM_COMMAND, MAKEWPARAM(23, CBN_SELCHANGE), (LPARAM)combo);

    ASSERT_EQ(0, program.exitNormally());

    std::string ini = program.iniPath();
    for (auto &b : boxes)
        EXPECT_EQ(1 - b.before, (int)GetPrivateProfileIntA("Preferences", b.key, -1, ini.c_str()))
            << b.key << " saved at exit";
    EXPECT_EQ(5, (int)GetPrivateProfileIntA("Preferences", "StartupDelay", -1, ini.c_str()));
}

TEST(ProgramPageE2e, RunAtWindowsStartupWritesTheRunValueAtOnce)
{
    RunValueGuard guard;
    Mirabeam program("[Preferences]\r\nStartupDelay=2\r\n");
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(ShowTab(program, TAB_PROGRAM));
    HWND page = program.page();
    HWND box = GetDlgItem(page, 22);
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(Checked(box));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 23)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 26)));

    Click(box);
    std::string expected = "\"" + ShortPath(program.exePath()) + "\" startup";
    ASSERT_NE("\"\" startup", expected);
    bool found = false;
    EXPECT_TRUE(WaitFor([&] { return RunValue(&found) == expected && found; }))
        << "Run value: " << RunValue(0) << " expected " << expected;
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, 23)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, 26)));

    /* Back on the page later: checked, with the stored delay ("10"). */
    ASSERT_TRUE(ShowTab(program, TAB_ABOUT));
    ASSERT_TRUE(ShowTab(program, TAB_PROGRAM));
    page = program.page();
    EXPECT_TRUE(Checked(GetDlgItem(page, 22)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, 23)));
    EXPECT_EQ(2, SendToProgram(GetDlgItem(page, 23), CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(SaveScreenshot(program.window(), "program_tab.png"));

    Click(GetDlgItem(page, 22));
    EXPECT_TRUE(WaitFor([&] {
        RunValue(&found);
        return !found;
    })) << "unchecking removes the Run value";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 23)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 26)));
    EXPECT_EQ(0, program.exitNormally());
    RunValue(&found);
    EXPECT_FALSE(found);
}

TEST_F(ManualTest, DocumentationOpensTheManualAgainWhileItIsShown)
{
    Mirabeam program;
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(ShowTab(program, TAB_ABOUT));
    HWND page = program.page();
    HWND docs = FindLink(page, "Documentation");
    ASSERT_NE(nullptr, docs);
    EXPECT_NE(nullptr, FindLink(page, MIRABEAM_HOMEPAGE)) << "home page link shown";
    EXPECT_TRUE(SaveScreenshot(program.window(), "about_tab.png"));

    PostMessageA(docs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitFor([&] { return Opened().size() == 1; }, 10000)) << "the manual was not opened";
    EXPECT_TRUE(SameText(ExpectedLine(), Opened()[0])) << Opened()[0];
    EXPECT_TRUE(ReadWholeFile(TempManualPath()) == source)
        << "the extracted manual equals resources/manual.htm";

    /* The first viewer still holds the file, so it cannot be rewritten; the
     * identical copy is accepted and opened again. */
    PostMessageA(docs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitFor([&] { return Opened().size() == 2; }, 10000)) << "not opened again";
    EXPECT_TRUE(SameText(ExpectedLine(), Opened()[1])) << Opened()[1];
    EXPECT_TRUE(WaitFor([] { return Viewers().size() == 2; }));
    EXPECT_EQ(nullptr, FindMessageBox(program.pid())) << "nothing is reported";

    CloseViewers();
    EXPECT_EQ(0, program.exitNormally());
    EXPECT_FALSE(FileExists(TempManualPath())) << "the manual is removed at exit";
}

TEST_F(ManualTest, ADifferentLockedCopyIsNotOpened)
{
    /* Some other file of that name, held open by another program. */
    std::string manual = TempManualPath();
    FILE *stale = fopen(manual.c_str(), "wb");
    ASSERT_NE(nullptr, stale);
    fputs("<HTML>an older manual</HTML>", stale);
    fclose(stale);
    HANDLE held = CreateFileA(manual.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    Mirabeam program;
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(ShowTab(program, TAB_ABOUT));
    HWND docs = FindLink(program.page(), "Documentation");
    ASSERT_NE(nullptr, docs);
    PostMessageA(docs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(WaitFor([&] { return !Opened().empty(); }, 2000)) << "the wrong file was opened";
    EXPECT_EQ(nullptr, FindMessageBox(program.pid())) << "nothing is reported";

    /* Once the other program lets go, the next click writes and opens it. */
    CloseHandle(held);
    PostMessageA(docs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitFor([&] { return Opened().size() == 1; }, 10000));
    EXPECT_TRUE(SameText(ExpectedLine(), Opened()[0])) << Opened()[0];
    CloseViewers();
    EXPECT_EQ(0, program.exitNormally());
}
