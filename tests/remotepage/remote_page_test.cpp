/* The Remote page and the Assign Remote Key window inside this process, in a
 * stand-in main window with a real tab sheet: the windows their tables
 * describe, key cell texts within their buffer, an Assign Remote Key window
 * that cannot be created, and settings that name no remote type. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string.h>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/contract.h"
#include "core/settings.h"
#include "keys/key_clear_menu.h"
#include "keys/key_defaults.h"
#include "keys/key_map.h"
#include "keys/remote_page.h"
#include "keys/repeat_rules.h"
#include "players/catalogue.h"
#include "remote/irman_codes.h"
#include "remote/remote.h"
#include "support/product_window.h"
#include "support/toolkit_environment.h"

namespace {


// The position in this table is the tab's index, and the Remote entry stands at the index the
// tests use as TAB_REMOTE. The Program entry has no page table, so selecting it creates no page of
// its own. The row of zeros ends the table.
TabEntry testTabs[] = {{"Program", 0}, {"Remote", &RemotePage}, {0, 0}};

std::string Text(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Counts direct children only, hidden ones included. The header inside the list view is a child of
// the list, so it does not add to a page's count.
int CountOfChildren(HWND window)
{
    int n = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ++n;
    return n;
}

/* ProductWindow with the real tab sheet in place of its stand-in, so that
 * the Remote page is the sheet's child 1 as in the program. */
class RemotePageHost : public testing::Test {
protected:
    void SetUp() override
    {
        DestroyWindow(GetDlgItem(main_.window(), ID_TABSHEET));
        // For a child window the menu argument carries the control id, and testTabs reaches the
        // sheet as its creation parameter.
        sheet_ = CreateWindowExA(0, "TABSHEET", "", WS_CHILD | WS_VISIBLE, 0, 60, 310, 268,
                                 main_.window(), (HMENU)ID_TABSHEET, GetModuleHandleA(0), testTabs);
        ASSERT_NE(nullptr, sheet_);
    }
    // These are globals of the process, so a test that leaves an assignment running or a player
    // chosen would change what the next test sees. An AssigningFunction of -1 means that no
    // function is waiting for a key.
    void TearDown() override
    {
        AssigningFunction = -1;
        SelectedPlayer = PLAYER_NONE;
    }
    /* Shows the Remote tab as a click on it would. */
    HWND ShowRemotePage()
    {
        HWND tabs = FindWindowExA(sheet_, 0, WC_TABCONTROLA, 0);
        // TCM_SETCURFOCUS makes the tab control send its selection notifications, which is what
        // the sheet acts on. TCM_SETCURSEL would move the tab without notifying, and no page would
        // be made.
        SendMessageA(tabs, TCM_SETCURFOCUS, TAB_REMOTE, 0);
        return GetDlgItem(sheet_, TAB_REMOTE);
    }
    // Reads one cell of the key list as text. Column 0 is the function, 1 the keyboard key and 2
    // the remote key. The row travels in the message's wParam and only the column is in the item,
    // so a cell that cannot be read comes back empty.
    std::string Cell(HWND page, int row, int column)
    {
        char text[256] = "";
        LVITEMA item;
        memset(&item, 0, sizeof item);
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendDlgItemMessageA(page, ID_KEY_LIST, LVM_GETITEMTEXTA, row, (LPARAM)&item);
        return text;
    }
    // CB_GETLBTEXT takes no buffer size, so this relies on item texts shorter than 128 characters.
    // A combo box that is not there reports a count of 0 and gives an empty list.
    std::vector<std::string> ComboItems(HWND page, int id)
    {
        std::vector<std::string> items;
        int n = (int)SendDlgItemMessageA(page, id, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char text[128] = "";
            SendDlgItemMessageA(page, id, CB_GETLBTEXT, i, (LPARAM)text);
            items.push_back(text);
        }
        return items;
    }

    ProductWindow main_;
    HWND sheet_ = 0;
};

// One row of a window's control table as the test expects it. A null text means the text is not
// compared, as for the list view and the combo boxes. The style is written without WS_CHILD, which
// ExpectChildren adds.
struct ExpectedControl {
    const char *window_class;
    int id;
    int x, y, width, height;
    const char *text;
    DWORD style;
};

/* What was asked of the system for each window created while a recorder
 * exists: the creation records seen by a CBT hook. The system may change a
 * control afterwards (a combo box keeps its list's height and scroll bar to
 * itself), so the request is what the tables are compared with. */
struct CreationRecord {
    // Strings are held as copies, since the creation structure they come from is valid only while
    // the hook call runs.
    std::string window_class, text;
    HWND parent;
    // The menu argument of the creation call: the control id for a child window, the menu handle
    // for a top-level one, where 0 means no menu.
    int id;
    int x, y, width, height;
    DWORD style;
};

