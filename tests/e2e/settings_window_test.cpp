/* The settings window as a user meets it: its text read from the screen,
 * the keyboard typed on the display (XTEST) with the focus read from the
 * program's thread, and the boxes of a remote port that cannot be opened
 * seen where the user would look for them. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <memory>
#include <string.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/null_modem.h"

namespace {

enum {
    ID_TABSHEET = 10, ID_DECODER_COMBO = 11, ID_PLAYER_COMBO = 12, MSG_GET_SELECTION = 1028,
    TAB_PROGRAM = 0, TAB_REMOTE = 1, TAB_DISPLAY = 2, TAB_ABOUT = 4, TAB_PHONE = 5, TAB_CONTROL = -1,
    ID_SPLASH_SCREEN = 20, ID_START_MINIMIZED = 21, ID_RUN_AT_STARTUP = 22,
    ID_DETECT_DECODER = 24, ID_DETECT_PLAYER = 25, ID_STARTUP_PLAYER = 27, ID_RESTART_PLAYER = 28,
    ID_KEY_SERVER_PORT = 113, ID_DISPLAY_WIDTH = 402, ID_DISPLAY_LINES = 403,
    ID_DISPLAY_OSD_POSITION = 410, ID_DISPLAY_OSD_SECONDS = 411, ID_WEB_PORT = 603
};

const char NONE_SELECTED[] =
    "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=0\r\n"
    "SplashScreen=0\r\n";

std::string Ini(const Mirabeam &program, const char *section, const char *key)
{
    char value[300];
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, program.iniPath().c_str());
    return value;
}

/* Runs an xdotool command on the session's display. */
bool Xdotool(const std::string &arguments)
{
    std::string command = "/usr/bin/xdotool " + arguments;
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(0, &command[0], 0, 0, FALSE, 0, 0, 0, &startup, &process))
        return false;
    /* A Unix program cannot be waited on under Wine: callers wait for what
     * it did. */
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

/* Keys typed on the display's keyboard (XTEST), as a user types them, into
 * the window that has the display's focus. A plain Tab is queued to the
 * focus window as the keyboard driver queues it instead: on this display
 * about one plain XTEST Tab in three left the focus where it was, while
 * the same Tab queued never failed and the Shift, Ctrl and Alt
 * combinations typed arrived every time. */
bool Type(HWND focus, const char *keys)
{
    if (strcmp(keys, "Tab") == 0) {
        LPARAM down = 1 | (0x0F << 16);
        return PostMessageA(focus, WM_KEYDOWN, VK_TAB, down) &&
               PostMessageA(focus, WM_KEYUP, VK_TAB, down | 0xC0000000);
    }
    return Xdotool(std::string("key --delay 30 ") + keys);
}

/* The window with the keyboard focus in the program's thread. */
HWND Focus(HWND main)
{
    GUITHREADINFO gui;
    ZeroMemory(&gui, sizeof gui);
    gui.cbSize = sizeof gui;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, 0), &gui))
        return 0;
    return gui.hwndFocus;
}

int FocusId(HWND main)
{
    HWND focus = Focus(main);
    return focus ? GetDlgCtrlID(focus) : 0;
}

int CurrentTab(HWND main)
{
    return (int)SendToProgram(GetDlgItem(main, ID_TABSHEET), MSG_GET_SELECTION, 0, 0);
}

