/* The Remote tab of the running program, driven from another process as a
 * user would: rows picked in the function list, Assign Key clicked, keys
 * pressed in the Assign Remote Key window, remote keys from a second start
 * and from a receiver on a null-modem cable, remote types and ports picked,
 * the keyboard switched from the page and from the tray command. What the
 * program stored is read from its INI file on disk; what it shows, from its
 * controls. Screenshots of all five tabs are saved for people to look at.
 *
 * The list view is read across the process boundary with a record placed
 * in the program's memory (see remote_list.h). */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"
#include "support/null_modem.h"
#include "irman_standin/irman_standin.h"
#include "tests/remotepage/remote_list.h"
#include "support/screenshot.h"

namespace {

enum {
    ID_TABSHEET = 10, ID_PLAYER_COMBO = 12, MSG_GET_SELECTION = 1028,
    TAB_REMOTE = 1, CMD_ENABLE_KEYBOARD = 111, SLOT_KEYBOARD = 12,
    ID_KEY_LIST = 100, ID_ASSIGN_KEY = 101, ID_KEYBOARD_ENABLE = 102, ID_PORT_COMBO = 103,
    ID_REMOTE_COMBO = 104, ID_ASSIGN_PROMPT = 100,
    COL_FUNCTION = 0, COL_KEYBOARD = 1, COL_REMOTE = 2, IRMAN_TYPE = 6
};

const char ASSIGN_TITLE[] = "Assign Remote Key";
const std::vector<std::string> NONE_FUNCTIONS = {"Start Player", "Stop Player", "Shutdown",
                                                 "Refresh Video", "Toggle 7.5 IRE"};
const std::vector<std::string> SERIAL_PORTS = {"Disabled", "COM1", "COM2", "COM3", "COM4"};

std::string Text(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

/* A keyboard key as the system reports it: virtual key and scan code. */
struct Key {
    const char *name;
    UINT vk;
    int scan;
    bool extended;
    int code() const { return scan | (extended ? 0x100 : 0); }
};
const Key KEY_ESCAPE = {"Escape", VK_ESCAPE, 0x01, false};
const Key KEY_ENTER = {"Enter", VK_RETURN, 0x1C, false};
const Key KEY_LEFT_CTRL = {"left Ctrl", VK_CONTROL, 0x1D, false};
const Key KEY_RIGHT_CTRL = {"right Ctrl", VK_CONTROL, 0x1D, true};
const Key KEY_A = {"A", 'A', 0x1E, false};
const Key KEY_SPACE = {"Space", VK_SPACE, 0x39, false};

/* A press and release as the keyboard driver queues them. */
void PressKey(HWND window, const Key &key)
{
    LPARAM down = 1 | ((LPARAM)key.scan << 16) | (key.extended ? 1 << 24 : 0);
    PostMessageA(window, WM_KEYDOWN, key.vk, down);
    PostMessageA(window, WM_KEYUP, key.vk, down | 0xC0000000);
}

/* The name the system gives a keyboard key code, as a cell shows it. */
std::string KeyName(int code)
{
    char name[256] = "";
    GetKeyNameTextA((code << 16) & 0x1FF0000, name, sizeof name);
    return std::string(name).substr(0, 19);
}

/* Asked for in UTF-16: Wine hands an ANSI CB_GETLBTEXT of another process
 * back with only its first character. */
std::string ComboText(HWND combo, int index)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(combo, CB_GETLBTEXTLEN, index, 0, SMTO_ABORTIFHUNG, 5000, &length) ||
        (LRESULT)length == CB_ERR || length > 255)
        return "(no item)";
    WCHAR wide[256] = L"";
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(combo, CB_GETLBTEXT, index, (LPARAM)wide, SMTO_ABORTIFHUNG, 5000, &ignored);
    char text[512] = "";
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, 0, 0);
    return text;
}

std::vector<std::string> ComboItems(HWND combo)
{
    std::vector<std::string> items;
    for (int i = 0, n = (int)SendToProgram(combo, CB_GETCOUNT, 0, 0); i < n; ++i)
        items.push_back(ComboText(combo, i));
    return items;
}