// Collects a record for each window this thread creates between construction and destruction. The
// hook procedure gets no user pointer, so the hook and the records are static and only one
// recorder may exist at a time. It must be constructed before the window under test is created.
class CreationRecorder {
public:
    CreationRecorder()
    {
        // The records are shared by all recorders, so those left by an earlier test are dropped
        // here.
        records_.clear();
        hook_ = SetWindowsHookExA(WH_CBT, Record, 0, GetCurrentThreadId());
    }
    ~CreationRecorder() { UnhookWindowsHookEx(hook_); }
    // Returns the records in creation order. A null parent selects the windows created without a
    // parent or owner.
    std::vector<CreationRecord> childrenOf(HWND parent) const
    {
        std::vector<CreationRecord> found;
        for (const CreationRecord &r : records_)
            if (r.parent == parent)
                found.push_back(r);
        return found;
    }

private:
    static LRESULT CALLBACK Record(int code, WPARAM wparam, LPARAM lparam)
    {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTA *cs = ((const CBT_CREATEWNDA *)lparam)->lpcs;
            CreationRecord r;
            // A class may be given as an atom instead of a string. Then only the low word of the
            // pointer is set, and reading it as text would fault, so a placeholder is stored.
            r.window_class = HIWORD((DWORD_PTR)cs->lpszClass) ? cs->lpszClass : "#atom";
            r.text = cs->lpszName ? cs->lpszName : "";
            r.parent = cs->hwndParent;
            r.id = (int)(INT_PTR)cs->hMenu;
            r.x = cs->x;
            r.y = cs->y;
            r.width = cs->cx;
            r.height = cs->cy;
            r.style = (DWORD)cs->style;
            records_.push_back(r);
        }
        // Passing the call on and returning its result lets the creation proceed; a non-zero
        // answer here would stop the window from being made.
        return CallNextHookEx(hook_, code, wparam, lparam);
    }
    static HHOOK hook_;
    static std::vector<CreationRecord> records_;
};
HHOOK CreationRecorder::hook_;
std::vector<CreationRecord> CreationRecorder::records_;

/* The children requested for window, in creation order, against the rows. */
void ExpectChildren(const CreationRecorder &recorder, HWND window, const ExpectedControl *rows,
                    size_t count)
{
    // The counts must agree before rows are compared one by one, so a missing control ends the
    // check instead of indexing past the records. Position matters too: two controls created in
    // swapped order fail although both exist.
    std::vector<CreationRecord> made = recorder.childrenOf(window);
    ASSERT_EQ(count, made.size());
    for (size_t i = 0; i < count; ++i) {
        const ExpectedControl &e = rows[i];
        const CreationRecord &m = made[i];
        SCOPED_TRACE(std::string(e.window_class) + " " + std::to_string(e.id));
        EXPECT_EQ(e.window_class, m.window_class);
        EXPECT_EQ(e.id, m.id);
        EXPECT_EQ(e.x, m.x);
        EXPECT_EQ(e.y, m.y);
        EXPECT_EQ(e.width, m.width);
        EXPECT_EQ(e.height, m.height);
        EXPECT_EQ(e.style | WS_CHILD, m.style) << std::hex << m.style;
        if (e.text)
            EXPECT_EQ(e.text, m.text);
        // The record shows only what was requested. Looking the control up by its id shows that it
        // exists now, and its font is asked of the live control because WM_SETFONT comes after
        // creation.
        HWND child = GetDlgItem(window, e.id);
        ASSERT_NE(nullptr, child);
        EXPECT_EQ((HFONT)dialogFont, (HFONT)SendMessageA(child, WM_GETFONT, 0, 0));
    }
}