/* A started program, in front, its window where nothing covers it. */
class SettingsWindow : public testing::Test {
protected:
    void Start(const std::string &ini)
    {
        program_.reset(new Mirabeam(ini));
        ASSERT_TRUE(program_->start());
        main_ = program_->window();
        SetWindowPos(main_, HWND_TOP, 120, 60, 0, 0, SWP_NOSIZE);
        /* The display's focus to the window once, as a user's click gives it
         * (Wine's own change of focus reaches a display without a window
         * manager only when the window is mapped by then). */
        ASSERT_TRUE(Xdotool("search --limit 1 --name \"^Mirabeam$\" windowfocus --sync"));
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main_; }));
    }
    void TearDown() override
    {
        if (program_)
            EXPECT_EQ(0, program_->exitNormally());
    }
    /* Types one key and waits until the focus is on another window and the
     * keys are up again (a key typed while the last one is still down is
     * taken as held by the display). */
    HWND Press(const char *key)
    {
        HWND before = Focus(main_);
        EXPECT_TRUE(Type(before, key));
        HWND after = 0;
        EXPECT_TRUE(WaitFor([&] { return (after = Focus(main_)) != before; }, 5000))
            << key << " left the focus on control " << (before ? GetDlgCtrlID(before) : 0);
        WaitKeysUp();
        return after;
    }
    static void WaitKeysUp()
    {
        EXPECT_TRUE(WaitFor([] {
            for (int vk : {VK_TAB, VK_SHIFT, VK_CONTROL, VK_MENU, VK_SPACE})
                if (GetAsyncKeyState(vk) & 0x8000)
                    return false;
            return true;
        }));
    }
    std::unique_ptr<Mirabeam> program_;
    HWND main_ = 0;
};

/* Rows of the screen rectangle r that hold ink: pixels much darker than
 * the light gray behind the text. */
int InkHeight(const RECT &r)
{
    HDC screen = GetDC(0);
    int first = -1, last = -1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = GetPixel(screen, x, y);
            if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    ReleaseDC(0, screen);
    return first < 0 ? 0 : last - first + 1;
}

}  // namespace

TEST_F(SettingsWindow, LabelTextIsAtLeastSevenPixelsHighOnTheScreen)
{
    Start(NONE_SELECTED);
    HDC screen = GetDC(0);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
    /* "Decoder:": no descender, so its ink is the capital's height. */
    HWND label = GetWindow(main_, GW_CHILD);
    char text[32] = "";
    GetWindowTextA(label, text, sizeof text);
    std::string shown = text;
    shown.erase(std::remove(shown.begin(), shown.end(), '&'), shown.end());
    ASSERT_EQ("Decoder:", shown);
    RECT r;
    GetWindowRect(label, &r);
    int ink = 0;
    EXPECT_TRUE(WaitFor([&] { return (ink = InkHeight(r)) >= MulDiv(7, dpi, 96); }, 5000))
        << "ink " << ink << " pixels high at " << dpi << " dpi";
}

TEST_F(SettingsWindow, TabWalksThePageAndCtrlTabChangesTabs)
{
    Start(NONE_SELECTED);
    /* From the window to its selectors, the tabs, then the Program tab's
     * boxes in their order (the delay box shows only with its box ticked),
     * and round again. */
    const int order[] = {ID_DECODER_COMBO, ID_PLAYER_COMBO, TAB_CONTROL, ID_SPLASH_SCREEN,
                         ID_START_MINIMIZED, ID_DETECT_DECODER, ID_DETECT_PLAYER,
                         ID_RUN_AT_STARTUP, ID_STARTUP_PLAYER, ID_RESTART_PLAYER,
                         ID_DECODER_COMBO};
    for (int tabs = 0; FocusId(main_) != ID_DECODER_COMBO; ++tabs) {
        ASSERT_LT(tabs, 12) << "Tab never reached the decoder box";
        HWND now = Press("Tab");
        ASSERT_TRUE(now);
        ASSERT_TRUE(now == main_ || IsChild(main_, now));
    }
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) {
        HWND now = Press("Tab");
        EXPECT_EQ(order[i], now ? GetDlgCtrlID(now) : 0) << "Tab number " << i;
    }
    EXPECT_EQ(ID_RESTART_PLAYER, GetDlgCtrlID(Press("shift+Tab"))) << "Shift+Tab goes back";

    /* Space ticks the box with the focus. */
    HWND restart = Focus(main_);
    LRESULT before = SendToProgram(restart, BM_GETCHECK, 0, 0);
    ASSERT_TRUE(Type(Focus(main_), "space"));
    EXPECT_TRUE(WaitFor([&] { return SendToProgram(restart, BM_GETCHECK, 0, 0) != before; }));

    /* Ctrl+Tab and Ctrl+Shift+Tab change tabs, wrapping (back from Program to
     * the last, Phone), from the page too. */
    ASSERT_TRUE(Type(Focus(main_), "ctrl+Tab"));
    EXPECT_TRUE(WaitFor([&] { return CurrentTab(main_) == TAB_REMOTE; })) << CurrentTab(main_);
    EXPECT_EQ(TAB_CONTROL, FocusId(main_)) << "the focus goes with the tabs";
    ASSERT_TRUE(Type(Focus(main_), "ctrl+shift+Tab ctrl+shift+Tab"));
    EXPECT_TRUE(WaitFor([&] { return CurrentTab(main_) == TAB_PHONE; })) << CurrentTab(main_);

    /* Alt with a label's letter reaches its box. */
    ASSERT_TRUE(Type(Focus(main_), "alt+l"));
    EXPECT_TRUE(WaitFor([&] { return FocusId(main_) == ID_PLAYER_COMBO; })) << FocusId(main_);
}

