/* The status display through the whole program: mirabeam.exe drives the
 * simulated LCDs of the inpout32.dll stand-in beside it (NT mode), fed by the
 * player stand-ins; and what happens without that library in Windows 98 mode
 * (direct port I/O, carried out by the port catcher) and in the mode of the
 * run's prefix. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"
#include "support/lcd_standin/lcd_board_view.h"
#include "support/msglog.h"
#include "support/player_standin/player_status.h"
#include "support/running_player.h"
#include "support/screenshot.h"
#include "tests/display/port_catcher_hook.h"

namespace {

enum { TABSHEET = 10, TAB_DISPLAY = 2, PORT_COMBO = 401, WIDTH_COMBO = 402, LINES_COMBO = 403 };
enum { GET_SELECTION = 1028, PLAYER_STATUS = 1214 };

std::string Sign(int glyph) { return std::string(1, (char)glyph); }

std::string Ini(const std::string &preferences)
{
    return "[Preferences]\r\n" + preferences;
}

class DisplayTest : public ::testing::Test {
protected:
    LcdBoardView lcd;

    void SetUp() override { ASSERT_TRUE(lcd.loaded()) << "inpout32.dll stand-in not found"; }

    /* Waits until lpt's lines read as expected; reports what they show. */
    ::testing::AssertionResult Shows(int lpt, const std::vector<std::string> &lines,
                                     int timeout_ms = 10000)
    {
        bool same = WaitFor([&] {
            for (size_t i = 0; i < lines.size(); ++i)
                if (lcd.line(lpt, (int)i) != lines[i])
                    return false;
            return true;
        }, timeout_ms);
        if (same)
            return ::testing::AssertionSuccess();
        auto shown = ::testing::AssertionFailure();
        for (size_t i = 0; i < lines.size(); ++i)
            shown << "\n line " << i << " expected [" << lines[i] << "] shows ["
                  << lcd.line(lpt, (int)i) << "]";
        Hd44780 d = lcd.display(lpt);
        shown << "\n faults " << d.fault_flags << " " << d.first_fault;
        return shown;
    }

    void ExpectNoFault(int lpt)
    {
        Hd44780 d = lcd.display(lpt);
        EXPECT_EQ(0u, d.fault_flags) << "LPT" << lpt << ": " << d.first_fault;
    }
};

const char WINAMP_SELECTED[] = "DetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n";

TEST_F(DisplayTest, WinAmpPlayingPausedAndStopped)
{
    Mirabeam program(Ini(std::string(WINAMP_SELECTED) + "DisplayPort=1\r\nDisplayLines=1\r\n"));
    ASSERT_TRUE(InstallLcdStandIn(program.dir().path()));
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 4, 3723999);  /* track 5 at 1:02:03.999 */
    ASSERT_TRUE(program.start());

    EXPECT_TRUE(Shows(1, {"    CH   TIME   ", "    05" + Sign(0) + "01:02:03 "}));
    winamp.set(3, 9, 5000);     /* paused: only the sign changes */
    EXPECT_TRUE(Shows(1, {"    CH   TIME   ", "    05" + Sign(1) + "01:02:03 "}));
    winamp.set(0, 9, 5000);     /* stopped */
    EXPECT_TRUE(Shows(1, {"    CH   TIME   ", "    00 00:00:00 "}));
    Hd44780 d = lcd.display(1);
    EXPECT_TRUE(d.display_on);
    ExpectNoFault(1);
    EXPECT_GT(winamp.player.queries(104), 0);
    EXPECT_EQ(0, program.exitNormally());
    EXPECT_FALSE(lcd.display(1).display_on) << "QuitProgram switches the display off";
}