TEST_F(RemotePageHost, WindowsAreBuiltAsTheirTablesSay)
{
    // Hooked before the tab is shown, because the page and its controls are created during that
    // call.
    CreationRecorder recorder;
    HWND page = ShowRemotePage();
    ASSERT_NE(nullptr, page);
    // The rows stand in creation order, which is also the order in which Tab moves through the
    // controls. Rows without WS_VISIBLE belong to the network remote and start hidden.
    const ExpectedControl remoteRows[] = {
        {"SysListView32", 100, 6, 4, 288, 88, 0,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
             LVS_NOSORTHEADER},
        {"BUTTON", 102, 6, 99, 200, 16, "Enable &keyboard commands",
         WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"BUTTON", 101, 214, 96, 80, 23, "&Assign Key", WS_VISIBLE | WS_TABSTOP},
        {"STATIC", 107, 6, 127, 44, 14, "&Remote:", WS_VISIBLE},
        {"COMBOBOX", 104, 52, 124, 242, 192, 0,
         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {"STATIC", 108, 6, 153, 44, 14, "&Port:", WS_VISIBLE},
        {"COMBOBOX", 103, 52, 150, 160, 128, 0, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST},
        /* The network remote's server entry and state, hidden for the other types. */
        {"BUTTON", 115, 6, 176, 288, 50, "Network remote's server", BS_GROUPBOX},
        {"STATIC", 109, 14, 195, 118, 14, "Ser&ver (computer:port):", 0},
        {"EDIT", 105, 134, 192, 118, 20, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"BUTTON", 106, 256, 192, 32, 20, "&Set", WS_TABSTOP},
        {"STATIC", 110, 14, 212, 274, 13, "", SS_NOPREFIX},
        /* The key server's settings. */
        {"BUTTON", 116, 6, 228, 288, 48, "Serve keys to LIRC clients", WS_VISIBLE | BS_GROUPBOX},
        {"BUTTON", 111, 14, 245, 80, 16, "&Enable", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"STATIC", 112, 150, 246, 28, 14, "P&ort:", WS_VISIBLE},
        {"EDIT", 113, 180, 243, 60, 20, "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL},
        {"BUTTON", 114, 14, 261, 180, 14, "Allo&w other computers",
         WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
    };
    ExpectChildren(recorder, page, remoteRows, sizeof remoteRows / sizeof remoteRows[0]);
    // The seventeen rows of the table again, this time counted on the live page, so a control
    // added by some other way would be noticed.
    EXPECT_EQ(17, CountOfChildren(page));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 105)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 110)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 115)));

    /* Laid out to the page: the key server's group at its foot, and without
     * the network remote's band the list takes its room, so that no empty
     * band is left. */
    RECT client;
    GetClientRect(page, &client);
    // Gives a control's rectangle in page coordinates. MapWindowPoints converts from the screen
    // and treats the rectangle as two points, its top left and bottom right corners.
    auto rect = [&](int id) {
        RECT r;
        GetWindowRect(GetDlgItem(page, id), &r);
        MapWindowPoints(0, page, (POINT *)&r, 2);
        return r;
    };
    // The tabled positions are only the creation request; the page moves its controls afterwards,
    // so these checks use live rectangles. The lower group must end 4 pixels above the page's
    // bottom edge, and the gap between the port box and the group must be 2 to 12 pixels.
    EXPECT_EQ(client.bottom - 4, rect(116).bottom);
    EXPECT_GE(rect(116).top - rect(103).bottom, 2);
    EXPECT_LE(rect(116).top - rect(103).bottom, 12) << "band between the port and the group";
    EXPECT_LE(rect(101).top - rect(100).bottom, 8) << "band under the list";
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Hidden controls are skipped because the layout does not have to give them room on the
        // page.
        if (!IsWindowVisible(child))
            continue;
        RECT r = rect(GetDlgCtrlID(child));
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
            << "control " << GetDlgCtrlID(child) << " leaves the page";
    }

    HWND header = (HWND)SendDlgItemMessageA(page, ID_KEY_LIST, LVM_GETHEADER, 0, 0);
    ASSERT_NE(nullptr, header);
    const char *titles[] = {"FUNCTION", "KEYBOARD", "REMOTE"};
    ASSERT_EQ(3, (int)SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < 3; ++i) {
        char text[64] = "";
        HDITEMA item;
        memset(&item, 0, sizeof item);
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(header, HDM_GETITEMA, i, (LPARAM)&item);
        EXPECT_STREQ(titles[i], text);
        EXPECT_EQ(HDF_LEFT, item.fmt & HDF_JUSTIFYMASK) << titles[i];
    }

    /* Assign Key on the first row ("Start Player" of "None"), which has no
     * key yet. */
    for (int source = 0; source < KEY_SOURCE_COUNT; ++source)
        PlayerCatalogue[PLAYER_NONE].key_map[0][source] = -1;
    // The click reaches the first row without a selection made here, since filling the list
    // selects row 0. With every source of that row set to -1, the prompt has no second line naming
    // a key assigned now. The call returns with the new window still open, so it can be examined
    // below.
    SendDlgItemMessageA(page, ID_ASSIGN_KEY, BM_CLICK, 0, 0);
    HWND assign = FindWindowA("DIALOG", "Assign Remote Key");
    ASSERT_NE(nullptr, assign);
    RECT main_rect;
    GetWindowRect(main_.window(), &main_rect);
    // The recorder holds every window made since the page was asked for, so those with no parent
    // are narrowed down to the DIALOG class. Exactly one must be left before its fields are read.
    std::vector<CreationRecord> top;
    for (const CreationRecord &r : recorder.childrenOf(0))
        if (r.window_class == "DIALOG")
            top.push_back(r);
    ASSERT_EQ(1u, top.size());
    EXPECT_EQ("DIALOG", top[0].window_class);
    EXPECT_EQ("Assign Remote Key", top[0].text);
    // The window is placed relative to the main window's outer corner: with the main window at
    // 100, 100 it is requested at 112, 180.
    EXPECT_EQ(main_rect.left + 12, top[0].x);
    EXPECT_EQ(main_rect.top + 80, top[0].y);
    EXPECT_EQ(302, top[0].width);
    EXPECT_EQ(100, top[0].height);
    EXPECT_EQ(0, top[0].id) << "no menu";
    EXPECT_EQ((DWORD)(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU), top[0].style)
        << std::hex << top[0].style;
    const ExpectedControl assignRows[] = {
        {"BUTTON", IDCANCEL, 120, 50, 60, 20, "Cancel", WS_VISIBLE | WS_TABSTOP},
        {"STATIC", 100, 8, 10, 280, 32, "", WS_VISIBLE},
    };
    ExpectChildren(recorder, assign, assignRows, sizeof assignRows / sizeof assignRows[0]);
    EXPECT_EQ("Press the key on the keyboard or remote control you want to assign to the function "
              "\"Start Player\"",
              Text(GetDlgItem(assign, 100)));
    // By claiming all keys the window keeps a dialog message loop from turning Escape into Cancel
    // or Enter into a button press, so both can be assigned like other keys.
    EXPECT_EQ(DLGC_WANTALLKEYS, SendMessageA(assign, WM_GETDLGCODE, 0, 0));
    // Closed by hand because nothing was assigned; TearDown then resets the function that was
    // waiting for a key.
    DestroyWindow(assign);
}

