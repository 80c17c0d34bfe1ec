/* The Remote tab: every function of the selected player with its keyboard
 * and remote key, the remote type and port, and the keyboard switch. */
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "core/app.h"
#include "core/contract.h"
#include "core/settings.h"
#include "keys/assign_key_window.h"
#include "keys/key_clear_menu.h"
#include "keys/key_map.h"
#include "keys/remote_page.h"
#include "players/catalogue.h"
#include "keyserver/key_server.h"
#include "keyserver/key_serving.h"
#include "remote/lirc_codes.h"
#include "remote/lirc_reader.h"
#include "remote/lirc_remote.h"
#include "remote/remote_slots.h"
#include "remote/remote.h"
#include "remote/remote_table.h"

/* The rows as the network remote's layout places them in a page 280 pixels
 * high; LayoutRemotePage fits them to the page and the remote type. Each
 * label comes before its box, so that Alt with its letter reaches the box. */
static ControlEntry remoteRows[] = {
    {"SysListView32", ID_KEY_LIST, 6, 4, 288, 88, 0,
     WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0},
    {"BUTTON", ID_KEYBOARD_ENABLE, 6, 99, 200, 16, "Enable &keyboard commands",
     WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"BUTTON", ID_ASSIGN_KEY, 214, 96, 80, 23, "&Assign Key", WS_VISIBLE, 0},
    {"STATIC", ID_REMOTE_LABEL, 6, 127, 44, 14, "&Remote:", WS_VISIBLE, 0},
    {"COMBOBOX", ID_REMOTE_COMBO, 52, 124, 242, 192, 0, WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
    {"STATIC", ID_PORT_LABEL, 6, 153, 44, 14, "&Port:", WS_VISIBLE, 0},
    {"COMBOBOX", ID_PORT_COMBO, 52, 150, 160, 128, 0, WS_VISIBLE | CBS_DROPDOWNLIST, 0},
    {"BUTTON", ID_SERVER_GROUP, 6, 176, 288, 50, "Network remote's server", BS_GROUPBOX, 0},
    {"STATIC", ID_SERVER_LABEL, 14, 195, 118, 14, "Ser&ver (computer:port):", 0, 0},
    {"EDIT", ID_SERVER_ADDRESS, 134, 192, 118, 20, "", WS_BORDER | ES_AUTOHSCROLL, 0},
    {"BUTTON", ID_SERVER_SET, 256, 192, 32, 20, "&Set", 0, 0},
    {"STATIC", ID_NETWORK_STATE, 14, 212, 274, 13, "", SS_NOPREFIX, 0},
    {"BUTTON", ID_KEY_SERVER_GROUP, 6, 228, 288, 48, "Serve keys to LIRC clients",
     WS_VISIBLE | BS_GROUPBOX, 0},
    {"BUTTON", ID_KEY_SERVER_ENABLE, 14, 245, 80, 16, "&Enable", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"STATIC", ID_KEY_SERVER_PORT_LABEL, 150, 246, 28, 14, "P&ort:", WS_VISIBLE, 0},
    {"EDIT", ID_KEY_SERVER_PORT, 180, 243, 60, 20, "",
     WS_VISIBLE | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, 0},
    {"BUTTON", ID_KEY_SERVER_NETWORK, 14, 261, 180, 14, "Allo&w other computers",
     WS_VISIBLE | BS_AUTOCHECKBOX, 0},
};

PageTable RemotePage = {sizeof remoteRows / sizeof remoteRows[0], RemotePageProc, remoteRows};

static const char *const columnTitles[KEY_LIST_COLUMN_COUNT] = {"FUNCTION", "KEYBOARD", "REMOTE"};

static char keyName[KEY_NAME_BUFFER_SIZE];

const char *KeyCellText(int function, int source)
{
    const PlayerEntry &player = PlayerCatalogue[SelectedPlayer];
    if (function < 0 || function >= player.function_count || source < 0 ||
        source >= KEY_SOURCE_COUNT)
        return "";
    int code = player.key_map[function][source];
    if (source != KEY_SOURCE_KEYBOARD)
        return RemoteKeyName(RemoteType, code);
    keyName[0] = 0;
    if (code < 0)
        return keyName;
    /* The platform writes into a scratch buffer; only a bounded copy of its
     * text reaches the shared one. */
    char scratch[64];
    scratch[0] = 0;
    int length = GetKeyNameTextA((LONG)(((unsigned)code << 16) & 0x1FF0000u), scratch,
                                 (int)sizeof scratch - 1);
    scratch[sizeof scratch - 1] = 0;
    if (length <= 0)
        return keyName;
    size_t copied = strlen(scratch);
    if (copied > KEY_NAME_BUFFER_SIZE - 1)
        copied = KEY_NAME_BUFFER_SIZE - 1;
    memcpy(keyName, scratch, copied);
    keyName[copied] = 0;
    return keyName;
}

static HWND KeyList(HWND page)
{
    return GetDlgItem(page, ID_KEY_LIST);
}

static void SetCell(HWND list, int row, int column, const char *text)
{
    LVITEMA item;
    memset(&item, 0, sizeof item);
    item.iSubItem = column;
    item.pszText = (char *)text;
    SendMessageA(list, LVM_SETITEMTEXTA, (WPARAM)row, (LPARAM)&item);
}

static void SetKeyCells(HWND list, int row)
{
    SetCell(list, row, KEY_LIST_COLUMN_KEYBOARD, KeyCellText(row, KEY_SOURCE_KEYBOARD));
    SetCell(list, row, KEY_LIST_COLUMN_REMOTE, KeyCellText(row, RemoteType + 1));
}

static int ListClientWidth(HWND list)
{
    RECT client;
    GetClientRect(list, &client);
    return client.right - client.left;
}

void AddKeyListColumns(HWND page)
{
    HWND list = KeyList(page);
    int width = ListClientWidth(list) / KEY_LIST_COLUMN_COUNT;
    for (int i = 0; i < KEY_LIST_COLUMN_COUNT; ++i) {
        LVCOLUMNA column;
        memset(&column, 0, sizeof column);
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = width;
        column.pszText = (char *)columnTitles[i];
        column.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, (WPARAM)i, (LPARAM)&column);
    }
}