/* Alt with a label's letter on the Display and Phone tabs reaches the box
 * after the label (a group's letter its first box); on the About tab the
 * home page link, and Tab goes on to the other link. */
TEST_F(SettingsWindow, AltWithALabelsLetterOnTheOtherTabs)
{
    Start(NONE_SELECTED);
    const struct {
        int tab;
        const char *keys;
        int id;
    } cases[] = {
        {TAB_DISPLAY, "alt+w", ID_DISPLAY_WIDTH},  {TAB_DISPLAY, "alt+i", ID_DISPLAY_LINES},
        {TAB_DISPLAY, "alt+o", ID_DISPLAY_OSD_POSITION}, {TAB_DISPLAY, "alt+t", ID_DISPLAY_OSD_SECONDS},
        {TAB_PHONE, "alt+p", ID_WEB_PORT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(ShowTab(*program_, c.tab));
        ASSERT_TRUE(Type(Focus(main_), c.keys));
        EXPECT_TRUE(WaitFor([&] { return FocusId(main_) == c.id; })) << FocusId(main_);
        WaitKeysUp();
    }
    ASSERT_TRUE(ShowTab(*program_, TAB_ABOUT));
    ASSERT_TRUE(Type(Focus(main_), "alt+h"));
    auto link_focused = [&] {
        HWND focus = Focus(main_);
        char name[32] = "";
        GetClassNameA(focus, name, sizeof name);
        return focus && lstrcmpiA(name, "HYPERLINK") == 0 ? focus : (HWND)0;
    };
    HWND home = 0;
    ASSERT_TRUE(WaitFor([&] { return (home = link_focused()) != 0; })) << FocusId(main_);
    HWND next = Press("Tab");
    EXPECT_TRUE(next && next != home && link_focused() == next) << "Tab reaches the other link";
}

TEST_F(SettingsWindow, EnterInTheKeyServersPortBoxAppliesIt)
{
    Start(std::string(NONE_SELECTED) + "[LIRC Server]\r\nPort=8765\r\n");
    ASSERT_TRUE(ShowTab(*program_, TAB_REMOTE));
    /* A click into the port box, its text selected, a new port typed. */
    HWND entry = program_->control(ID_KEY_SERVER_PORT);
    ASSERT_TRUE(entry);
    RECT r;
    GetWindowRect(entry, &r);
    char click[96];
    snprintf(click, sizeof click, "mousemove --sync %ld %ld click 1", (r.left + r.right) / 2,
             (r.top + r.bottom) / 2);
    ASSERT_TRUE(Xdotool(click));
    ASSERT_TRUE(WaitFor([&] { return FocusId(main_) == ID_KEY_SERVER_PORT; })) << FocusId(main_);
    SendToProgram(entry, EM_SETSEL, 0, -1);
    ASSERT_TRUE(Type(Focus(main_), "9 8 7 6 Return"));
    EXPECT_TRUE(WaitFor([&] { return Ini(*program_, "LIRC Server", "Port") == "9876"; }))
        << Ini(*program_, "LIRC Server", "Port");
    EXPECT_EQ(ID_KEY_SERVER_PORT, FocusId(main_)) << "applied by Enter, not by leaving the box";
    EXPECT_EQ((HWND)0, FindMessageBox(program_->pid()));
}

/* The network remote's server box: an address typed is applied by Enter,
 * and by leaving the box, as "Set" applies it. */
TEST_F(SettingsWindow, ServerAddressIsAppliedOnEnterAndOnLeavingTheBox)
{
    enum { ID_SERVER_ADDRESS = 105 };
    Start(std::string(NONE_SELECTED) + "RemoteType=12\r\nPort=0\r\n[LIRC]\r\nServer=127.0.0.1:8765\r\n");
    ASSERT_TRUE(ShowTab(*program_, TAB_REMOTE));
    HWND entry = program_->control(ID_SERVER_ADDRESS);
    ASSERT_TRUE(entry && IsWindowVisible(entry));
    RECT r;
    GetWindowRect(entry, &r);
    char click[96];
    snprintf(click, sizeof click, "mousemove --sync %ld %ld click 1", (r.left + r.right) / 2,
             (r.top + r.bottom) / 2);
    ASSERT_TRUE(Xdotool(click));
    ASSERT_TRUE(WaitFor([&] { return FocusId(main_) == ID_SERVER_ADDRESS; })) << FocusId(main_);
    struct Case {
        const char *typed, *keys, *stored;
    } cases[] = {{"127.0.0.1:9001", "Return", "127.0.0.1:9001"},
                 {"127.0.0.1:9002", "Tab", "127.0.0.1:9002"}};
    std::string stored = "127.0.0.1:8765";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        SendToProgram(entry, WM_SETTEXT, 0, (LPARAM)c.typed);
        EXPECT_EQ(stored, Ini(*program_, "LIRC", "Server")) << "typing alone applies nothing";
        ASSERT_TRUE(Type(entry, c.keys));
        EXPECT_TRUE(WaitFor([&] { return Ini(*program_, "LIRC", "Server") == c.stored; }))
            << Ini(*program_, "LIRC", "Server");
        stored = c.stored;
        if (strcmp(c.keys, "Tab") == 0)
            EXPECT_NE(ID_SERVER_ADDRESS, FocusId(main_)) << "Tab left the box";
        else
            EXPECT_EQ(ID_SERVER_ADDRESS, FocusId(main_)) << "Enter keeps the focus";
    }
    EXPECT_EQ((HWND)0, FindMessageBox(program_->pid()));
}