TEST_F(RemotePageHost, KeyCellTextsStayWithinTheirBuffer)
{
    const PlayerEntry &none = PlayerCatalogue[PLAYER_NONE];
    // The catalogue is shared by the whole process, so the row is copied here and put back at the
    // end. The checks in between are non-fatal, so a mismatch does not skip the restoring.
    KeyMapRow saved = {0};
    memcpy(saved, none.key_map[0], sizeof saved);
    int longest = 0;
    // The 512 codes are the 8-bit scan codes without and with the extended flag 0x100. Shifted
    // left by 16 they fall where GetKeyNameText expects them: 0x11D, right Ctrl, becomes
    // 0x11D0000, scan code 0x1D with bit 24 set.
    for (int code = 0; code < 512; ++code) {
        none.key_map[0][KEY_SOURCE_KEYBOARD] = code;
        char platform[256] = "";
        GetKeyNameTextA(code << 16, platform, sizeof platform);
        // A longer system name must be cut, not overrun: the buffer's last character is kept for
        // the terminating null. A code without a name leaves the text empty, and the cell must be
        // empty as well.
        std::string expected = std::string(platform).substr(0, KEY_NAME_BUFFER_SIZE - 1);
        std::string got = KeyCellText(0, KEY_SOURCE_KEYBOARD);
        EXPECT_EQ(expected, got) << "code " << code;
        if ((int)strlen(platform) > longest)
            longest = (int)strlen(platform);
    }
    RecordProperty("longest_platform_key_name", longest);

    // Source 0 is the keyboard and source 1 belongs to remote type 0. The rows cover a missing
    // key, a code past the name table, and function and source numbers just outside either end of
    // their range; each of these must give an empty text.
    struct {
        int function, source, code;
        const char *text;
    } cases[] = {
        {0, KEY_SOURCE_KEYBOARD, -1, ""},  /* no key */
        {0, 1, 13, "Play/Pause"},          /* RemoteType 0: Tekram AV-100 */
        {0, 1, 32, ""},                    /* past the type's name table */
        {0, 1, -1, ""},
        {-1, KEY_SOURCE_KEYBOARD, 30, ""}, /* no such function */
        {5, KEY_SOURCE_KEYBOARD, 30, ""},  /* "None" has five */
        {0, KEY_SOURCE_COUNT, 30, ""},     /* no such source */
        {0, -1, 30, ""},
    };
    RemoteType = 0;
    for (auto &c : cases) {
        /* Out-of-range cases have no entry to set; they must not read one. */
        if (c.function >= 0 && c.function < none.function_count && c.source >= 0 &&
            c.source < KEY_SOURCE_COUNT)
            none.key_map[c.function][c.source] = c.code;
        EXPECT_STREQ(c.text, KeyCellText(c.function, c.source))
            << "function " << c.function << " source " << c.source << " code " << c.code;
    }
    memcpy(none.key_map[0], saved, sizeof saved);
}

// Kept at namespace scope because the hook procedure has no parameter through which the test could
// hand it over.
HHOOK refusingHook;

/* Refuses the creation of the Assign Remote Key window. */
LRESULT CALLBACK RefuseAssignWindow(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND) {
        const CBT_CREATEWNDA *create = (const CBT_CREATEWNDA *)lparam;
        const char *title = create->lpcs->lpszName;
        // Title pointers come from whatever window is being created, so readability is checked
        // before comparing. Only the one title is refused; a non-zero return makes the creation
        // call fail with a null window, and all others go on to the next hook.
        if (title && !IsBadStringPtrA(title, 64) && strcmp(title, "Assign Remote Key") == 0)
            return 1;
    }
    return CallNextHookEx(refusingHook, code, wparam, lparam);
}

TEST_F(RemotePageHost, AnAssignWindowThatCannotBeCreatedLeavesNothingDisabled)
{
    HWND page = ShowRemotePage();
    ASSERT_NE(nullptr, page);
    KeyboardEnable = 1;
    // No keyboard hooks are installed here, so the slot is set by hand to the value it has while
    // the keyboard is on. Opening the assign window normally sets it to 0 and disables the main
    // window, and a failed creation must leave neither behind.
    SetWindowLongA(main_.window(), SLOT_KEYBOARD, 1);

    refusingHook = SetWindowsHookExA(WH_CBT, RefuseAssignWindow, 0, GetCurrentThreadId());
    ASSERT_NE(nullptr, refusingHook);
    SendDlgItemMessageA(page, ID_ASSIGN_KEY, BM_CLICK, 0, 0);
    // Removed before the checks, so the refusal covers just the one click.
    UnhookWindowsHookEx(refusingHook);

    EXPECT_EQ(nullptr, FindWindowA(0, "Assign Remote Key"));
    EXPECT_TRUE(IsWindowEnabled(main_.window()));
    EXPECT_EQ(1, GetWindowLongA(main_.window(), SLOT_KEYBOARD));
    /* Nothing is being assigned: a key now is dispatched as usual. */
    EXPECT_EQ(0, AssignKey(30, KEY_SOURCE_KEYBOARD));
}