static void SetColumnWidth(HWND list, int column, int width)
{
    if (SendMessageA(list, LVM_GETCOLUMNWIDTH, (WPARAM)column, 0) != width)
        SendMessageA(list, LVM_SETCOLUMNWIDTH, (WPARAM)column, MAKELPARAM(width, 0));
}

/* The keyboard column gets 9/32 (its title whole) of the list's client width, the remote
 * column 13/32 (room for a network button with its remote), the function
 * column the rest. The key columns are set first: shrinking them before the
 * function column grows keeps the columns from overflowing the list on the
 * way, which would bring up a horizontal scroll bar. A width change that
 * setting the columns causes (a scroll bar coming or going) is followed. */
static void FitKeyColumns(HWND list)
{
    static int fitting;
    if (fitting)
        return;
    fitting = 1;
    for (int pass = 0; pass < 3; ++pass) {
        int width = ListClientWidth(list);
        int keyboard_width = width * KEY_LIST_KEYBOARD_32THS / 32;
        int remote_width = width * KEY_LIST_REMOTE_32THS / 32;
        SetColumnWidth(list, KEY_LIST_COLUMN_KEYBOARD, keyboard_width);
        SetColumnWidth(list, KEY_LIST_COLUMN_REMOTE, remote_width);
        SetColumnWidth(list, KEY_LIST_COLUMN_FUNCTION, width - keyboard_width - remote_width);
        if (ListClientWidth(list) == width)
            break;
    }
    fitting = 0;
}

void FillKeyList(HWND page)
{
    HWND list = KeyList(page);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    const PlayerEntry &player = PlayerCatalogue[SelectedPlayer];
    for (int i = 0; i < player.function_count; ++i) {
        LVITEMA item;
        memset(&item, 0, sizeof item);
        item.mask = LVIF_TEXT | LVIF_STATE;
        item.iItem = i;
        item.pszText = (char *)FunctionName(SelectedPlayer, i);
        if (i == 0) {
            item.state = LVIS_FOCUSED | LVIS_SELECTED;
            item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        }
        SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
        SetKeyCells(list, i);
    }
    /* After the rows, so that a vertical scroll bar is taken into account. */
    FitKeyColumns(list);
}

void RefreshKeyList(HWND page)
{
    HWND list = KeyList(page);
    int rows = (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < rows; ++i)
        SetKeyCells(list, i);
}

void FillPortList(HWND page)
{
    HWND combo = GetDlgItem(page, ID_PORT_COMBO);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM) "Disabled");
    const RemoteEntry *row = RemoteRow(RemoteType);
    if (row)
        for (const char *const *port = row->ports; port && *port; ++port)
            SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)*port);
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)Port, 0);
}

