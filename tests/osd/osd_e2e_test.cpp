/* The on-screen display of the whole program, over a player stand-in that
 * has the foreground: the function a key ran is shown in one topmost window
 * of the program's that takes neither the foreground nor the focus, and goes
 * after the time set. */
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "remotepage/remote_list.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/null_modem.h"
#include "support/player_standin/player_status.h"
#include "support/running_player.h"
#include "support/screenshot.h"

namespace {

const char OSD_CLASS[] = "MirabeamOsd";
const char ASSIGN_TITLE[] = "Assign Remote Key";
enum { TAB_REMOTE = 1, TAB_DISPLAY = 2, ID_KEY_LIST = 100, ID_ASSIGN_KEY = 101 };
enum { ID_OSD_POSITION = 410, ID_OSD_SECONDS = 411 };
enum { WINAMP_VOLUME_UP = 40058, WINAMP_PLAY = 40045 };
enum { EX_LAYERED = 0x00080000, EX_NOACTIVATE = 0x08000000 };

/* WinAmp selected; Volume Up on key 5, Play on 6, Toggle 7.5 IRE on 7 of
 * the Tekram column, Stop on the keyboard's s (scan code 31); the settings
 * window hidden in the tray. */
std::string WinAmpIni(const std::string &more)
{
    return "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n"
           "StartMinimized=1\r\nRemoteType=0\r\n" +
           more + "[WinAmp]\r\nVolume Up_1=5\r\nPlay_1=6\r\nToggle 7.5 IRE_1=7\r\nStop_0=31\r\n";
}

std::string IniValue(const std::string &path, const char *section, const char *key)
{
    char text[64] = "";
    GetPrivateProfileStringA(section, key, "(none)", text, sizeof text, path.c_str());
    return text;
}

std::string Text(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

struct Search {
    DWORD pid;
    const char *title; /* null: the display's class */
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM data)
{
    Search *search = (Search *)data;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (owner == search->pid &&
        (search->title ? Text(window) == search->title : !strcmp(name, OSD_CLASS)))
        search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> Windows(DWORD pid, const char *title = 0)
{
    Search search = {pid, title, {}};
    EnumWindows(Collect, (LPARAM)&search);
    return search.found;
}

/* The display's window while it is shown, else null. */
HWND ShownOsd(DWORD pid)
{
    for (HWND window : Windows(pid))
        if (IsWindowVisible(window))
            return window;
    return 0;
}

HWND FocusOf(HWND window)
{
    GUITHREADINFO info;
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, 0), &info) ? info.hwndFocus : 0;
}

/* Starts xdotool on the virtual display (Wine gives no wait for a program
 * of the host's): the caller waits for what it did. */
bool Xdotool(const char *arguments)
{
    char command[256];
    snprintf(command, sizeof command, "/usr/bin/xdotool %s", arguments);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(0, command, 0, 0, FALSE, 0, 0, 0, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

/* A real click of the left button at a point of the screen. */
bool Click(POINT at)
{
    char arguments[96];
    snprintf(arguments, sizeof arguments, "mousemove %ld %ld click 1", at.x, at.y);
    return Xdotool(arguments);
}

/* Types keys as a user does: xdotool on the virtual display, into the X
 * window behind window. The caller waits for what it typed. */
bool Type(HWND window, const char *keys)
{
    HANDLE x_window = GetPropA(window, "__wine_x11_whole_window");
    if (!x_window)
        return false;
    char command[256];
    snprintf(command, sizeof command, "/usr/bin/xdotool key --window %lu %s",
             (unsigned long)(ULONG_PTR)x_window, keys);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(0, command, 0, 0, FALSE, 0, 0, 0, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

/* The program and the stand-in in front of it. */
class OsdTest : public testing::Test {
protected:
    void Start(const std::string &more_settings, bool playing = false)
    {
        program_.reset(new Mirabeam(WinAmpIni(more_settings)));
        player_.reset(new WinAmpPlaying);
        ASSERT_TRUE(player_->start(*program_, playing));
        ASSERT_TRUE(program_->start());
        ASSERT_TRUE(player_->front());
        focus_ = FocusOf(player_->window());
    }
    void TearDown() override
    {
        if (program_ && program_->process())
            EXPECT_EQ(0, program_->exitNormally());
        player_.reset();
        program_.reset();
    }
    DWORD pid() { return program_->pid(); }
    /* A remote key from a second start; then the display with text, shown
     * within 500 ms of the key's arrival (or null). */
    HWND Key(const char *number, const std::string &text)
    {
        EXPECT_EQ(0, program_->runSecond(number));
        DWORD posted = GetTickCount();
        HWND shown = 0;
        bool came = WaitFor([&] { return (shown = ShownOsd(pid())) && Text(shown) == text; }, 3000);
        DWORD took = GetTickCount() - posted;
        EXPECT_TRUE(came) << "key " << number << ": \"" << (shown ? Text(shown) : "(none)")
                          << "\", wanted \"" << text << "\"";
        EXPECT_LE(took, 500u) << "key " << number;
        return came ? shown : 0;
    }
    /* The player kept the foreground and its focus. */
    void ExpectPlayerKeptTheFocus()
    {
        EXPECT_EQ(player_->window(), GetForegroundWindow());
        EXPECT_EQ(focus_, FocusOf(player_->window()));
    }
    /* ms from now until the display is hidden, -1 when not within limit. */
    int MsUntilHidden(HWND window, int limit_ms)
    {
        DWORD from = GetTickCount();
        if (!WaitFor([&] { return !IsWindowVisible(window); }, limit_ms))
            return -1;
        return (int)(GetTickCount() - from);
    }
    bool ShowTab(int index) { return ::ShowTab(*program_, index); }
    HWND control(int id) { return GetDlgItem(program_->page(), id); }
    void PickCombo(int id, int index)
    {
        HWND combo = control(id);
        SendToProgram(combo, CB_SETCURSEL, index, 0);
        SendToProgram(program_->page(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
    }
    /* Everything the main window was handed before this call has been
     * handled: a key the program ran and the player got, its observers too. */
    void Settle() { SendToProgram(program_->window(), WM_NULL, 0, 0); }

    std::unique_ptr<Mirabeam> program_;
    std::unique_ptr<WinAmpPlaying> player_;
    HWND focus_ = 0;
};

TEST_F(OsdTest, ShowsTheFunctionInOneTopmostWindowThatTakesNoFocusAndGoesAfterTheTimeSet)
{
    Start("OsdSeconds=10\r\n"); /* 1 s */
    EXPECT_TRUE(Windows(pid()).empty()) << "no display before a key";

    HWND osd = Key("5", "Volume Up");
    ASSERT_TRUE(osd);
    EXPECT_TRUE(WaitFor([&] { return player_->commands(WINAMP_VOLUME_UP) == 1; }));
    ExpectPlayerKeptTheFocus();

    LONG style = GetWindowLongA(osd, GWL_STYLE), ex = GetWindowLongA(osd, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW) << "no taskbar button";
    EXPECT_TRUE(ex & WS_EX_TRANSPARENT);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_DISABLED) << "takes no input";
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
    /* Owned by a hidden window of the program's: no taskbar button on
     * Wine's desktop either. */
    HWND owner = GetWindow(osd, GW_OWNER);
    ASSERT_TRUE(owner);
    DWORD owner_pid = 0;
    GetWindowThreadProcessId(owner, &owner_pid);
    EXPECT_EQ(pid(), owner_pid);
    EXPECT_FALSE(IsWindowVisible(owner));
    /* Windows 2000's styles only where the system has them. */
    if (PrefixIsWindows9x()) {
        EXPECT_FALSE(ex & EX_LAYERED) << "drawn opaque before Windows 2000";
        EXPECT_FALSE(ex & EX_NOACTIVATE);
    } else {
        EXPECT_TRUE(ex & EX_LAYERED) << "semi-transparent from Windows 2000 on";
        EXPECT_TRUE(ex & EX_NOACTIVATE);
    }
    /* The mouse goes through it: a real click at its middle reaches the
     * player below (before Windows 2000 by the display hiding and giving
     * the press again). */
    player_->fillScreen();
    RECT r;
    GetWindowRect(osd, &r);
    POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ASSERT_TRUE(IsWindowVisible(osd));
    size_t clicks = player_->clicks();
    ASSERT_TRUE(Click(middle));
    EXPECT_TRUE(WaitFor([&] { return player_->clicks() == clicks + 1; }, 3000))
        << "the click did not reach the window below the display";

    /* Near the bottom, centred, letters about 1/12 of the screen high. */
    int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_GT(r.top, screen_h / 2);
    EXPECT_LE(r.bottom, screen_h);
    EXPECT_NEAR(screen_w, r.left + r.right, 2);
    EXPECT_GE(r.bottom - r.top, screen_h / 12);

    /* More keys: the same window, the new function, what the general one did. */
    EXPECT_EQ(osd, Key("6", "Play"));
    EXPECT_EQ(osd, Key("7", "Toggle 7.5 IRE: on"));
    /* Another key in between: the same key again at once is a key held. */
    EXPECT_EQ(osd, Key("6", "Play"));
    EXPECT_EQ(osd, Key("7", "Toggle 7.5 IRE: off"));
    EXPECT_EQ(1u, Windows(pid()).size()) << "one window for every key";
    ExpectPlayerKeptTheFocus();

    /* Gone about the time set after the last key, not before. */
    DWORD last = GetTickCount();
    int hidden_after = MsUntilHidden(osd, 5000);
    ASSERT_GE(hidden_after, 0) << "still shown after 5 s";
    DWORD since_key = GetTickCount() - last;
    EXPECT_GE(since_key, 900u) << "hidden before the time set";
    EXPECT_LE(since_key, 2000u);
    EXPECT_TRUE(IsWindow(osd)) << "kept for the next key";
    ExpectPlayerKeptTheFocus();
    EXPECT_EQ(osd, Key("5", "Volume Up"));
    EXPECT_EQ(1u, Windows(pid()).size());
}

TEST_F(OsdTest, NothingIsShownForAKeyThatTheAssignWindowTakes)
{
    Start("");
    ASSERT_TRUE(ShowTab(TAB_REMOTE));
    RemoteList list(control(ID_KEY_LIST));
    ASSERT_TRUE(list.select(1)); /* "Stop" */
    SendToProgram(control(ID_ASSIGN_KEY), BM_CLICK, 0, 0);
    HWND assign = 0;
    ASSERT_TRUE(WaitFor([&] { return !(Windows(pid(), ASSIGN_TITLE).empty()) &&
                                     (assign = Windows(pid(), ASSIGN_TITLE)[0]); }));
    EXPECT_EQ(0, program_->runSecond("8"));
    /* The key is assigned (the window closes): the display was not shown. */
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(assign); }));
    Settle();
    EXPECT_EQ(nullptr, ShownOsd(pid()));
    EXPECT_EQ("8", IniValue(program_->iniPath(), "WinAmp", "Stop_1"));
    /* Once it is closed, a key runs and is shown again; a key of no function
     * in between ends the press the window took. */
    EXPECT_EQ(0, program_->runSecond("9"));
    ASSERT_TRUE(Key("8", "Stop"));
}

TEST_F(OsdTest, DisplayPageSetsPositionTimeAndOff)
{
    Start("");
    SendToProgram(program_->window(), WM_COMMAND, 110, 0); /* "Properties" */
    ASSERT_TRUE(ShowTab(TAB_DISPLAY));
    ASSERT_EQ(4, (int)SendToProgram(control(ID_OSD_POSITION), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, (int)SendToProgram(control(ID_OSD_POSITION), CB_GETCURSEL, 0, 0)) << "Bottom";
    EXPECT_EQ(19, (int)SendToProgram(control(ID_OSD_SECONDS), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(3, (int)SendToProgram(control(ID_OSD_SECONDS), CB_GETCURSEL, 0, 0)) << "2.5 s";
    EXPECT_TRUE(SaveWindowPng(program_->window(), "display_tab_osd.png"));
    ASSERT_TRUE(player_->front());
    focus_ = FocusOf(player_->window());

    /* The default: 2.5 s at the bottom. A picture of it over the player,
     * which fills the screen as a player in full screen does. */
    int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(player_->window(), 0, 0, 0, screen_w, screen_h, SWP_NOZORDER | SWP_NOACTIVATE);
    /* Times count from before the key: the display's own time starts when
     * the key arrives. */
    DWORD last = GetTickCount();
    HWND osd = Key("5", "Volume Up");
    ASSERT_TRUE(osd);
    /* From the screen, as a user sees it: the display over the player. */
    RECT screen = {0, 0, screen_w, screen_h};
    EXPECT_TRUE(SaveScreenPng(screen, "osd_over_player.png"));
    ExpectPlayerKeptTheFocus();
    ASSERT_GE(MsUntilHidden(osd, 6000), 0);
    EXPECT_GE(GetTickCount() - last, 2400u) << "2.5 s by default";
    EXPECT_LE(GetTickCount() - last, 3500u) << "2.5 s by default, not more";

    const struct {
        int row;
        const char *name;
    } positions[] = {{2, "Top"}, {3, "Centre"}, {1, "Bottom"}};
    bool play = true; /* keys by turns: the same key at once is a key held */
    for (auto c : positions) {
        PickCombo(ID_OSD_POSITION, c.row);
        ASSERT_EQ(osd, play ? Key("6", "Play") : Key("5", "Volume Up")) << c.name;
        play = !play;
        RECT r;
        GetWindowRect(osd, &r);
        int middle = (r.top + r.bottom) / 2;
        if (c.row == 2)
            EXPECT_LT(middle, screen_h / 4) << c.name;
        else if (c.row == 3)
            EXPECT_NEAR(screen_h / 2, middle, 2) << c.name;
        else
            EXPECT_GT(middle, screen_h * 3 / 4) << c.name;
    }

    /* 1.5 s from the list: gone after that, counted from the last key. */
    PickCombo(ID_OSD_SECONDS, 1);
    last = GetTickCount();
    ASSERT_EQ(osd, Key("5", "Volume Up"));
    ASSERT_GE(MsUntilHidden(osd, 6000), 0);
    DWORD stayed = GetTickCount() - last;
    EXPECT_GE(stayed, 1400u);
    EXPECT_LE(stayed, 2500u);

    /* Off: the key runs, nothing is shown. */
    PickCombo(ID_OSD_POSITION, 0);
    size_t before = player_->commands(WINAMP_PLAY);
    EXPECT_EQ(0, program_->runSecond("6"));
    ASSERT_TRUE(WaitFor([&] { return player_->commands(WINAMP_PLAY) == before + 1; }));
    Settle();
    EXPECT_EQ(nullptr, ShownOsd(pid()));
    ExpectPlayerKeptTheFocus();

    EXPECT_EQ(0, program_->exitNormally());
    EXPECT_EQ("0", IniValue(program_->iniPath(), "Preferences", "OsdPosition"));
    EXPECT_EQ("15", IniValue(program_->iniPath(), "Preferences", "OsdSeconds"));
}

/* A key typed into the player, while the keyboard's keys are enabled: the
 * player gets its function, the display shows it, the player keeps the
 * keyboard. */
TEST_F(OsdTest, AKeyboardKeyTypedIntoThePlayerIsShown)
{
    Start("KeyboardEnable=1\r\nOsdSeconds=10\r\n");
    ASSERT_TRUE(Type(player_->window(), "s"));
    HWND osd = 0;
    ASSERT_TRUE(WaitFor([&] { return (osd = ShownOsd(pid())) != 0; }, 5000));
    EXPECT_EQ("Stop", Text(osd));
    EXPECT_TRUE(WaitFor([&] { return player_->commands(40047) == 1; }));
    ExpectPlayerKeptTheFocus();
}

/* A held Tekram key: the first repeat runs 400 ms after the press, then
 * every packet (100 ms apart) runs, and each keeps the display up, longer
 * than the time set. */
TEST_F(OsdTest, AHeldVolumeKeyKeepsTheDisplayUp)
{
    NullModem cable(1);
    ASSERT_TRUE(cable.open(9600, 8, 0)) << cable.error();
    Start("Port=1\r\nOsdSeconds=15\r\n");
    ASSERT_TRUE(cable.send({0x05}));
    HWND osd = 0;
    ASSERT_TRUE(WaitFor([&] { return (osd = ShownOsd(pid())) != 0; }, 3000));
    EXPECT_EQ("Volume Up", Text(osd));
    /* Held for 4 s: a packet every 100 ms, as a remote repeats. */
    double began = NowMs();
    int hidden_samples = 0, after_delay = 0, well_after_delay = 0;
    for (int i = 1; NowMs() - began < 4000; ++i) {
        WaitUntilMs(began + 100.0 * i);
        ASSERT_TRUE(cable.send({0x05}));
        double at = NowMs() - began;
        after_delay += at >= 300.0;
        well_after_delay += at >= 500.0;
        hidden_samples += !IsWindowVisible(osd);
    }
    EXPECT_EQ(0, hidden_samples) << "hidden while the key was held";
    EXPECT_EQ("Volume Up", Text(osd));
    /* The press, and a repeat for every packet from 400 ms on (about 37):
     * none before, at most one per packet; a packet that the cable brings
     * less than 90 ms after the one before may be left out, a few at most. */
    Settle();
    int ran = (int)player_->commands(WINAMP_VOLUME_UP);
    EXPECT_LE(ran, 1 + after_delay) << "a repeat before the first-repeat delay";
    EXPECT_GE(ran, 1 + well_after_delay - 3) << "repeats left out";
    EXPECT_EQ(1u, Windows(pid()).size());
    ExpectPlayerKeptTheFocus();
    double released = NowMs();
    ASSERT_GE(MsUntilHidden(osd, 5000), 0);
    EXPECT_GE(NowMs() - released, 1400.0) << "stays 1.5 s after the last repeat";
    EXPECT_LE(NowMs() - released, 2500.0) << "and not much longer";
}

/* Without a status display: the second line still holds what WinAmp plays
 * and its time, read when the key came. */
TEST_F(OsdTest, TheSecondLineIsWhatPlaysAndTheTimeWithoutAStatusDisplay)
{
    Start("OsdSeconds=10\r\n", true);
    ASSERT_TRUE(SetWindowTextA(player_->window(), "3. ABBA - SOS - Winamp"));
    ASSERT_EQ(0, program_->runSecond("5"));
    HWND osd = 0;
    ASSERT_TRUE(WaitFor([&] { return (osd = ShownOsd(pid())) != 0; }, 3000));
    std::string text = Text(osd);
    const std::string start = "Volume Up\r\nABBA - SOS  00:00:";
    EXPECT_EQ(start, text.substr(0, start.size())) << text;
    EXPECT_EQ(start.size() + 2, text.size()) << text;
    /* Hidden again, it reads nothing: a new name shows only at the next key. */
    ASSERT_GE(MsUntilHidden(osd, 5000), 0);
    ASSERT_TRUE(SetWindowTextA(player_->window(), "4. Can - Vitamin C - Winamp"));
    ASSERT_EQ(0, program_->runSecond("6"));
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(osd) &&
                                     Text(osd).find("Play\r\nCan - Vitamin C  00:00:") == 0; },
                        3000))
        << Text(osd);
}

/* A function that reached no player says so on the second line. */
TEST(OsdTruth, AFunctionThatReachedNoPlayerSaysWhy)
{
    const struct {
        const char *ini, *key, *text;
    } cases[] = {
        {"[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n"
         "StartMinimized=1\r\n[WinAmp]\r\nPlay_1=6\r\n",
         "6", "Play\r\nWinAmp is not running"},
        {"[Preferences]\r\nDetectDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=0\r\nStartMinimized=1\r\n"
         "[None]\r\nStart Player_1=8\r\n",
         "8", "Start Player\r\nNo player selected"},
    };
    for (auto c : cases) {
        Mirabeam program(c.ini);
        TestInstall install;
        if (strstr(c.ini, "[WinAmp]")) {
            /* Installed, so that it can be selected, but not running. */
            std::string exe = InstallPlayerProgram(install, program.dir().file("winamp"), "WINAMP.EXE");
            RegisterAppPath(install, "WINAMP.EXE", exe);
        }
        ASSERT_TRUE(program.start());
        EXPECT_EQ(0, program.runSecond(c.key));
        HWND osd = 0;
        EXPECT_TRUE(WaitFor([&] { return (osd = ShownOsd(program.pid())) && Text(osd) == c.text; },
                            3000))
            << (osd ? Text(osd) : "(none)") << ", wanted " << c.text;
        EXPECT_EQ(0, program.exitNormally());
    }
}

/* Children of the desktop's taskbar that are buttons for window, shown. */
int TaskbarButtonsFor(HWND window)
{
    int n = 0;
    HWND tray = FindWindowA("Shell_TrayWnd", 0);
    for (HWND child = tray ? FindWindowExA(tray, 0, 0, 0) : 0; child;
         child = FindWindowExA(tray, child, 0, 0))
        n += GetWindowLongA(child, GWL_ID) == (LONG)(LONG_PTR)window && IsWindowVisible(child);
    return n;
}

/* On Wine's desktop with its taskbar, at the screen sizes of a TV output:
 * a 62-character name and the time fit the window, the window the screen,
 * the name cut with "...", the time whole; and no taskbar button. */
TEST(OsdScreens, EveryLineFitsItsWindowAndTheWindowHasNoTaskbarButton)
{
    const struct {
        const char *desktop, *size;
        int width, height;
    } screens[] = {{"osd640", "640x480", 640, 480},
                   {"osd800", "800x600", 800, 600},
                   {"osd1024", "1024x768", 1024, 768}};
    HDESK home = GetThreadDesktop(GetCurrentThreadId());
    const char name[] = "The Very Long Artist Name - An Even Longer Title Of This Song!";
    static_assert(sizeof name - 1 == 62, "a 62-character name");
    for (auto c : screens) {
        SetRegString(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops", c.desktop, c.size);
        SetRegDword(HKEY_CURRENT_USER,
                    (std::string("Software\\Wine\\Explorer\\Desktops\\") + c.desktop).c_str(),
                    "EnableShell", 1);
        HDESK desktop = CreateDesktopA(c.desktop, 0, 0, 0, GENERIC_ALL, 0);
        ASSERT_TRUE(desktop);
        ASSERT_TRUE(SetThreadDesktop(desktop)) << "the test's thread has no window";
        {
            Mirabeam program(WinAmpIni("OsdSeconds=30\r\n"));
            WinAmpPlaying player;
            ASSERT_TRUE(player.start(program, true));
            ASSERT_TRUE(SetWindowTextA(player.window(), (std::string("9. ") + name + " - Winamp").c_str()));
            ASSERT_TRUE(program.start());
            EXPECT_EQ(c.width, GetSystemMetrics(SM_CXSCREEN)) << c.size;
            ASSERT_EQ(0, program.runSecond("5"));
            HWND osd = 0;
            ASSERT_TRUE(WaitFor([&] { return (osd = ShownOsd(program.pid())) != 0 &&
                                             Text(osd).find("\r\n") != std::string::npos; }, 3000));
            std::string text = Text(osd);
            RECT r;
            GetWindowRect(osd, &r);
            EXPECT_GE(r.left, 0) << c.size;
            EXPECT_LE(r.right, c.width) << c.size;
            EXPECT_GE(r.top, 0) << c.size;
            EXPECT_LE(r.bottom, c.height) << c.size;
            /* Each line measured in the display's font: within the window. */
            HFONT font = CreateFontA(-(c.height / 12), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                     VARIABLE_PITCH | FF_SWISS, "Arial");
            HDC dc = GetDC(0);
            HGDIOBJ old = SelectObject(dc, font);
            size_t cut = text.find("\r\n");
            std::string lines[2] = {text.substr(0, cut), text.substr(cut + 2)};
            for (const std::string &line : lines) {
                SIZE size;
                GetTextExtentPoint32A(dc, line.c_str(), (int)line.size(), &size);
                EXPECT_LE(size.cx, r.right - r.left) << c.size << ": \"" << line << "\"";
            }
            SelectObject(dc, old);
            ReleaseDC(0, dc);
            DeleteObject(font);
            EXPECT_EQ("Volume Up", lines[0]);
            const std::string &second = lines[1];
            EXPECT_EQ(0u, second.find("The Very Long")) << second;
            EXPECT_NE(std::string::npos, second.find("...  00:00:")) << c.size << ": " << second;
            EXPECT_EQ(second.size() - 8, second.rfind("00:00:")) << "the time whole: " << second;
            SaveScreenPng(r, (std::string("osd_") + c.size + ".png").c_str());
            /* No button for it, while the player shown beside it has one. */
            ShowWindow(player.window(), SW_SHOWNOACTIVATE);
            EXPECT_TRUE(WaitFor([&] { return TaskbarButtonsFor(player.window()) == 1; }, 3000))
                << c.size << ": the desktop shows no taskbar";
            EXPECT_EQ(0, TaskbarButtonsFor(osd)) << c.size;
            EXPECT_EQ(0, TaskbarButtonsFor(GetWindow(osd, GW_OWNER))) << c.size;
            EXPECT_EQ(0, program.exitNormally());
        }
        EXPECT_TRUE(SetThreadDesktop(home));
        CloseDesktop(desktop);
        DeleteRegTree(HKEY_CURRENT_USER, (std::string("Software\\Wine\\Explorer\\Desktops\\") + c.desktop).c_str());
    }
    DeleteRegTree(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops");
}

}  // namespace