/* A value of the INI file as it is on disk, "(none)" when absent. */
std::string IniValue(const std::string &path, const std::string &section, const std::string &key)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                              OPEN_EXISTING, 0, 0);
    if (file == INVALID_HANDLE_VALUE)
        return "(none)";
    std::string text;
    char buf[4096];
    DWORD n;
    while (ReadFile(file, buf, sizeof buf, &n, 0) && n)
        text.append(buf, n);
    CloseHandle(file);
    bool inside = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inside = _stricmp(line.c_str(), ("[" + section + "]").c_str()) == 0;
            continue;
        }
        size_t eq = line.find('=');
        if (inside && eq != std::string::npos && _stricmp(line.substr(0, eq).c_str(), key.c_str()) == 0)
            return line.substr(eq + 1);
    }
    return "(none)";
}

struct WindowOf {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK MatchAssignWindow(HWND window, LPARAM data)
{
    WindowOf *search = (WindowOf *)data;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->pid && Text(window) == ASSIGN_TITLE) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindAssignWindow(DWORD pid)
{
    WindowOf search = {pid, 0};
    EnumWindows(MatchAssignWindow, (LPARAM)&search);
    return search.found;
}

/* The program with the Remote tab shown. */
class RemotePageTest : public testing::Test {
protected:
    void Start(const std::string &ini)
    {
        program_.reset(new Mirabeam(ini));
        ASSERT_TRUE(program_->start());
        ASSERT_TRUE(ShowTab(TAB_REMOTE));
    }
    void TearDown() override
    {
        list_.reset();
        program_.reset();
    }
    Mirabeam &program() { return *program_; }
    HWND main() { return program_->window(); }
    DWORD pid() { return program_->pid(); }

    /* Picks a tab as a click on it would: the tab control notifies the sheet.
     * A tab without a page table shows no page window. */
    bool ShowTab(int index, bool with_page = true)
    {
        list_.reset();
        HWND tabsheet = GetDlgItem(main(), ID_TABSHEET);
        HWND tabs = FindWindowExA(tabsheet, 0, "SysTabControl32", 0);
        if (!tabs)
            return false;
        auto shown = [&] {
            return SendToProgram(tabsheet, MSG_GET_SELECTION, 0, 0) == index &&
                   (!with_page || GetDlgItem(tabsheet, index));
        };
        /* Right after start-up the program may still be busy: ask again
         * rather than fail on one lost click. */
        for (int attempt = 0; attempt < 4; ++attempt) {
            SendToProgram(tabs, TCM_SETCURFOCUS, index, 0);
            if (WaitFor(shown, 3000))
                return true;
        }
        return false;
    }
    HWND page() { return program_->page(); }
    HWND control(int id) { return GetDlgItem(page(), id); }
    RemoteList &list()
    {
        if (!list_)
            list_.reset(new RemoteList(control(ID_KEY_LIST)));
        return *list_;
    }
    std::string cell(int row, int column) { return list().text(row, column); }
    std::string ini(const char *section, const std::string &key)
    {
        return IniValue(program_->iniPath(), section, key);
    }
    int slot3() { return (int)GetWindowLongA(main(), SLOT_KEYBOARD); }

    /* Picks item index of a combo box of the page, as the mouse does. With
     * post, the notification is posted (it may bring up a message box). */
    void PickCombo(int id, int index, bool post = false)
    {
        HWND combo = control(id);
        SendToProgram(combo, CB_SETCURSEL, index, 0);
        WPARAM command = MAKEWPARAM(id, CBN_SELCHANGE);
        if (post)
            PostMessageA(page(), WM_COMMAND, command, (LPARAM)combo);
        else
            SendToProgram(page(), WM_COMMAND, command, (LPARAM)combo);
    }
    int ComboSelection(int id) { return (int)SendToProgram(control(id), CB_GETCURSEL, 0, 0); }

    /* Selects row and clicks Assign Key; the window that opens (or null). */
    HWND OpenAssignWindow(int row)
    {
        EXPECT_TRUE(list().select(row));
        SendToProgram(control(ID_ASSIGN_KEY), BM_CLICK, 0, 0);
        HWND window = 0;
        WaitFor([&] { return (window = FindAssignWindow(pid())) != 0; });
        return window;
    }
    bool WaitClosed(HWND window) { return WaitFor([&] { return !IsWindow(window); }); }

