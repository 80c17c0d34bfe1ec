/* The whole program's start, single instance, tray and end, driven from
 * another process as a user (or the shell) would. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "support/harness.h"

// The tests run the program as a separate process through the Mirabeam harness and act on it with
// posted window messages or further launches. They then judge it by its windows, its exit codes
// and the ini file it leaves. Because the program works at its own pace, expected changes are
// polled with WaitFor, while fixed sleeps stand where nothing is supposed to happen. A test starts
// the program before asking for its window, and lets it end before reading what it saved. The
// constants must match the program's own ids.
static const UINT TRAY_ID = 86;
// The notification carries the icon's id in wParam and the mouse message in lParam, so posting it
// to the main window stands for a click on the icon.
static const UINT MSG_TRAY_NOTIFY = 1210;
static const UINT CMD_PROPERTIES = 110, CMD_EXIT = 112;

// Windows offers no plain query for another process's icon, so this modifies it: NIM_MODIFY fails
// unless an icon with this window and id is registered. It never adds one, and the tip it writes
// is the program's name.
static bool TrayIconExists(HWND window)
{
    NOTIFYICONDATAA data;
    ZeroMemory(&data, sizeof data);
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = TRAY_ID;
    data.uFlags = NIF_TIP;
    lstrcpyA(data.szTip, "Mirabeam");
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

static HWND PopupMenu()
{
    // "#32768" is the system's window class for menus. The search covers the whole desktop, so a
    // menu of another program would be found as well.
    return FindWindowA("#32768", 0);
}

/* The windows that were the foreground, in turn, as often as looked at. */
struct ActivationLog {
    std::vector<HWND> foreground;
    // Only changes are stored: seeing A, A, B, A gives A, B, A. A change that comes and goes
    // between two calls is not recorded, so call this often. After the first call the list is
    // never empty.
    void look()
    {
        HWND now = GetForegroundWindow();
        if (foreground.empty() || foreground.back() != now)
            foreground.push_back(now);
    }
    /* The first window from entry from on that is not of process pid, with
     * its class, or "" when every one was. */
    std::string otherSince(size_t from, DWORD pid) const
    {
        for (size_t i = from; i < foreground.size(); ++i) {
            // Starting from 0 makes a null or already destroyed window count as not belonging to
            // pid.
            DWORD owner = 0;
            GetWindowThreadProcessId(foreground[i], &owner);
            if (owner != pid) {
                // The placeholder keeps a window whose class cannot be read apart from the "" that
                // means no other window was found.
                char name[64] = "?";
                GetClassNameA(foreground[i], name, sizeof name);
                return name;
            }
        }
        return "";
    }
};

static int CountWindowsOfClass(const char *cls)
{
    int n = 0;
    // Each call continues after the window found last. With a null parent only top-level windows
    // are counted, whichever process owns them.
    for (HWND w = FindWindowExA(0, 0, cls, 0); w; w = FindWindowExA(0, w, cls, 0))
        ++n;
    return n;
}

TEST(Program, MainWindowLayoutAndTrayIcon)
{
    Mirabeam program;
    ASSERT_TRUE(program.start());
    HWND w = program.window();
    char title[64];
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("Mirabeam", title);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(311, r.right - r.left);
    EXPECT_EQ(388, r.bottom - r.top) << "40 pixels higher than first built, for the Remote tab's groups";
    LONG style = GetWindowLongA(w, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(w) != FALSE; }));

    EXPECT_NE(nullptr, GetDlgItem(w, 11)) << "decoder selector";
    EXPECT_NE(nullptr, GetDlgItem(w, 12)) << "player selector";
    EXPECT_EQ(7, SendDlgItemMessageA(w, 11, CB_GETCOUNT, 0, 0)) << "seven decoder rows";
    HWND tabsheet = GetDlgItem(w, 10);
    ASSERT_NE(nullptr, tabsheet);
    // The tab control is a child of control 10, not of the main window, so it is looked up there
    // by class.
    HWND tabs = FindWindowExA(tabsheet, 0, "SysTabControl32", 0);
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(6, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)) << "Phone after the five";

    EXPECT_TRUE(WaitFor([&] { return TrayIconExists(w); }, 3000));
    EXPECT_EQ(0, program.exitNormally());
}