/* A list view may show or hide its vertical scroll bar after the page has
 * set the column widths (Wine's lays its rows out only once it is shown):
 * the columns are fitted again whenever the client width changes, so that
 * they never need a horizontal scroll bar. */
static WNDPROC listViewProc;

static LRESULT CALLBACK KeyListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = CallWindowProcA(listViewProc, list, message, wparam, lparam);
    if (message == WM_SIZE)
        FitKeyColumns(list);
    return result;
}

static void FollowListWidth(HWND page)
{
    HWND list = KeyList(page);
    if (!list)
        return;
    WNDPROC previous = (WNDPROC)GetWindowLongA(list, GWL_WNDPROC);
    if (previous == KeyListProc)
        return;
    listViewProc = previous;
    SetWindowLongA(list, GWL_WNDPROC, (LONG)KeyListProc);
}

static void ShowKeyboardSetting(HWND page)
{
    CheckDlgButton(page, ID_KEYBOARD_ENABLE, KeyboardEnable ? BST_CHECKED : BST_UNCHECKED);
}

/* The network remote's state line. */
static void ShowNetworkState(HWND page)
{
    char state[LIRC_HOST_SIZE + 64];
    LircReaderStateText(state, sizeof state);
    char line[LIRC_HOST_SIZE + 96];
    snprintf(line, sizeof line, "Network remote: %s", state);
    SetDlgItemTextA(page, ID_NETWORK_STATE, line);
}

/* Rows that move with the band of the network remote's server: the list
 * grows by it when the band is hidden, the rows under the list move down. */
static const int networkBandRows[] = {ID_SERVER_GROUP, ID_SERVER_LABEL, ID_SERVER_ADDRESS,
                                      ID_SERVER_SET, ID_NETWORK_STATE};
static const int upperRows[] = {ID_KEYBOARD_ENABLE, ID_ASSIGN_KEY, ID_REMOTE_LABEL,
                                ID_REMOTE_COMBO, ID_PORT_LABEL, ID_PORT_COMBO};
static const int keyServerRows[] = {ID_KEY_SERVER_GROUP, ID_KEY_SERVER_ENABLE,
                                    ID_KEY_SERVER_PORT_LABEL, ID_KEY_SERVER_PORT,
                                    ID_KEY_SERVER_NETWORK};

static const ControlEntry *RemoteRowById(int id)
{
    for (const ControlEntry &row : remoteRows)
        if (row.id == id)
            return &row;
    return 0;
}

enum { LAYOUT_BOTTOM_MARGIN = 4 };

static void PlaceRow(HWND page, int id, int dy, int grow)
{
    const ControlEntry *row = RemoteRowById(id);
    if (row)
        SetWindowPos(GetDlgItem(page, id), 0, row->x, row->y + dy, row->width,
                     row->height + grow, SWP_NOZORDER | SWP_NOACTIVATE);
}

/* The key server's group sits at the page's foot; without the network band
 * the list takes its height. */
static void LayoutRemotePage(HWND page)
{
    RECT client;
    GetClientRect(page, &client);
    const ControlEntry *foot = RemoteRowById(ID_KEY_SERVER_GROUP);
    int dy = client.bottom - LAYOUT_BOTTOM_MARGIN - (foot->y + foot->height);
    int network = RemoteType == LIRC_REMOTE_TYPE;
    const ControlEntry *band = RemoteRowById(ID_SERVER_GROUP);
    int band_height = network ? 0 : RemoteRowById(ID_KEY_SERVER_GROUP)->y - band->y;
    for (int id : keyServerRows)
        PlaceRow(page, id, dy, 0);
    for (int id : networkBandRows)
        PlaceRow(page, id, dy, 0);
    for (int id : upperRows)
        PlaceRow(page, id, dy + band_height, 0);
    PlaceRow(page, ID_KEY_LIST, 0, dy + band_height);
}

/* The server address entry, shown while the network remote is the type. */
static void ShowServerEntry(HWND page)
{
    int shown = RemoteType == LIRC_REMOTE_TYPE ? SW_SHOW : SW_HIDE;
    for (int id : networkBandRows)
        ShowWindow(GetDlgItem(page, id), shown);
    LayoutRemotePage(page);
    ShowNetworkState(page);
}