    ScratchDir program_dir_;  /* for player installs */
    std::unique_ptr<Mirabeam> program_;
    std::unique_ptr<RemoteList> list_;
};

TEST_F(RemotePageTest, KeysPressedInTheAssignWindowAreStoredAndShown)
{
    /* The keyboard is off, so keys reach the window only as its own key-ups. */
    Start("[Preferences]\r\nKeyboardEnable=0\r\nRemoteType=0\r\nPort=0\r\n");
    ASSERT_TRUE(list().ready()) << "the program's memory cannot be reached";
    EXPECT_EQ(NONE_FUNCTIONS, list().column(COL_FUNCTION));
    EXPECT_EQ(0, list().selected()) << "the first row is selected when the list is filled";
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ("", cell(row, COL_KEYBOARD)) << row;
        EXPECT_EQ("", cell(row, COL_REMOTE)) << row;
    }

    /* Escape and Enter are keys like any other; the extended flag makes right
     * Ctrl a key of its own. */
    struct {
        int row;
        Key key;
    } cases[] = {
        {0, KEY_ESCAPE}, {1, KEY_ENTER}, {3, KEY_RIGHT_CTRL}, {4, KEY_LEFT_CTRL},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.key.name);
        const std::string &function = NONE_FUNCTIONS[c.row];
        HWND window = OpenAssignWindow(c.row);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ("Press the key on the keyboard or remote control you want to assign to the "
                  "function \"" + function + "\"",
                  Text(GetDlgItem(window, ID_ASSIGN_PROMPT)));
        PressKey(window, c.key);
        ASSERT_TRUE(WaitClosed(window)) << "the key did not end the window";
        EXPECT_EQ(std::to_string(c.key.code()), ini("None", function + "_0"));
        EXPECT_EQ(KeyName(c.key.code()), cell(c.row, COL_KEYBOARD));
        EXPECT_NE("", cell(c.row, COL_KEYBOARD));
    }

    /* A remote key, here handed over by a second start with its number. */
    HWND window = OpenAssignWindow(0);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0, program().runSecond("13"));
    ASSERT_TRUE(WaitClosed(window));
    EXPECT_EQ("13", ini("None", "Start Player_1"));
    EXPECT_EQ("Play/Pause", cell(0, COL_REMOTE)) << "Tekram AV-100 key 13";
    EXPECT_EQ(KeyName(KEY_ESCAPE.code()), cell(0, COL_KEYBOARD)) << "keyboard key kept";
    EXPECT_EQ("", cell(2, COL_KEYBOARD));
    EXPECT_EQ("(none)", ini("None", "Shutdown_0"));

    /* Opened again, the window names the remote key the function has now. */
    window = OpenAssignWindow(0);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("Press the key on the keyboard or remote control you want to assign to the "
              "function \"" + NONE_FUNCTIONS[0] + "\"\nAssigned now: Play/Pause",
              Text(GetDlgItem(window, ID_ASSIGN_PROMPT)));
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitClosed(window));
    EXPECT_EQ(0, program().exitNormally());
}

TEST_F(RemotePageTest, AKeyOfAnotherFunctionMovesOnlyOnYes)
{
    Start("[Preferences]\r\nKeyboardEnable=0\r\nRemoteType=0\r\n"
          "[None]\r\nRefresh Video_0=30\r\nRefresh Video_1=7\r\n");
    ASSERT_TRUE(list().ready());
    const int HOLDER = 3, TARGET = 4;  /* "Refresh Video", "Toggle 7.5 IRE" */
    struct {
        const char *source;
        int column;
        std::string code, shown;
    } cases[] = {
        {"keyboard", COL_KEYBOARD, std::to_string(KEY_A.code()), KeyName(KEY_A.code())},
        {"remote", COL_REMOTE, "7", "7"},
    };
    const std::string question =
        "This key is already assigned to \"Refresh Video\", reassign key to \"Toggle 7.5 IRE\"?";
    for (auto &c : cases) {
        SCOPED_TRACE(c.source);
        std::string suffix = c.column == COL_KEYBOARD ? "_0" : "_1";
        auto press = [&](HWND window) {
            if (c.column == COL_KEYBOARD)
                PressKey(window, KEY_A);
            else
                program().runSecond(c.code);
        };
        EXPECT_EQ(c.shown, cell(HOLDER, c.column));
        HWND window = OpenAssignWindow(TARGET);
        ASSERT_NE(nullptr, window);

        press(window);
        EXPECT_EQ(question, ExpectMessageBox(pid(), IDNO));
        EXPECT_FALSE(WaitFor([&] { return !IsWindow(window); }, 500)) << "No keeps the window open";
        EXPECT_EQ(c.code, ini("None", "Refresh Video" + suffix));
        EXPECT_EQ("(none)", ini("None", "Toggle 7.5 IRE" + suffix));

        press(window);
        EXPECT_EQ(question, ExpectMessageBox(pid(), IDYES));
        ASSERT_TRUE(WaitClosed(window)) << "Yes assigns and ends the window";
        EXPECT_EQ("(none)", ini("None", "Refresh Video" + suffix));
        EXPECT_EQ(c.code, ini("None", "Toggle 7.5 IRE" + suffix));
        EXPECT_EQ("", cell(HOLDER, c.column));
        EXPECT_EQ(c.shown, cell(TARGET, c.column));
    }
    EXPECT_EQ(0, program().exitNormally());
}