TEST(Program, SecondInstanceEndsAtOnceAndLeavesOneWindow)
{
    Mirabeam program;
    ASSERT_TRUE(program.start());
    // Four forms of argument are tried: none, the startup word, a number, and digits too large for
    // 32 bits with a letter behind them. Each second process must end with code 0.
    EXPECT_EQ(0, program.runSecond(""));
    EXPECT_EQ(0, program.runSecond("startup"));
    EXPECT_EQ(0, program.runSecond("12"));
    EXPECT_EQ(0, program.runSecond("99999999999x"));
    EXPECT_EQ(1, CountWindowsOfClass("Tabs"));
    EXPECT_TRUE(IsWindow(program.window()));
    EXPECT_EQ(0, program.exitNormally());
}

TEST(Program, NumberWithoutRunningInstanceIsDropped)
{
    Mirabeam program;
    // Launched directly instead of through start(), because no main window is expected to wait
    // for. The handle is therefore closed here.
    HANDLE process = StartProcess(program.exePath(), "12");
    EXPECT_EQ(0, WaitExit(process, 10000));
    CloseHandle(process);
    EXPECT_EQ(0, CountWindowsOfClass("Tabs"));
    EXPECT_EQ("", program.dir().read("MIRABEAM.INI")) << "nothing was initialised";
}

TEST(Program, StartMinimizedShowsOnlyTheTrayIcon)
{
    Mirabeam program("[Preferences]\r\nStartMinimized=1\r\n");
    ASSERT_TRUE(program.start());
    HWND w = program.window();
    EXPECT_TRUE(WaitFor([&] { return TrayIconExists(w); }, 3000));
    // The icon shows that startup has got this far; the pause then gives a wrongly shown window
    // time to appear.
    Sleep(300);
    EXPECT_FALSE(IsWindowVisible(w));

    /* A second plain start brings it forward but keeps it in the tray. */
    EXPECT_EQ(0, program.runSecond(""));
    EXPECT_FALSE(IsWindowVisible(w));

    /* Left click on the icon shows it; the menu stays available. */
    PostMessageA(w, MSG_TRAY_NOTIFY, TRAY_ID, WM_LBUTTONDOWN);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(w) != FALSE; }));
    PostMessageA(w, MSG_TRAY_NOTIFY, TRAY_ID, WM_RBUTTONDOWN);
    HWND menu = 0;
    EXPECT_TRUE(WaitFor([&] { return (menu = PopupMenu()) != 0; }, 3000));
    // WM_CANCELMODE closes the menu without choosing a command.
    if (menu)
        PostMessageA(w, WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return PopupMenu() == 0; }, 3000));
    EXPECT_EQ(0, program.exitNormally());
}