TEST_F(DisplayTest, CreativePlayersReportThroughTheHook)
{
    Mirabeam program(Ini("DisplayPort=1\r\nDisplayLines=1\r\n"));
    ASSERT_TRUE(InstallLcdStandIn(program.dir().path()));
    TestInstall install;
    RunningPlayer encore, center;
    ASSERT_TRUE(encore.start(InstallPlayerProgram(install, program.dir().file("encore"), "CTDVDPLY.EXE"),
                             program.dir().file("encore.log"), 0, "Creative PC-DVD Player"));
    ASSERT_TRUE(center.start(InstallPlayerProgram(install, program.dir().file("center"), "CTPLAY.EXE"),
                             program.dir().file("center.log"), 0, "Creative PlayCenter"));
    ASSERT_TRUE(program.start());
    /* Both hooks set (their handles in slots 1 and 7) and the display on. */
    ASSERT_TRUE(WaitFor([&] {
        return GetWindowLongA(program.window(), 4) && GetWindowLongA(program.window(), 28) &&
               lcd.display(1).display_on;
    }));

    /* Encore V3.x/V4.x posts its signal; the hook forwards 7, 8 and 9. */
    UINT signal = RegisterWindowMessageA("WM_DVDSCR_SIGNAL");
    PostMessageA(encore.window, signal, 7, 3);
    PostMessageA(encore.window, signal, 8, 12);
    PostMessageA(encore.window, signal, 9, 0x01020300);
    EXPECT_TRUE(Shows(1, {" TI CH   TIME   ", " 03 12 01:02:03 "}));

    /* PlayCenter is sent its chapter and its time in seconds. */
    SendToProgram(center.window, 0x2401, 7, 0);
    SendToProgram(center.window, 0x2402, 0, 2 * 3600 + 5 * 60 + 9);
    EXPECT_TRUE(Shows(1, {" TI CH   TIME   ", " 03 07 02:05:09 "}));
    ExpectNoFault(1);
    EXPECT_EQ(0, program.exitNormally());
}

struct StationCase {
    const char *what;
    int with_title;
    std::string values;
};

class StationPanelTest : public DisplayTest,
                         public ::testing::WithParamInterface<StationCase> {};

TEST_P(StationPanelTest, PanelDigitsAreReadOffTheScreen)
{
    const StationCase &c = GetParam();
    Mirabeam program(Ini("DetectDecoder=0\r\nPrefDecoder=4\r\nDetectPlayer=0\r\nPrefPlayer=1\r\n"
                         "DisplayPort=1\r\nDisplayLines=1\r\n"));
    ASSERT_TRUE(InstallLcdStandIn(program.dir().path()));
    TestInstall install;
    InstallHollywoodLibrary(install, program.dir().path());
    std::string exe = InstallPlayerAsInstaller(install, program.dir().file("station"), "STATION.EXE");
    RunningPlayer station;
    SetEnvironmentVariableA(STATION_PANEL_ENV, "1");
    bool started = station.start(exe, program.dir().file("station.log"), "Detached", 0);
    SetEnvironmentVariableA(STATION_PANEL_ENV, 0);
    ASSERT_TRUE(started);
    auto set = [&](int field, int value) { SendToProgram(station.window, STANDIN_SET_PANEL, field, value); };
    set(PANEL_WITH_TITLE, c.with_title);
    set(PANEL_TITLE, 3);
    set(PANEL_CHAPTER, 12);
    set(PANEL_HOURS, 1);
    set(PANEL_MINUTES, 2);
    set(PANEL_SECONDS, 3);
    set(PANEL_PLAYMODE, 1);
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(Shows(1, {" TI CH   TIME   ", c.values + Sign(0) + "01:02:03 "}));

    /* Covered, the panel reads as unreadable: polls change nothing. A
     * minimized panel is restored by every poll, which shows that the
     * polls go on. */
    HWND cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0,
                                 0, GetModuleHandleA(0), 0);
    UpdateWindow(cover);
    set(PANEL_SECONDS, 4);
    set(PANEL_PLAYMODE, 2);
    for (int poll = 0; poll < 2; ++poll) {
        ShowWindow(station.window, SW_MINIMIZE);
        ASSERT_TRUE(WaitFor([&] { return !IsIconic(station.window); })) << "poll " << poll;
    }
    EXPECT_TRUE(Shows(1, {" TI CH   TIME   ", c.values + Sign(0) + "01:02:03 "}, 0));
    DestroyWindow(cover);
    EXPECT_TRUE(Shows(1, {" TI CH   TIME   ", c.values + Sign(1) + "01:02:04 "}));
    ExpectNoFault(1);
    EXPECT_EQ(0, program.exitNormally());
}

INSTANTIATE_TEST_SUITE_P(Layouts, StationPanelTest,
                         ::testing::Values(StationCase{"WithTitle", 1, " 03 12"},
                                           StationCase{"WithoutTitle", 0, " 00 12"}),
                         [](const ::testing::TestParamInfo<StationCase> &info) {
                             return std::string(info.param.what);
                         });

/* Shows a tab as a click on it would; its page, or null. */
HWND ShowPage(const Mirabeam &program, int index)
{
    if (!ShowTab(program, index))
        return 0;
    return GetDlgItem(GetDlgItem(program.window(), TABSHEET), index);
}