TEST_F(RemotePageTest, TheAssignWindowDisablesTheMainWindowWhileItExists)
{
    Start("[Preferences]\r\nKeyboardEnable=1\r\n");
    ASSERT_TRUE(list().ready());
    /* Set when the hooks are installed, which may come after the window. */
    EXPECT_TRUE(WaitFor([&] { return slot3() == 1; })) << slot3();

    /* Assign Key without a selected row does nothing. */
    ASSERT_TRUE(list().select(-1));
    EXPECT_EQ(-1, list().selected());
    SendToProgram(control(ID_ASSIGN_KEY), BM_CLICK, 0, 0);
    EXPECT_FALSE(WaitFor([&] { return FindAssignWindow(pid()) != 0; }, 500));
    EXPECT_TRUE(IsWindowEnabled(main()));
    EXPECT_EQ(1, slot3());

    struct {
        const char *how;
        void (*end)(HWND window);
        bool assigns;
    } endings[] = {
        {"Cancel", [](HWND w) { SendToProgram(GetDlgItem(w, IDCANCEL), BM_CLICK, 0, 0); }, false},
        {"close box", [](HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
        {"a key", [](HWND w) { PressKey(w, KEY_SPACE); }, true},
    };
    for (auto &e : endings) {
        SCOPED_TRACE(e.how);
        HWND window = OpenAssignWindow(1);  /* "Stop Player" */
        ASSERT_NE(nullptr, window);
        RECT main_rect, r;
        GetWindowRect(main(), &main_rect);
        GetWindowRect(window, &r);
        EXPECT_EQ(main_rect.left + 12, r.left);
        EXPECT_EQ(main_rect.top + 80, r.top);
        EXPECT_EQ(302, r.right - r.left);
        EXPECT_EQ(100, r.bottom - r.top);
        EXPECT_FALSE(IsWindowEnabled(main()));
        EXPECT_EQ(0, slot3()) << "the hook library lets keys through meanwhile";

        e.end(window);
        ASSERT_TRUE(WaitClosed(window));
        EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(main()) != FALSE; }));
        EXPECT_EQ(1, slot3());
        EXPECT_EQ(e.assigns ? std::to_string(KEY_SPACE.code()) : "(none)",
                  ini("None", "Stop Player_0"));
    }
    EXPECT_EQ(KeyName(KEY_SPACE.code()), cell(1, COL_KEYBOARD));
    EXPECT_EQ(0, program().exitNormally());
}