TEST_F(RemotePageHost, ARemoteTypeOutsideTheTableShowsNoRemoteKeys)
{
    /* An edited INI file may name a type that does not exist. */
    const PlayerEntry &none = PlayerCatalogue[PLAYER_NONE];
    KeyMapRow saved = {0};
    memcpy(saved, none.key_map[0], sizeof saved);
    // Every source gets a key, so an empty remote cell below comes from the unknown type and not
    // from a row without keys.
    for (int s = 0; s < KEY_SOURCE_COUNT; ++s)
        none.key_map[0][s] = 3;
    // The count is the first index past the table. It and Port are set before the page is shown,
    // because the page fills its list and combo boxes from them when it is created.
    RemoteType = REMOTE_TYPE_COUNT;
    Port = 2;
    HWND page = ShowRemotePage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("", Cell(page, 0, 2));
    EXPECT_EQ("Start Player", Cell(page, 0, 0));
    EXPECT_EQ(std::vector<std::string>{"Disabled"}, ComboItems(page, ID_PORT_COMBO));
    // CB_ERR means that no item is selected: the box still offers every real type but claims none
    // of them.
    EXPECT_EQ(CB_ERR, (int)SendDlgItemMessageA(page, ID_REMOTE_COMBO, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(REMOTE_TYPE_COUNT, (int)ComboItems(page, ID_REMOTE_COMBO).size());
    memcpy(none.key_map[0], saved, sizeof saved);
}

/* Answers the popup menu that the next call opens: records its items with
 * their grey state, then presses key (a mnemonic letter, or VK_ESCAPE). */
struct MenuAnswer {
    std::vector<std::string> items; /* text, and " (grey)" when disabled */
    // A letter chooses the item with that mnemonic: 'r' stands for "Clear &Remote Key".
    int key = 0;
    // Stays false when no menu came up, which is how the tests tell that a key or click was
    // handled without asking.
    bool shown = false;
};
// The timer procedure has no user parameter, so the answer in use is reached through this pointer.
// It is null outside WithMenu.
MenuAnswer *menuAnswer;

// An open popup menu runs its own message loop and blocks the call that opened it. That loop still
// dispatches timer messages, so this procedure can read and answer the menu from the same thread.
// Until a visible menu exists it returns and waits for the next tick.
void CALLBACK AnswerMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    // "#32768" is the system's window class for popup menus.
    HWND menu_window = FindWindowA("#32768", 0);
    if (!menuAnswer || !menu_window || !IsWindowVisible(menu_window) || menuAnswer->shown)
        return;
    // One answer is enough. Without this, later ticks could fire while the menu is still closing.
    KillTimer(0, timer);
    menuAnswer->shown = true;
    // MN_GETHMENU asks the popup window for its menu handle, through which the items can be read
    // without opening the menu from here.
    HMENU menu = (HMENU)SendMessageA(menu_window, MN_GETHMENU, 0, 0);
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            menuAnswer->items.push_back("-");
            continue;
        }
        bool grey = (state & MF_GRAYED) != 0, checked = (state & MF_CHECKED) != 0;
        menuAnswer->items.push_back(std::string(text) + (grey ? " (grey)" : "") +
                                    (checked ? " (checked)" : ""));
    }
    // Both are posted, since the menu's loop takes its input from the message queue. Escape works
    // as a key press, while a mnemonic is matched by character and so goes as WM_CHAR.
    if (menuAnswer->key == VK_ESCAPE)
        PostMessageA(menu_window, WM_KEYDOWN, VK_ESCAPE, 0);
    else
        PostMessageA(menu_window, WM_CHAR, menuAnswer->key, 0);
}