/* Chooses row in a combo box of the page, as the user's pick notifies it. */
void Choose(HWND page, int id, int row)
{
    HWND combo = GetDlgItem(page, id);
    SendToProgram(combo, CB_SETCURSEL, row, 0);
    SendToProgram(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
}

TEST_F(DisplayTest, DisplayPageSwitchesPortsSizesAndOff)
{
    lcd.configure(2, 2, 20);
    Mirabeam program(Ini(std::string(WINAMP_SELECTED) + "DisplayPort=1\r\nDisplayLines=1\r\n"));
    ASSERT_TRUE(InstallLcdStandIn(program.dir().path()));
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 0, 61000);
    ASSERT_TRUE(program.start());
    const std::string playing = "    01" + Sign(0) + "00:01:01 ";
    ASSERT_TRUE(Shows(1, {"    CH   TIME   ", playing}));
    HWND page = ShowPage(program, TAB_DISPLAY);
    ASSERT_TRUE(page);
    EXPECT_TRUE(SaveWindowPng(program.window(), "display_tab.png"));
    EXPECT_EQ(1, SendToProgram(GetDlgItem(page, PORT_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(0, SendToProgram(GetDlgItem(page, WIDTH_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(1, SendToProgram(GetDlgItem(page, LINES_COMBO), CB_GETCURSEL, 0, 0));
    Hd44780 lpt2 = lcd.display(2);
    EXPECT_EQ(0u, lpt2.counters.port_writes) << "opening the page restarts nothing";
    /* Each box has its label on its left, just before it in the order of
     * the page's windows. */
    const struct {
        const char *text;
        int id;
    } labels[] = {{"&Port:", PORT_COMBO}, {"&Width:", WIDTH_COMBO}, {"L&ines:", LINES_COMBO}};
    for (const auto &l : labels) {
        HWND label = FindWindowExA(page, 0, "Static", l.text);
        ASSERT_TRUE(label) << l.text;
        HWND box = GetDlgItem(page, l.id);
        RECT t, b;
        GetWindowRect(label, &t);
        GetWindowRect(box, &b);
        EXPECT_LE(t.right, b.left) << l.text;
        EXPECT_TRUE(t.top < b.bottom && t.bottom > b.top) << l.text << " beside its box";
        EXPECT_EQ(label, GetWindow(box, GW_HWNDPREV)) << l.text;
    }

    /* LPT1 -> LPT2: the old display is switched off, the new one started. */
    Choose(page, PORT_COMBO, 2);
    EXPECT_FALSE(lcd.display(1).display_on);
    EXPECT_TRUE(lcd.display(2).display_on);
    EXPECT_EQ(0, memcmp(lcd.display(2).cgram, "\x10\x18\x1C\x1E\x1C\x18\x10\x00", 8));

    /* 16 -> 20 columns: the layout moves two columns right. */
    Choose(page, WIDTH_COMBO, 1);
    EXPECT_TRUE(Shows(2, {"      CH   TIME     ", "      01" + Sign(0) + "00:01:01   "}));

    /* One line: values only; four lines: lines 1 and 2. */
    lcd.configure(2, 1, 20);
    Choose(page, LINES_COMBO, 0);
    EXPECT_TRUE(Shows(2, {"      01" + Sign(0) + "00:01:01   "}));
    lcd.configure(2, 4, 20);
    Choose(page, LINES_COMBO, 2);
    const std::string blank(20, ' ');
    EXPECT_TRUE(Shows(2, {blank, "      CH   TIME     ", "      01" + Sign(0) + "00:01:01   ", blank}));
    ExpectNoFault(1);
    ExpectNoFault(2);

    /* Disabled: the display is cleared and switched off, then the poll
     * stops and nothing more is sent. */
    Choose(page, PORT_COMBO, 0);
    Hd44780 before = lcd.display(2);
    EXPECT_FALSE(before.display_on);
    EXPECT_TRUE(Shows(2, {blank, blank, blank, blank}, 0));
    int queries = winamp.player.queries(104);
    winamp.set(1, 0, 62000);
    EXPECT_FALSE(WaitFor([&] { return winamp.player.queries(104) > queries; }, 1500));
    /* A status item now changes nothing; a tab change posted after it shows
     * that it has been handled. */
    PostMessageA(program.window(), PLAYER_STATUS, 0, 42);
    PostMessageA(FindWindowExA(GetDlgItem(program.window(), TABSHEET), 0, "SysTabControl32", 0),
                 TCM_SETCURFOCUS, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return SendToProgram(GetDlgItem(program.window(), TABSHEET), GET_SELECTION, 0, 0) == 0; }));
    Hd44780 after = lcd.display(2);
    EXPECT_EQ(before.counters.port_writes, after.counters.port_writes);
    EXPECT_FALSE(after.display_on);
    ExpectNoFault(2);
    EXPECT_EQ(0, program.exitNormally());
    EXPECT_EQ(before.counters.port_writes, lcd.display(2).counters.port_writes);
    EXPECT_EQ(0u, lcd.board().stray_writes);
    char value[16];
    GetPrivateProfileStringA("Preferences", "DisplayLines", "", value, sizeof value,
                             program.iniPath().c_str());
    EXPECT_STREQ("2", value);
}

void PostStatus(HWND window)
{
    PostMessageA(window, PLAYER_STATUS, 0, 3);
    PostMessageA(window, PLAYER_STATUS, 1, 12);
    PostMessageA(window, PLAYER_STATUS, 2, 0x01020300);
    PostMessageA(window, PLAYER_STATUS, 3, 2);
}

TEST_F(DisplayTest, Windows98UsesDirectPortIoInDelayMode)
{
    TestInstall install;
    UseWindows98For(install, "MIRABEAM.EXE");
    lcd.configure(1, 2, 16, false);  /* a port that reads 0xFF, as Wine's emulation does */
    PortCatcher catcher;
    ASSERT_TRUE(catcher.set());
    Mirabeam program(Ini("DisplayPort=1\r\nDisplayLines=1\r\n"));
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(WaitFor([&] { return lcd.display(1).display_on; })) << "the display was not started";
    PostStatus(program.window());
    EXPECT_TRUE(Shows(1, {" TI CH   TIME   ", " 03 12" + Sign(1) + "01:02:03 "}));
    Hd44780 d = lcd.display(1);
    EXPECT_EQ(1u, d.counters.status_reads) << "the probe reads once; delay mode polls never";
    EXPECT_EQ(0, memcmp(d.cgram, "\x10\x18\x1C\x1E\x1C\x18\x10\x00", 8));
    ExpectNoFault(1);
    EXPECT_EQ(0u, lcd.board().stray_writes);
    EXPECT_EQ(0, program.exitNormally());
    EXPECT_FALSE(lcd.display(1).display_on);
}

/* Without inpout32.dll, choosing a port tells of the missing library on the
 * NT family; Windows 95 and 98 need none (the program's own port
 * instructions, which Wine emulates, reach the port): no box. */
TEST(DisplayWithoutPortLibrary, ChoosingAPortTellsOfTheMissingLibraryOnNtOnly)
{
    const bool windows9x = PrefixIsWindows9x();
    Mirabeam program(Ini("DisplayPort=1\r\nDisplayLines=1\r\n"));
    ASSERT_TRUE(program.start());
    PostStatus(program.window());
    HWND page = ShowPage(program, TAB_DISPLAY);
    ASSERT_TRUE(page);
    HWND combo = GetDlgItem(page, PORT_COMBO);
    SendToProgram(combo, CB_SETCURSEL, 2, 0);
    if (windows9x) {
        /* Handled before the send returns; a box would hold it for 5 s. */
        SendToProgram(page, WM_COMMAND, MAKEWPARAM(PORT_COMBO, CBN_SELCHANGE), (LPARAM)combo);
        HWND box = FindMessageBox(program.pid());
        EXPECT_EQ(0, box) << MessageBoxText(box);
    } else {
        PostMessageA(page, WM_COMMAND, MAKEWPARAM(PORT_COMBO, CBN_SELCHANGE), (LPARAM)combo);
        std::string text = ExpectMessageBox(program.pid(), IDOK, 10000);
        EXPECT_NE(std::string::npos, text.find("inpout32.dll")) << text;
        /* The display is off: the port goes back to Disabled. */
        EXPECT_TRUE(WaitFor([&] { return SendToProgram(combo, CB_GETCURSEL, 0, 0) == 0; }))
            << "the port still shows row " << SendToProgram(combo, CB_GETCURSEL, 0, 0);
    }
    /* Choosing a size shows no box: only choosing a port does. */
    Choose(page, WIDTH_COMBO, 1);
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 300));
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(program.process(), 0));
    EXPECT_EQ(0, program.exitNormally());
    char value[16];
    GetPrivateProfileStringA("Preferences", "DisplayPort", "", value, sizeof value,
                             program.iniPath().c_str());
    EXPECT_STREQ(windows9x ? "2" : "0", value);
}

}  // namespace