/* The cable of COM1 pulled out, so that the remote's port cannot be opened: each of
 * the two boxes is on the screen, owned by the main window, in front of it,
 * and the second comes only once the first is answered. */
TEST_F(SettingsWindow, BoxesOfAPortThatCannotBeOpenedAreOnTheScreenInFront)
{
    NullModem cable(1);
    ASSERT_TRUE(cable.pullOut()) << cable.error();
    program_.reset(new Mirabeam(std::string(NONE_SELECTED) + "RemoteType=0\r\nPort=1\r\n"));
    ASSERT_TRUE(program_->start());
    main_ = program_->window();
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    /* The port's name leads nowhere, or to what is left of the cable. */
    const std::vector<std::vector<std::string>> texts = {
        {"Unable to open communication port COM1", "Unable to get commstate from port COM1"},
        {"Unable to open remote Tekram AV-100"}};
    for (const std::vector<std::string> &text : texts) {
        SCOPED_TRACE(text[0]);
        HWND box = 0;
        ASSERT_TRUE(WaitFor([&] { return (box = FindMessageBox(program_->pid())) != 0; }));
        ASSERT_TRUE(WaitFor([&] {
            std::string shown = MessageBoxText(box);
            return std::find(text.begin(), text.end(), shown) != text.end();
        }, 2000)) << MessageBoxText(box);
        EXPECT_EQ(main_, GetWindow(box, GW_OWNER));
        EXPECT_FALSE(IsWindowEnabled(main_)) << "the box is modal to the window";
        RECT r;
        GetWindowRect(box, &r);
        EXPECT_TRUE(r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
                    r.bottom <= screen.bottom)
            << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        EXPECT_TRUE(WaitFor([&] {
            HWND seen = WindowFromPoint(middle);
            return IsWindowVisible(box) && (seen == box || IsChild(box, seen));
        })) << "the box is not what the screen shows at its middle";
        AnswerMessageBox(box, IDOK);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    }
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(main_) != 0; }));
    EXPECT_TRUE(cable.plugIn()) << cable.error();
}