TEST(Program, MinimizeHidesInTrayAndTheMenuOffersItsCommands)
{
    Mirabeam program;
    ASSERT_TRUE(program.start());
    HWND w = program.window();

    /* Shown: a right click on the icon offers no menu. */
    PostMessageA(w, MSG_TRAY_NOTIFY, TRAY_ID, WM_RBUTTONDOWN);
    // A missing menu cannot be waited for, so the test allows half a second for one to appear.
    Sleep(500);
    EXPECT_EQ(nullptr, PopupMenu());

    PostMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(w); }));
    EXPECT_TRUE(TrayIconExists(w));

    /* A menu ends when its window loses the activation. When the main
     * window hides, Wine may pass the activation on to its own tray window
     * ("__winex11_standalone_tray"), under load only after the program took
     * it back for the menu: only a click whose menu lost the activation to
     * another program's window may be followed by another, as a user would
     * click again. */
    ActivationLog activations;
    HWND menu = 0;
    int clicks = 0;
    std::string taken_by;
    while (!menu) {
        activations.look();
        // look() has just run, so the list has an entry and the subtraction cannot wrap. Starting
        // at the current entry also counts a foreign window that was in front before the click.
        size_t from = activations.foreground.size() - 1;
        ++clicks;
        PostMessageA(w, MSG_TRAY_NOTIFY, TRAY_ID, WM_RBUTTONDOWN);
        if (WaitFor([&] {
                // Looking on every poll catches an activation that is taken only briefly while the
                // menu is awaited.
                activations.look();
                return (menu = PopupMenu()) != 0;
            }, 3000))
            break;
        std::string other = activations.otherSince(from, program.pid());
        ASSERT_NE("", other) << "right click " << clicks
                             << ": no menu, and no other window took the activation";
        taken_by += " " + other;
        // Clicks 1 and 2 may be followed by another; a third click without a menu fails the test.
        ASSERT_LT(clicks, 3) << "the activation was taken from every menu:" << taken_by;
    }
    printf("tray menu: %d right click(s)%s%s\n", clicks,
           taken_by.empty() ? "" : "; the activation went to", taken_by.c_str());
    PostMessageA(w, WM_CANCELMODE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return PopupMenu() == 0; }, 3000));

    /* "Properties" restores it. */
    PostMessageA(w, WM_COMMAND, CMD_PROPERTIES, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(w) != FALSE; }));

    /* "Enable keyboard" flips the setting in memory; Exit saves it. */
    PostMessageA(w, WM_COMMAND, 111, 0);
    EXPECT_EQ(0, program.exitNormally());
    // Without an ini file the setting is saved as 0, as the next test expects, so a single flip
    // has to be saved as 1.
    EXPECT_NE(std::string::npos, program.dir().read("MIRABEAM.INI").find("KeyboardEnable=1"));
}

TEST(Program, ExitWritesTheIniFileAndEnds)
{
    Mirabeam program("[Preferences]\r\nTVSystem=2\r\nRGB=5\r\n");
    ASSERT_TRUE(program.start());
    EXPECT_EQ(0, program.exitNormally());
    std::string ini = program.dir().read("MIRABEAM.INI");
    // The two values given in the ini file must survive, and the settings it lacks must be written
    // too. PrefDecoder and PrefPlayer are checked for their presence only, not their value.
    for (const char *key : {"TVSystem=2", "DiscSystem=0", "RemoteType=0", "KeyboardEnable=0",
                            "StartMinimized=0", "Port=0", "AutoRefresh=1", "SplashScreen=0",
                            "StartupDelay=0", "StartupPlayer=0", "RestartPlayer=1",
                            "DetectDecoder=1", "DetectPlayer=1", "PrefDecoder=", "PrefPlayer=",
                            "DisplayPort=0", "DisplayWidth=0", "DisplayLines=0", "RGB=5"})
        EXPECT_NE(std::string::npos, ini.find(key)) << key << " in\n" << ini;
    EXPECT_EQ(0, CountWindowsOfClass("Tabs"));
}

TEST(Program, FailedSaveIsReportedOnceAndTheProgramStillEnds)
{
    Mirabeam program("[Preferences]\r\nTVSystem=1\r\n");
    ASSERT_TRUE(program.start());
    HWND w = program.window();
    /* Held open without sharing, the file cannot be written. */
    HANDLE held = CreateFileA(program.iniPath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0,
                              OPEN_EXISTING, 0, 0);
    // The file is locked only after the start, so that the program could still read it, and stays
    // locked until the process has ended.
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    /* Exit, then the session's end: the shutdown sequence runs only once. */
    PostMessageA(w, WM_COMMAND, CMD_EXIT, 0);
    // Posted without waiting for the exit to finish, so it can arrive while the failure box is
    // still open. The wParam of 1 says the session really is ending.
    PostMessageA(w, WM_ENDSESSION, 1, 0);
    std::string text = ExpectMessageBox(program.pid(), IDOK, 10000);
    EXPECT_EQ("Unable to save preferences to ini file '" + program.iniPath() + "'.", text);
    EXPECT_EQ(0, WaitExit(program.process(), 10000));
    EXPECT_EQ(nullptr, FindMessageBox(program.pid()));
    CloseHandle(held);
}