// Starts each test from WinAmp with a fixed set of keys: Play has a keyboard and a remote key,
// Stop only a keyboard key, Pause only a remote key. These three cover the cases the clearing
// commands tell apart.
class KeyClearing : public RemotePageHost {
protected:
    void SetUp() override
    {
        RemotePageHost::SetUp();
        // The empty file is loaded first so that keys of an earlier test do not stay in the maps.
        // The player and remote type come next, as StoreKeyAssignment is given neither the player
        // nor its section, and the page is shown last so that its list is filled with these keys.
        main_.dir().write("MIRABEAM.INI", "");
        LoadKeyMaps();
        SelectedPlayer = PLAYER_WINAMP;
        RemoteType = 0;
        // Codes are written in decimal: 0x39 is read back from the file as "57".
        StoreKeyAssignment(PLAY, KEY_SOURCE_KEYBOARD, 0x39);  /* Space */
        StoreKeyAssignment(PLAY, 1, 13);
        StoreKeyAssignment(STOP, KEY_SOURCE_KEYBOARD, 0x1F);
        StoreKeyAssignment(PAUSE, 1, 14);
        page_ = ShowRemotePage();
        ASSERT_NE(nullptr, page_);
        list_ = GetDlgItem(page_, ID_KEY_LIST);
    }
    // Undoes the keys in the shared catalogue. It runs before the base TearDown because that one
    // resets SelectedPlayer, and the keys to remove are WinAmp's. A test that stores keys for
    // further functions has to remove those itself.
    void TearDown() override
    {
        for (int f : {PLAY, STOP, PAUSE})
            for (int source : {0, 1})
                StoreKeyAssignment(f, source, -1);
        menuAnswer = 0;
        RemotePageHost::TearDown();
    }
    /* Runs send (which may open the menu), answering a menu with key. */
    MenuAnswer WithMenu(int key, const std::function<void()> &send)
    {
        MenuAnswer answer;
        answer.key = key;
        menuAnswer = &answer;
        // A timer without a window gets an id chosen by the system, so the returned value is the
        // one to stop it with. It is started before send, which does not return while a menu is
        // open.
        UINT_PTR timer = SetTimer(0, 0, 20, AnswerMenu);
        send();
        // After an answered menu the timer is already gone and this has no effect; when no menu
        // came, this is what stops it.
        KillTimer(0, timer);
        // The answer is a local variable, so the pointer must not outlive it. A timer message
        // still in the queue finds null and does nothing.
        menuAnswer = 0;
        return answer;
    }
    void Select(int row)
    {
        LVITEMA item;
        // LVM_SETITEMSTATE reads only the state and its mask, so the other fields stay unset. The
        // focus moves with the selection, as it does for a user's click.
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list_, LVM_SETITEMSTATE, row, (LPARAM)&item);
    }
    /* What the INI file on disk holds for function f and source, or "(none)". */
    std::string OnDisk(int f, int source)
    {
        // Entries are named by function and source, so Play's key for remote type 0 is "Play_1".
        // The default "(none)" tells a missing entry from one with an empty value.
        std::string key = std::string(FunctionName(PLAYER_WINAMP, f)) + "_" + std::to_string(source);
        char value[32];
        GetPrivateProfileStringA("WinAmp", key.c_str(), "(none)", value, sizeof value,
                                 main_.ini().c_str());
        return value;
    }
    std::string FileText() { return main_.iniText(); }

    // These serve both as WinAmp's function indexes and as list rows, since the list shows the
    // functions in catalogue order.
    enum { PLAY = 0, STOP = 1, PAUSE = 2 };
    HWND page_ = 0, list_ = 0;
};

TEST_F(KeyClearing, ContextMenuClearsTheChosenKeyAndTheFileAtOnce)
{
    ASSERT_EQ("13", OnDisk(PLAY, 1));
    Select(PLAY);
    // A position of -1 is how Windows reports a context menu asked for by keyboard. There is no
    // point to hit-test, so the selected row is used.
    MenuAnswer answer = WithMenu('r', [&] { SendMessageA(list_, WM_CONTEXTMENU, (WPARAM)list_, -1); });
    ASSERT_TRUE(answer.shown) << "Shift+F10 on the selected row";
    EXPECT_EQ((std::vector<std::string>{"Clear &Keyboard Key", "Clear &Remote Key", "-",
                                        "Repeat While &Held", "-", "Clear &All Keys of This Remote",
                                        "&Default Keys"}),
              answer.items);
    EXPECT_EQ("(none)", OnDisk(PLAY, 1));
    EXPECT_EQ(std::string::npos, FileText().find("Play_1=")) << "the file on disk: " << FileText();
    EXPECT_EQ("57", OnDisk(PLAY, KEY_SOURCE_KEYBOARD)) << "the keyboard key stays";
    EXPECT_EQ("", Cell(page_, PLAY, 2));
    EXPECT_NE("", Cell(page_, PLAY, 1));
    // The lookup that turns an incoming key into a function must forget it as well, not just the
    // list and the file.
    EXPECT_EQ(-1, FindFunctionForKey(13, 1));

    /* A right click on another row picks that row; its remote item is grey. */
    RECT rect;
    // LVM_GETITEMRECT reads from the left field which part of the row is wanted, then overwrites
    // the rectangle with the result.
    rect.left = LVIR_LABEL;
    SendMessageA(list_, LVM_GETITEMRECT, STOP, (LPARAM)&rect);
    POINT point = {rect.left + 4, (rect.top + rect.bottom) / 2};
    // WM_CONTEXTMENU carries screen coordinates, while the item rectangle is relative to the list.
    ClientToScreen(list_, &point);
    answer = WithMenu('k', [&] {
        SendMessageA(list_, WM_CONTEXTMENU, (WPARAM)list_, MAKELPARAM(point.x, point.y));
    });
    ASSERT_TRUE(answer.shown);
    EXPECT_EQ((std::vector<std::string>{"Clear &Keyboard Key", "Clear &Remote Key (grey)", "-",
                                        "Repeat While &Held", "-", "Clear &All Keys of This Remote",
                                        "&Default Keys"}),
              answer.items);
    // Play was selected before, so finding Stop here shows that the right click moved the
    // selection before the menu acted.
    EXPECT_EQ(STOP, (int)SendMessageA(list_, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED));
    EXPECT_EQ("(none)", OnDisk(STOP, KEY_SOURCE_KEYBOARD));
    EXPECT_EQ("", Cell(page_, STOP, 1));

    /* Below the last row: no row, no menu. */
    RECT client;
    GetClientRect(list_, &client);
    int rows = (int)SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0);
    SendMessageA(list_, LVM_GETITEMRECT, rows - 1, (LPARAM)&rect);
    if (rect.bottom + 4 < client.bottom) {
        POINT below = {rect.left + 4, rect.bottom + 2};
        ClientToScreen(list_, &below);
        answer = WithMenu(VK_ESCAPE, [&] {
            SendMessageA(list_, WM_CONTEXTMENU, (WPARAM)list_, MAKELPARAM(below.x, below.y));
        });
        EXPECT_FALSE(answer.shown);
    }
}