static void ShowKeyServerSettings(HWND page)
{
    CheckDlgButton(page, ID_KEY_SERVER_ENABLE,
                   LircServerEnabled && KeyServerRunning() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, ID_KEY_SERVER_NETWORK, LircServerNetwork ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(page, ID_KEY_SERVER_PORT, (UINT)LircServerPort, FALSE);
}

/* Each change is stored at once and the server started again on it; a
 * server that cannot start has said why and leaves the box unticked. */
static void ChangeKeyServer(HWND page)
{
    StoreKeyServerSettings();
    if (LircServerEnabled && !ApplyKeyServerSettings()) {
        LircServerEnabled = 0;
        StoreKeyServerSettings();
    } else if (!LircServerEnabled) {
        ApplyKeyServerSettings();
    }
    ShowKeyServerSettings(page);
}

/* The port entry is taken on Enter and when it loses the focus; a number outside
 * 1..65535 is refused and the stored port shown again. */
static void TakeKeyServerPort(HWND page)
{
    BOOL valid = FALSE;
    UINT port = GetDlgItemInt(page, ID_KEY_SERVER_PORT, &valid, FALSE);
    if (!valid || port < 1 || port > 65535) {
        SetDlgItemInt(page, ID_KEY_SERVER_PORT, (UINT)LircServerPort, FALSE);
        return;
    }
    if ((int)port == LircServerPort)
        return;
    LircServerPort = (int)port;
    ChangeKeyServer(page);
}

/* A COM port that the status display uses is refused: the port stays as
 * it was. */
static int RefuseDisplayPort(HWND page, int port)
{
    const RemoteEntry *row = RemoteRow(RemoteType);
    int display_com = RemoteHooks.display_com_port ? RemoteHooks.display_com_port() : 0;
    if (!row || !row->baud_rate || port < 1 || port > RemotePortCount(row->ports) || !display_com)
        return 0;
    char name[8];
    snprintf(name, sizeof name, "COM%d", display_com);
    if (strcmp(row->ports[port - 1], name) != 0)
        return 0;
    SendDlgItemMessageA(page, ID_PORT_COMBO, CB_SETCURSEL, (WPARAM)Port, 0);
    ErrorBox("%s is used by the status display.\n"
             "Choose another port for the remote, or another port for the display on the "
             "Display tab first.",
             name);
    return 1;
}

/* "Set", Enter in the box or leaving it: a valid address is stored and,
 * when it changed, the open remote reopens on it; an invalid one is refused
 * (said in a box while the page is shown) and the stored one shown again. */
static void SetServerAddress(HWND page)
{
    char text[LIRC_SERVER_TEXT_SIZE];
    GetDlgItemTextA(page, ID_SERVER_ADDRESS, text, sizeof text);
    char host[LIRC_HOST_SIZE];
    unsigned port;
    if (!LircParseServer(text, host, &port)) {
        /* A page on its way out (the window closing) asks nothing. */
        if (IsWindowVisible(page))
            ErrorBox(LIRC_BAD_ADDRESS_TEXT, text);
        SetDlgItemTextA(page, ID_SERVER_ADDRESS, LircServerText);
        return;
    }
    char address[LIRC_SERVER_TEXT_SIZE];
    snprintf(address, sizeof address, "%s:%u", host, port);
    SetDlgItemTextA(page, ID_SERVER_ADDRESS, address);
    if (strcmp(address, LircServerText) == 0)
        return;
    StoreLircServer(address);
    FillPortList(page);
    if (RemoteType == LIRC_REMOTE_TYPE && Port != 0) {
        CloseRemote(RemoteType);
        OpenRemote(RemoteType, Port);
    }
}

static void OnCreate(HWND page)
{
    AddKeyListColumns(page);
    FollowListWidth(page);
    FillKeyList(page);
    if (KeyboardEnable)
        CheckDlgButton(page, ID_KEYBOARD_ENABLE, BST_CHECKED);
    FillPortList(page);
    for (int type = 0; type < REMOTE_TYPE_COUNT; ++type)
        SendDlgItemMessageA(page, ID_REMOTE_COMBO, CB_ADDSTRING, 0, (LPARAM)RemoteTable[type].name);
    SendDlgItemMessageA(page, ID_REMOTE_COMBO, CB_SETCURSEL, (WPARAM)RemoteType, 0);
    SendDlgItemMessageA(page, ID_SERVER_ADDRESS, EM_LIMITTEXT, LIRC_SERVER_TEXT_SIZE - 1, 0);
    SetDlgItemTextA(page, ID_SERVER_ADDRESS, LircServerText);
    ShowServerEntry(page);
    SendDlgItemMessageA(page, ID_KEY_SERVER_PORT, EM_LIMITTEXT, 5, 0);
    ShowKeyServerSettings(page);
}

/* Assign Key: the selected row's function gets the next key pressed. */
static void StartAssigning(HWND page)
{
    int row = (int)SendMessageA(KeyList(page), LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
    if (row < 0)
        return;
    AssigningFunction = row;
    /* The hook library lets every key through to the new window. */
    SetWindowLongA(mainWindow, SLOT_KEYBOARD, 0);
    EnableWindow(mainWindow, FALSE);
    if (!ShowAssignKeyWindow(row, RefreshShownKeyList)) {
        AssigningFunction = -1;
        SetWindowLongA(mainWindow, SLOT_KEYBOARD, KeyboardEnable);
        EnableWindow(mainWindow, TRUE);
    }
}

static int ComboSelection(HWND page, int id)
{
    return (int)SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0);
}

static void OnCommand(HWND page, int id, int notification)
{
    if (id == ID_ASSIGN_KEY && notification == BN_CLICKED) {
        StartAssigning(page);
    } else if (id == ID_KEYBOARD_ENABLE && notification == BN_CLICKED) {
        KeyboardEnable = IsDlgButtonChecked(page, ID_KEYBOARD_ENABLE) == BST_CHECKED ? 1 : 0;
        SetWindowLongA(mainWindow, SLOT_KEYBOARD, KeyboardEnable);
    } else if (id == ID_PORT_COMBO && notification == CBN_SELCHANGE) {
        int port = ComboSelection(page, ID_PORT_COMBO);
        if (port == CB_ERR || RefuseDisplayPort(page, port))
            return;
        CloseRemote(RemoteType);
        Port = port;
        OpenRemote(RemoteType, Port);
    } else if (id == ID_REMOTE_COMBO && notification == CBN_SELCHANGE) {
        int type = ComboSelection(page, ID_REMOTE_COMBO);
        if (type == CB_ERR)
            return;
        CloseRemote(RemoteType);
        RemoteType = type;
        Port = 0;
        RefreshServedRemote();
        FillPortList(page);
        RefreshKeyList(page);
        ShowServerEntry(page);
    } else if ((id == ID_SERVER_SET && notification == BN_CLICKED) ||
               (id == ID_SERVER_ADDRESS &&
                (notification == EN_KILLFOCUS || notification == EN_ENTER_PRESSED))) {
        SetServerAddress(page);
    } else if (id == ID_KEY_SERVER_ENABLE && notification == BN_CLICKED) {
        LircServerEnabled = IsDlgButtonChecked(page, ID_KEY_SERVER_ENABLE) == BST_CHECKED;
        ChangeKeyServer(page);
    } else if (id == ID_KEY_SERVER_NETWORK && notification == BN_CLICKED) {
        LircServerNetwork = IsDlgButtonChecked(page, ID_KEY_SERVER_NETWORK) == BST_CHECKED;
        ChangeKeyServer(page);
    } else if (id == ID_KEY_SERVER_PORT &&
               (notification == EN_KILLFOCUS || notification == EN_ENTER_PRESSED)) {
        TakeKeyServerPort(page);
    }
}

/* The Remote page window while the tab shows it. */
static HWND shownPage;

void ShowRemotePortSelection(int port)
{
    if (shownPage)
        SendDlgItemMessageA(shownPage, ID_PORT_COMBO, CB_SETCURSEL, (WPARAM)port, 0);
}

void ShowRemoteKeyboardSetting(void)
{
    if (shownPage)
        ShowKeyboardSetting(shownPage);
}

void ShowNetworkRemoteState(void)
{
    if (shownPage)
        ShowNetworkState(shownPage);
}

void RefreshShownKeyList(void)
{
    if (shownPage)
        RefreshKeyList(shownPage);
}

LRESULT CALLBACK RemotePageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        shownPage = window;
        OnCreate(window);
        return 0;
    case WM_DESTROY:
        if (shownPage == window)
            shownPage = 0;
        break;
    case WM_SHOWWINDOW:
        if (!wparam)
            break;
        ShowKeyboardSetting(window);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wparam), HIWORD(wparam));
        return 0;
    case MSG_REFRESH:
        FillKeyList(window);
        return 0;
    case WM_CONTEXTMENU:
    case WM_NOTIFY:
        if (KeyClearMessage(window, GetDlgItem(window, ID_KEY_LIST), RefreshKeyList, message,
                            wparam, lparam))
            return 0;
        break;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