TEST(Program, StartWindowQuitAndStartProgram)
{
    {
        Mirabeam program("[Preferences]\r\nSplashScreen=1\r\n");
        // launch() is used because the main window comes only after the start window is answered.
        ASSERT_TRUE(program.launch());
        HWND splash = 0;
        ASSERT_TRUE(WaitFor([&] {
            // Control 4 is part of the condition because the dialog can be found by its title
            // before its controls exist.
            return (splash = FindWindowA("DIALOG", "Mirabeam")) != 0 && GetDlgItem(splash, 4);
        }));
        WaitForInputIdle(program.process(), 5000);
        RECT r, desk;
        GetWindowRect(splash, &r);
        GetWindowRect(GetDesktopWindow(), &desk);
        // The start window is centred: on a 1024 by 768 desktop its left edge is (1024 - 386) / 2
        // = 319 and its top (768 - 200) / 2 = 284.
        EXPECT_EQ((desk.right - 386) / 2, r.left);
        EXPECT_EQ((desk.bottom - 200) / 2, r.top);
        EXPECT_EQ(386, r.right - r.left);
        EXPECT_EQ(200, r.bottom - r.top);
        HWND quit = GetDlgItem(splash, 2);
        ASSERT_NE(nullptr, quit);
        PostMessageA(quit, BM_CLICK, 0, 0);
        EXPECT_EQ(0, WaitExit(program.process(), 10000));
        EXPECT_EQ(0, CountWindowsOfClass("Tabs"));
    }
    {
        Mirabeam program("[Preferences]\r\nSplashScreen=1\r\n");
        ASSERT_TRUE(program.launch());
        HWND splash = 0;
        ASSERT_TRUE(WaitFor([&] {
            return (splash = FindWindowA("DIALOG", "Mirabeam")) != 0 && GetDlgItem(splash, 4);
        }));
        WaitForInputIdle(program.process(), 5000);
        // Control 4 goes on to the main window and closes the start window, where control 2 above
        // ended the program without creating one.
        PostMessageA(GetDlgItem(splash, 4), BM_CLICK, 0, 0);
        EXPECT_TRUE(program.waitWindow());
        EXPECT_FALSE(IsWindow(splash));
        EXPECT_EQ(0, program.exitNormally());
    }
}

TEST(Program, StartupDelayAppliesOnlyWithTheStartupArgument)
{
    Mirabeam program("[Preferences]\r\nStartupDelay=1\r\n");
    DWORD started = GetTickCount();
    ASSERT_TRUE(program.start("", 10000));
    // The unsigned difference stays right even if the tick count wraps between the two readings.
    EXPECT_LT(GetTickCount() - started, 4000u) << "no delay without \"startup\"";
    EXPECT_EQ(0, program.exitNormally());

    started = GetTickCount();
    ASSERT_TRUE(program.start("startup", 15000));
    // A StartupDelay of 1 has to hold the start back for at least five seconds, not one. The 15
    // second limit leaves room for that delay and the start itself.
    EXPECT_GE(GetTickCount() - started, 5000u);
    EXPECT_EQ(0, program.exitNormally());
}

TEST(Program, OutOfRangeStartupDelayGivesNoDelay)
{
    Mirabeam program("[Preferences]\r\nStartupDelay=-1\r\nRemoteType=77\r\nPort=9\r\n"
                     "PrefDecoder=-5\r\nDetectDecoder=0\r\nDisplayPort=-2\r\n");
    DWORD started = GetTickCount();
    ASSERT_TRUE(program.start("startup", 10000));
    EXPECT_LT(GetTickCount() - started, 4000u);
    /* Whatever the hand-edited values made it say, it keeps running. */
    while (HWND box = FindMessageBox(program.pid())) {
        AnswerMessageBox(box, IDOK);
        Sleep(200);
    }
    EXPECT_TRUE(IsWindow(program.window()));
    EXPECT_EQ(0, program.exitNormally());
}