TEST_F(RemotePageTest, APortOpensTheRemoteAndAFailedOpenFallsBackToDisabled)
{
    NullModem cable(1);
    ASSERT_TRUE(cable.open(9600, 8, 0)) << cable.error();  /* Tekram AV-100: 9600 8N1 */
    Start("[Preferences]\r\nKeyboardEnable=0\r\nRemoteType=0\r\nPort=0\r\n");
    ASSERT_TRUE(list().ready());
    EXPECT_EQ(SERIAL_PORTS, ComboItems(control(ID_PORT_COMBO)));
    EXPECT_EQ(0, ComboSelection(ID_PORT_COMBO));

    PickCombo(ID_PORT_COMBO, 1);
    EXPECT_EQ(nullptr, FindMessageBox(pid()));
    HWND window = OpenAssignWindow(3);  /* "Refresh Video" */
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(cable.send({14}));  /* the receiver's byte for "Stop" */
    ASSERT_TRUE(WaitClosed(window)) << "no key came in over COM1";
    EXPECT_EQ("14", ini("None", "Refresh Video_1"));
    EXPECT_EQ("Stop", cell(3, COL_REMOTE));
    cable.close();

    /* The universal IR receiver must answer its handshake; a silent one
     * fails the open, which says so and falls back to Disabled. */
    PickCombo(ID_REMOTE_COMBO, IRMAN_TYPE);
    IrmanStandIn receiver(1);
    ASSERT_TRUE(receiver.start(IrmanAnswer::Silent)) << receiver.error();
    PickCombo(ID_PORT_COMBO, 1, true);
    EXPECT_EQ("Unable to open remote Universal IR Receiver", ExpectMessageBox(pid(), IDOK, 10000));
    EXPECT_TRUE(WaitFor([&] { return ComboSelection(ID_PORT_COMBO) == 0; }))
        << "the port combo box shows Disabled";
    EXPECT_EQ(nullptr, FindMessageBox(pid())) << "one message only";
    receiver.stop();

    /* One that answers opens; its first code is learned and shown as the
     * code's text. */
    ASSERT_TRUE(receiver.start(IrmanAnswer::Ok)) << receiver.error();
    PickCombo(ID_PORT_COMBO, 1);
    EXPECT_EQ(1, ComboSelection(ID_PORT_COMBO));
    EXPECT_EQ(nullptr, FindMessageBox(pid()));
    window = OpenAssignWindow(4);  /* "Toggle 7.5 IRE" */
    ASSERT_NE(nullptr, window);
    receiver.sendCode({0x12, 0x34, 0x56, 0x78, 0x9A, 0x00});
    ASSERT_TRUE(WaitClosed(window)) << "no code came in from the receiver";
    EXPECT_EQ("123456789A", cell(4, COL_REMOTE));
    EXPECT_NE("(none)", ini("None", "Toggle 7.5 IRE_7"));
    EXPECT_EQ("", cell(3, COL_REMOTE)) << "the Tekram key is not the receiver's";

    EXPECT_EQ(0, program().exitNormally());
    EXPECT_EQ("6", ini("Preferences", "RemoteType"));
    EXPECT_EQ("1", ini("Preferences", "Port"));
}

TEST_F(RemotePageTest, AnotherRemoteTypeShowsDisabledAndItsKeyNames)
{
    NullModem cable(1);  /* Port 1 opens COM1 at start */
    ASSERT_TRUE(cable.open(9600, 8, 0)) << cable.error();
    Start("[Preferences]\r\nKeyboardEnable=0\r\nRemoteType=0\r\nPort=1\r\n"
          "[None]\r\nStart Player_0=30\r\nStart Player_1=13\r\nStart Player_2=4\r\n"
          "Start Player_4=37\r\nStop Player_2=16\r\nStop Player_4=12\r\n");
    ASSERT_TRUE(list().ready());
    EXPECT_EQ(0, ComboSelection(ID_REMOTE_COMBO));
    EXPECT_EQ(13, (int)SendToProgram(control(ID_REMOTE_COMBO), CB_GETCOUNT, 0, 0));
    EXPECT_EQ("Tekram AV-100", ComboText(control(ID_REMOTE_COMBO), 0));
    EXPECT_EQ("X10 MouseRemote (Native)", ComboText(control(ID_REMOTE_COMBO), 11));
    EXPECT_EQ("LIRC network (lircd, WinLIRC)", ComboText(control(ID_REMOTE_COMBO), 12));
    EXPECT_EQ(1, ComboSelection(ID_PORT_COMBO));
    EXPECT_EQ("Play/Pause", cell(0, COL_REMOTE));
    const std::string keyboard = KeyName(KEY_A.code());
    EXPECT_EQ(keyboard, cell(0, COL_KEYBOARD));

    struct {
        int type;
        std::vector<std::string> ports;
        const char *start_player, *stop_player;
    } cases[] = {
        {1, SERIAL_PORTS, "Vol+", "OK"},  /* Miro MediaRemote */
        {3, {"Disabled", "PC", "WEB", "PHONE", "DVD", "CD"}, "Stop", "Mute"},  /* X10 */
        {0, SERIAL_PORTS, "Play/Pause", ""},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.type);
        PickCombo(ID_REMOTE_COMBO, c.type);
        EXPECT_EQ(c.ports, ComboItems(control(ID_PORT_COMBO)));
        EXPECT_EQ(0, ComboSelection(ID_PORT_COMBO)) << "Disabled";
        EXPECT_EQ(c.start_player, cell(0, COL_REMOTE));
        EXPECT_EQ(c.stop_player, cell(1, COL_REMOTE));
        EXPECT_EQ(keyboard, cell(0, COL_KEYBOARD)) << "the keyboard column stays";
        EXPECT_EQ(nullptr, FindMessageBox(pid())) << "nothing is opened";
    }
    /* The Tekram remote on COM1 was closed with the first change: its bytes
     * no longer come in as keys. */
    HWND window = OpenAssignWindow(2);  /* "Shutdown", which nothing may run */
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(cable.send({5}));
    EXPECT_FALSE(WaitFor([&] { return !IsWindow(window); }, 1000)) << "a key came in on COM1";
    SendToProgram(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitClosed(window));
    EXPECT_EQ("(none)", ini("None", "Shutdown_1"));

    EXPECT_EQ(0, program().exitNormally());
    EXPECT_EQ("0", ini("Preferences", "RemoteType"));
    EXPECT_EQ("0", ini("Preferences", "Port"));
}