TEST_F(KeyClearing, DeleteClearsTheOnlyKeyOrAsksWhichOfTwo)
{
    const std::string before = FileText();
    Select(PLAY);
    // Play has two keys, so Delete alone cannot tell which is meant. Escape leaves the menu
    // without a choice, and the whole file is compared to show that nothing was written.
    MenuAnswer answer = WithMenu(VK_ESCAPE, [&] { SendMessageA(list_, WM_KEYDOWN, VK_DELETE, 0); });
    EXPECT_TRUE(answer.shown) << "both keys: the menu asks which";
    EXPECT_EQ(before, FileText()) << "Escape clears nothing";

    Select(PAUSE);
    answer = WithMenu(VK_ESCAPE, [&] { SendMessageA(list_, WM_KEYDOWN, VK_DELETE, 0); });
    EXPECT_FALSE(answer.shown) << "one key: no menu";
    EXPECT_EQ("(none)", OnDisk(PAUSE, 1));
    EXPECT_EQ(std::string::npos, FileText().find("Pause_1="));
    EXPECT_EQ("", Cell(page_, PAUSE, 2));

    /* A menu that should not come is answered all the same, so a fault
     * cannot hang the test. */
    Select(STOP);
    answer = WithMenu(VK_ESCAPE, [&] { SendMessageA(list_, WM_KEYDOWN, VK_DELETE, 0); });
    EXPECT_FALSE(answer.shown);
    EXPECT_EQ("(none)", OnDisk(STOP, KEY_SOURCE_KEYBOARD));

    const std::string cleared = FileText();
    // Row 3 has no key from either source. The Backspace sent along with Delete shows that only
    // Delete is taken as a command.
    Select(3);
    answer = WithMenu(VK_ESCAPE, [&] {
        SendMessageA(list_, WM_KEYDOWN, VK_DELETE, 0);
        SendMessageA(list_, WM_KEYDOWN, VK_BACK, 0);
    });
    EXPECT_FALSE(answer.shown);
    EXPECT_EQ(cleared, FileText()) << "a row without keys, and other keys, change nothing";
    EXPECT_EQ("13", OnDisk(PLAY, 1));
}

/* "Repeat While Held" shows the function's kind with its check mark and
 * turns it over, stored at once as "<function>_Repeat" in the player's
 * section; the key path follows the stored kind. */
TEST_F(KeyClearing, RepeatWhileHeldShowsAndTurnsOverTheKindAndStoresIt)
{
    enum { VOLUME_UP = 8 };
    // Ties the index to the catalogue: if the order of functions changed, the test would stop here
    // instead of switching another function's repeat kind.
    ASSERT_STREQ("Volume Up", FunctionName(PLAYER_WINAMP, VOLUME_UP));
    auto repeat_on_disk = [&](const char *function) {
        char value[32];
        GetPrivateProfileStringA("WinAmp", (std::string(function) + "_Repeat").c_str(), "(none)",
                                 value, sizeof value, main_.ini().c_str());
        return std::string(value);
    };
    auto menu_on = [&](int row, int key) {
        Select(row);
        return WithMenu(key, [&] { SendMessageA(list_, WM_CONTEXTMENU, (WPARAM)list_, -1); });
    };
    // The steps build on each other. Volume Up repeats by default, so its first choice stores "0"
    // and its second "1"; Play does not, so it goes to "1" and back to "0". Each function ends in
    // its default kind, now written out in the file.
    const struct {
        int row;
        const char *function;
        const char *shown_before;   /* the item as the menu shows it */
        const char *stored_after;
        int kind_after;
    } steps[] = {
        {VOLUME_UP, "Volume Up", "Repeat While &Held (checked)", "0", REPEAT_ONCE},
        {VOLUME_UP, "Volume Up", "Repeat While &Held", "1", REPEAT_HELD},
        {PLAY, "Play", "Repeat While &Held", "1", REPEAT_HELD},
        {PLAY, "Play", "Repeat While &Held (checked)", "0", REPEAT_ONCE},
    };
    EXPECT_EQ("(none)", repeat_on_disk("Volume Up")) << "absent: the default";
    for (const auto &step : steps) {
        MenuAnswer answer = menu_on(step.row, 'h');
        ASSERT_TRUE(answer.shown) << step.function;
        // Seven entries counting the two separators, which puts the repeat item at index 3.
        ASSERT_EQ(7u, answer.items.size());
        EXPECT_EQ(step.shown_before, answer.items[3]) << step.function;
        EXPECT_EQ(step.stored_after, repeat_on_disk(step.function)) << step.function;
        EXPECT_EQ(step.kind_after, FunctionRepeatKind(PLAYER_WINAMP, step.row)) << step.function;
    }
    /* Read back as stored; a value other than 0 or 1 is the default. */
    WritePrivateProfileStringA("WinAmp", "Volume Up_Repeat", "0", main_.ini().c_str());
    // Stop's default is to act once, so the unusable 7 must give REPEAT_ONCE.
    WritePrivateProfileStringA("WinAmp", "Stop_Repeat", "7", main_.ini().c_str());
    LoadKeyMaps();
    EXPECT_EQ(REPEAT_ONCE, FunctionRepeatKind(PLAYER_WINAMP, VOLUME_UP));
    EXPECT_EQ(REPEAT_ONCE, FunctionRepeatKind(PLAYER_WINAMP, PLAY));
    EXPECT_EQ(REPEAT_ONCE, FunctionRepeatKind(PLAYER_WINAMP, STOP));
    // A null value deletes the entry. Reloading afterwards returns the kinds held in memory to
    // their defaults, so later tests do not inherit them; Volume Up repeating again confirms it.
    WritePrivateProfileStringA("WinAmp", "Volume Up_Repeat", 0, main_.ini().c_str());
    WritePrivateProfileStringA("WinAmp", "Stop_Repeat", 0, main_.ini().c_str());
    WritePrivateProfileStringA("WinAmp", "Play_Repeat", 0, main_.ini().c_str());
    LoadKeyMaps();
    EXPECT_EQ(REPEAT_HELD, FunctionRepeatKind(PLAYER_WINAMP, VOLUME_UP));
}