TEST_F(RemotePageTest, APlayerChangeRebuildsTheList)
{
    TestInstall install;
    std::string folder = install.makeDir(program_dir_.path() + "\\Players");
    ASSERT_NE("", InstallPlayerAsInstaller(install, folder, "WINAMP.EXE"));
    ASSERT_NE("", InstallPlayerAsInstaller(install, folder, "CTPLAY.EXE"));
    Start("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=0\r\n"
          "KeyboardEnable=0\r\nRemoteType=0\r\n"
          "[None]\r\nStart Player_0=30\r\n[WinAmp]\r\nPlay_0=57\r\nVolume Up_1=26\r\n");
    ASSERT_TRUE(list().ready());
    HWND players = GetDlgItem(main(), ID_PLAYER_COMBO);
    ASSERT_EQ("Creative PlayCenter", ComboText(players, 1));
    ASSERT_EQ("WinAmp", ComboText(players, 2));

    auto pick_player = [&](int row) {
        SendToProgram(players, CB_SETCURSEL, row, 0);
        SendToProgram(main(), WM_COMMAND, MAKEWPARAM(ID_PLAYER_COMBO, CBN_SELCHANGE), (LPARAM)players);
    };
    /* The keyboard column gets 9/32 of the list's client width, the remote
     * column 13/32 (a network button with its remote), the function column
     * the rest, with or without a vertical scroll bar, and never a
     * horizontal one. The list may show its scroll bar only once it has
     * painted its rows, so this is waited for. */
    HWND key_list = control(ID_KEY_LIST);
    int width = 0;
    std::string widths;
    auto columns_fit = [&] {
        RECT client;
        GetClientRect(key_list, &client);
        width = client.right - client.left;
        int keyboard = width * 9 / 32, remote = width * 13 / 32;
        widths = std::to_string(list().columnWidth(COL_FUNCTION)) + "/" +
                 std::to_string(list().columnWidth(COL_KEYBOARD)) + "/" +
                 std::to_string(list().columnWidth(COL_REMOTE)) + " in " + std::to_string(width);
        return list().columnWidth(COL_FUNCTION) == width - keyboard - remote &&
               list().columnWidth(COL_KEYBOARD) == keyboard &&
               list().columnWidth(COL_REMOTE) == remote &&
               !(GetWindowLongA(key_list, GWL_STYLE) & WS_HSCROLL);
    };
    EXPECT_TRUE(WaitFor(columns_fit)) << widths;
    EXPECT_FALSE(GetWindowLongA(key_list, GWL_STYLE) & WS_VSCROLL) << "five rows fit";
    int five_rows_width = width;

    pick_player(2);
    ASSERT_TRUE(WaitFor([&] { return list().rows() == 17; })) << list().rows() << " rows";
    std::vector<std::string> names = list().column(COL_FUNCTION);
    EXPECT_EQ("Play", names[0]);
    EXPECT_EQ("Volume Up", names[8]);
    EXPECT_EQ("Prev 10", names[11]);
    EXPECT_EQ(NONE_FUNCTIONS, std::vector<std::string>(names.begin() + 12, names.end()));
    EXPECT_EQ(KeyName(57), cell(0, COL_KEYBOARD));
    EXPECT_EQ("Vol+", cell(8, COL_REMOTE));
    EXPECT_EQ("", cell(12, COL_KEYBOARD)) << "None's keys are not WinAmp's";
    EXPECT_EQ(0, list().selected());
    EXPECT_TRUE(WaitFor(columns_fit)) << widths;

    /* PlayCenter's 28 functions need more than the list's height. */
    pick_player(1);
    ASSERT_TRUE(WaitFor([&] { return list().rows() == 28; })) << list().rows() << " rows";
    EXPECT_EQ("Toggle 7.5 IRE", cell(27, COL_FUNCTION));
    EXPECT_TRUE(WaitFor([&] {
        return columns_fit() && (GetWindowLongA(key_list, GWL_STYLE) & WS_VSCROLL);
    })) << widths;
    EXPECT_LT(width, five_rows_width) << "the vertical scroll bar takes its width";

    pick_player(0);
    ASSERT_TRUE(WaitFor([&] { return list().rows() == 5; }));
    EXPECT_EQ(NONE_FUNCTIONS, list().column(COL_FUNCTION));
    EXPECT_EQ(KeyName(KEY_A.code()), cell(0, COL_KEYBOARD));
    EXPECT_TRUE(WaitFor(columns_fit)) << widths;
    EXPECT_EQ(five_rows_width, width);
    EXPECT_EQ(0, program().exitNormally());
}

TEST_F(RemotePageTest, TheKeyboardBoxFollowsTheTrayCommand)
{
    Start("[Preferences]\r\nKeyboardEnable=0\r\n");
    HWND box = control(ID_KEYBOARD_ENABLE);
    auto checked = [&] { return SendToProgram(control(ID_KEYBOARD_ENABLE), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    EXPECT_FALSE(checked());
    EXPECT_EQ(0, slot3());

    PostMessageA(main(), WM_COMMAND, CMD_ENABLE_KEYBOARD, 0);
    EXPECT_TRUE(WaitFor([&] { return checked() && slot3() == 1; })) << "slot 3: " << slot3();
    PostMessageA(main(), WM_COMMAND, CMD_ENABLE_KEYBOARD, 0);
    EXPECT_TRUE(WaitFor([&] { return !checked() && slot3() == 0; })) << "slot 3: " << slot3();

    SendToProgram(box, BM_CLICK, 0, 0);
    EXPECT_TRUE(checked());
    EXPECT_EQ(1, slot3());
    SendToProgram(box, BM_CLICK, 0, 0);
    EXPECT_FALSE(checked());
    EXPECT_EQ(0, slot3());
    SendToProgram(box, BM_CLICK, 0, 0);

    /* Changed on another tab, shown when the Remote tab comes back. */
    ASSERT_TRUE(ShowTab(0));
    PostMessageA(main(), WM_COMMAND, CMD_ENABLE_KEYBOARD, 0);
    EXPECT_TRUE(WaitFor([&] { return slot3() == 0; }));
    ASSERT_TRUE(ShowTab(TAB_REMOTE));
    EXPECT_FALSE(checked());
    PostMessageA(main(), WM_COMMAND, CMD_ENABLE_KEYBOARD, 0);
    EXPECT_TRUE(WaitFor([&] { return checked(); }));
    EXPECT_EQ(0, program().exitNormally());
    EXPECT_EQ("1", ini("Preferences", "KeyboardEnable"));
}

/* Keys typed on the keyboard of the display (XTEST), which go to the
 * window that has the display's input focus, as a user's keys do. The
 * display's focus is first given to the window of that title (waiting until
 * it has it), as a user's click on it would: Wine's own focus change reaches
 * a display without a window manager only when the window is already
 * mapped, which under load it may not be yet. */
bool TypeOnKeyboard(const char *keys, const char *title)
{
    char command[256];
    snprintf(command, sizeof command,
             "/usr/bin/xdotool search --limit 1 --name \"^%s$\" windowfocus --sync key %s", title,
             keys);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(0, command, 0, 0, FALSE, 0, 0, 0, &startup, &process))
        return false;
    /* A Unix program's process handle cannot be waited on under Wine: the
     * callers wait for what it typed instead. */
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

/* The Assign Remote Key window takes the keyboard focus itself (not its
 * Cancel button), so a typed Escape or Enter is a key to assign, not a way
 * to close the window. */
TEST_F(RemotePageTest, EscapeAndEnterTypedIntoTheAssignWindowAreAssigned)
{
    Start("[Preferences]\r\nKeyboardEnable=0\r\nRemoteType=0\r\n");
    ASSERT_TRUE(list().ready());
    struct {
        int row;
        const char *typed;
        Key key;
    } cases[] = {{2, "Escape", KEY_ESCAPE}, {3, "Return", KEY_ENTER}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.typed);
        HWND window = OpenAssignWindow(c.row);
        ASSERT_NE(nullptr, window);
        GUITHREADINFO gui;
        ZeroMemory(&gui, sizeof gui);
        gui.cbSize = sizeof gui;
        ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(window, 0), &gui));
        EXPECT_EQ(window, gui.hwndFocus);
        /* With two suites running at once the display's focus could stay on
         * the main window, where the key was lost: the window of the prompt
         * is given the display's focus first. Typed again while the window
         * stays, in case a key is still lost; a late first key has closed the
         * window by then, and an extra key reaches only the main window,
         * which ignores it with the keyboard off. */
        bool closed = false;
        for (int attempt = 0; attempt < 4 && !closed; ++attempt) {
            ASSERT_TRUE(TypeOnKeyboard(c.typed, ASSIGN_TITLE));
            closed = WaitFor([&] { return !IsWindow(window); }, 3000);
        }
        ASSERT_TRUE(closed) << "the typed key did not end the window";
        EXPECT_EQ(std::to_string(c.key.code()), ini("None", NONE_FUNCTIONS[c.row] + "_0"));
        EXPECT_EQ(KeyName(c.key.code()), cell(c.row, COL_KEYBOARD));
    }
    EXPECT_EQ(0, program().exitNormally());
}