/* The remote column of the selected player at once: cleared, or given its
 * ready-made keys again, each only after Yes; a remote without ready-made
 * keys offers none. */
TEST_F(KeyClearing, WholeRemoteColumnClearedOrGivenItsDefaultKeysAfterAsking)
{
    const int functions = PlayerCatalogue[PLAYER_WINAMP].function_count;
    int defaults[64];
    ASSERT_LE(functions, 64);
    // Asks for the ready-made keys of remote type 0. A function without one gets a negative
    // number, which the count below leaves out.
    ASSERT_EQ(1, DefaultKeysOf(PLAYER_WINAMP, 0, defaults, functions));
    int with_default = 0;
    for (int f = 0; f < functions; ++f)
        with_default += defaults[f] >= 0;
    ASSERT_GT(with_default, 3) << "the Tekram has ready-made keys for WinAmp";
    // The confirmation opens while the menu command is still being handled, so the answerer has to
    // exist before the menu does. Stop is selected although it has no remote key: the two commands
    // act on the whole column, whatever the row.
    auto menu = [&](int key, int button) {
        Select(STOP);
        BoxAnswerer boxes(button);
        WithMenu(key, [&] { SendMessageA(list_, WM_CONTEXTMENU, (WPARAM)list_, -1); });
        return boxes.texts();
    };

    /* No: nothing changes. Yes: every remote key goes, the keyboard's stay. */
    std::vector<std::string> asked = menu('a', IDNO);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("Clear every key of the remote \"Tekram AV-100\" for \"WinAmp\"?", asked[0]);
    EXPECT_EQ("13", OnDisk(PLAY, 1));
    EXPECT_EQ(1u, menu('a', IDYES).size());
    for (int f = 0; f < functions; ++f)
        EXPECT_EQ(-1, PlayerCatalogue[PLAYER_WINAMP].key_map[f][1]) << f;
    EXPECT_EQ("(none)", OnDisk(PLAY, 1));
    EXPECT_EQ("(none)", OnDisk(PAUSE, 1));
    EXPECT_EQ("57", OnDisk(PLAY, KEY_SOURCE_KEYBOARD));
    EXPECT_EQ("", Cell(page_, PLAY, 2)) << "the list shows it";

    /* Default Keys: the ready-made ones back, on disk at once. */
    StoreKeyAssignment(STOP, 1, 30);  /* one of the user's own */
    asked = menu('d', IDYES);
    ASSERT_EQ(1u, asked.size());
    EXPECT_NE(std::string::npos, asked[0].find("Put back the ready-made keys of the remote \"Tekram AV-100\""))
        << asked[0];
    // Memory and file must agree for every function: a ready-made key is stored as its number, and
    // a function without one has no entry.
    for (int f = 0; f < functions; ++f) {
        EXPECT_EQ(defaults[f], PlayerCatalogue[PLAYER_WINAMP].key_map[f][1]) << f;
        EXPECT_EQ(defaults[f] >= 0 ? std::to_string(defaults[f]) : "(none)", OnDisk(f, 1)) << f;
    }
    EXPECT_EQ("57", OnDisk(PLAY, KEY_SOURCE_KEYBOARD));

    /* The IRMan learns its codes: no ready-made keys to offer. */
    RemoteType = IRMAN_REMOTE_TYPE;
    Select(PLAY);
    MenuAnswer answer = WithMenu(VK_ESCAPE, [&] { SendMessageA(list_, WM_CONTEXTMENU, (WPARAM)list_, -1); });
    ASSERT_EQ(7u, answer.items.size());
    EXPECT_EQ("&Default Keys (grey)", answer.items[6]);
    EXPECT_EQ("Clear &All Keys of This Remote (grey)", answer.items[5]);
    RemoteType = 0;
    // The defaults gave keys to more functions than TearDown removes, so the rest are cleared
    // here, after RemoteType is back at 0. Play and Pause are left to TearDown.
    for (int f = 0; f < functions; ++f)
        if (PlayerCatalogue[PLAYER_WINAMP].key_map[f][1] >= 0 && f != PLAY && f != PAUSE)
            StoreKeyAssignment(f, 1, -1);
}


}  // namespace