TEST_F(RemotePageTest, EveryTabIsCapturedForPeopleToLookAt)
{
    ASSERT_NE("", ArtifactPath("x")) << "MIRABEAM_ARTIFACT_DIR is not set";
    TestInstall install;
    std::string folder = install.makeDir(program_dir_.path() + "\\Winamp");
    ASSERT_NE("", InstallPlayerAsInstaller(install, folder, "WINAMP.EXE"));
    Start("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n"
          "KeyboardEnable=1\r\nRemoteType=0\r\n"
          "[WinAmp]\r\nPlay_0=57\r\nStop_0=31\r\nPause_0=25\r\nNext_0=49\r\nVolume Up_0=328\r\n"
          "Volume Down_0=336\r\nPlay_1=13\r\nStop_1=14\r\nNext_1=25\r\nPrevious_1=29\r\n"
          "Volume Up_1=26\r\nVolume Down_1=30\r\n");
    /* Away from the corner where the system tray of a desktop without a
     * window manager sits. */
    SetWindowPos(main(), 0, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const char *shots[] = {"tab-0-program.png", "tab-1-remote.png", "tab-2-display.png",
                           "tab-3-video.png", "tab-4-about.png", "tab-5-phone.png"};
    HWND tabs = FindWindowExA(GetDlgItem(main(), ID_TABSHEET), 0, "SysTabControl32", 0);
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ((LRESULT)(sizeof shots / sizeof shots[0]), SendToProgram(tabs, TCM_GETITEMCOUNT, 0, 0));
    HWND arrows = FindWindowExA(tabs, 0, "msctls_updown32", 0);
    EXPECT_TRUE(!arrows || !IsWindowVisible(arrows)) << "every tab shows, without the scroll arrows";
    for (int tab = 0; tab < (int)(sizeof shots / sizeof shots[0]); ++tab) {
        ASSERT_TRUE(ShowTab(tab, false));
        EXPECT_TRUE(SaveWindowPng(main(), shots[tab])) << ArtifactPath(shots[tab]);
    }
    ASSERT_TRUE(ShowTab(TAB_REMOTE));
    HWND window = OpenAssignWindow(4);  /* "Previous" */
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(SaveWindowPng(window, "assign-remote-key.png"));
    SendToProgram(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitClosed(window));
    EXPECT_EQ(0, program().exitNormally());
}

}  // namespace
