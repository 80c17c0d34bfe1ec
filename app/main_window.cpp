#include <windows.h>

#include "app/main_window.h"
#include "app/network_keys.h"
#include "app/selection.h"
#include "app/shutdown.h"
#include "core/app.h"
#include "core/contract.h"
#include "core/settings.h"
#include "core/tray.h"
#include "decoders/video_pages.h"
#include "display/display.h"
#include "keys/key_map.h"
#include "keys/remote_page.h"
#include "keyserver/key_server.h"
#include "keyserver/key_serving.h"
#include "remote/lirc_codes.h"
#include "remote/lirc_lines.h"
#include "remote/lirc_reader.h"
#include "remote/lirc_state.h"
#include "remote/remote.h"
#include "ui/settings_pages.h"
#include "webremote/phone_page.h"
#include "webremote/web_remote.h"

int hiddenInTray;
int videoRefreshCountdown;
int fastMediaCountdown;
static HWND focusBeforeDeactivation;

static ControlEntry mainRows[] = {
    /* Each label before its box: Alt with its letter reaches the box. */
    {"STATIC", 0, 10, 12, 58, 16, "&Decoder:", WS_VISIBLE, 0},
    {"COMBOBOX", ID_DECODER_COMBO, 70, 8, 229, 160, 0, WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
    {"STATIC", 0, 10, 36, 58, 16, "P&layer:", WS_VISIBLE, 0},
    {"COMBOBOX", ID_PLAYER_COMBO, 70, 32, 229, 160, 0, WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
    {"TABSHEET", ID_TABSHEET, 0, 60, 310, MAIN_HEIGHT - 80, 0, WS_VISIBLE, TabList},
};

PageTable MainPage = {sizeof mainRows / sizeof mainRows[0], MainPageProc, mainRows};

/* Pages are filled in as they are built; a null page shows an empty tab. */
TabEntry TabList[] = {
    {"Program", &ProgramPage},
    {"Remote", &RemotePage},
    {"Display", &DisplayPage},
    {"Video", 0},
    {"About", &AboutPage},
    {"Phone", &PhonePage},
    {0, 0},
};

static void Restore(HWND window)
{
    ShowWindow(window, SW_RESTORE);
}

/* Starts timer id with 500 ms unless it runs, and sets its countdown to 2. */
static void Debounce(HWND window, UINT id, int *countdown)
{
    // A running timer keeps its phase and only the count is set back, so the action comes 500 to
    // 1000 ms after the last event. Events at 0 and 600 ms: the tick at 500 leaves 1, the second
    // event sets 2 again, and the ticks at 1000 and 1500 bring it to zero.
    if (*countdown == 0)
        SetTimer(window, id, 500, 0);
    *countdown = 2;
}

static void ToggleKeyboard(HWND window)
{
    // Flips between 0 and 1, so the setting must hold no other value. The window slot is a copy of
    // it and has to be written on each change.
    KeyboardEnable ^= 1;
    SetWindowLongA(window, SLOT_KEYBOARD, KeyboardEnable);
    ShowRemoteKeyboardSetting();
}

// Builds the menu anew on each call, so the check mark follows KeyboardEnable. The chosen item
// comes back as WM_COMMAND and is handled in OnCommand.
static void ShowTrayMenu(HWND window)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuA(menu, MF_STRING | (KeyboardEnable ? MF_CHECKED : MF_UNCHECKED),
                CMD_ENABLE_KEYBOARD, "Enable keyboard");
    AppendMenuA(menu, MF_SEPARATOR, 0, 0);
    AppendMenuA(menu, MF_STRING, CMD_PROPERTIES, "Properties");
    AppendMenuA(menu, MF_SEPARATOR, 0, 0);
    AppendMenuA(menu, MF_STRING, CMD_EXIT, "Exit");
    POINT at;
    GetCursorPos(&at);
    // Without the foreground window being ours, a click outside the menu would not close it.
    SetForegroundWindow(window);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window, 0);
    // Forces one more task switch to this window after the menu closes; otherwise the next menu
    // may vanish as soon as it is shown.
    PostMessageA(window, WM_USER, 0, 0);
    DestroyMenu(menu);
}

static void OnTimer(HWND window, UINT id)
{
    int *countdown = id == TIMER_VIDEO_REFRESH ? &videoRefreshCountdown
                   : id == TIMER_FAST_MEDIA    ? &fastMediaCountdown
                                               : 0;
    // KillTimer leaves a WM_TIMER that is already queued, so a late tick can arrive with the count
    // at zero and must be ignored.
    if (!countdown || *countdown <= 0)
        return;
    if (--*countdown != 0)
        return;
    KillTimer(window, id);
    if (id == TIMER_VIDEO_REFRESH)
        RefreshVideo();
    if (id == TIMER_FAST_MEDIA) {
        HWND fast_media = (HWND)(LONG_PTR)GetWindowLongA(window, SLOT_FAST_MEDIA);
        if (fast_media) {
            DWORD_PTR ignored;
            // The wait is limited to one second and given up if the receiver hangs, because a
            // plain SendMessage would freeze this window along with it.
            SendMessageTimeoutA(fast_media, FAST_MEDIA_KEY_MESSAGE, 0xFFFFFFFF, 0,
                                SMTO_ABORTIFHUNG, 1000, &ignored);
        }
    }
}

static LRESULT OnCommand(HWND window, WPARAM wparam)
{
    int id = LOWORD(wparam);
    int code = HIWORD(wparam);
    // Only a choice by the user gets here: CB_SETCURSEL sends no CBN_SELCHANGE, so the selections
    // made by SelectDecoder and ShowPlayerSelection do not loop back.
    if ((id == ID_DECODER_COMBO || id == ID_PLAYER_COMBO) && code == CBN_SELCHANGE) {
        int row = (int)SendDlgItemMessageA(window, id, CB_GETCURSEL, 0, 0);
        if (row == CB_ERR)
            return 0;
        if (id == ID_DECODER_COMBO)
            DecoderPicked(row);
        else
            PlayerPicked(row);
        return 0;
    }
    switch (id) {
    case CMD_PROPERTIES:
        Restore(window);
        hiddenInTray = 0;
        break;
    case CMD_ENABLE_KEYBOARD:
        ToggleKeyboard(window);
        break;
    case CMD_EXIT:
        QuitProgram();
        break;
    }
    return 0;
}

/* The tray tip names the network remote's state while it is the type. */
static void ShowRemoteStateInTray(HWND window)
{
    char state[LIRC_HOST_SIZE + 64];
    LircReaderStateText(state, sizeof state);
    char tip[64];
    LircTipText(RemoteType == LIRC_REMOTE_TYPE, state, tip, sizeof tip);
    SetTrayTip(window, TRAY_ICON_ID, tip);
}

/* The remote's device does not live through a sleep: it is closed before
 * and opened again after, without asking anything. */
static void OnPowerEvent(WPARAM event)
{
    switch (event) {
    case PBT_APMSUSPEND:
        SuspendRemote(RemoteType);
        EndKeyServer();
        EndWebRemote();
        break;
    case PBT_APMRESUMESUSPEND:
    case PBT_APMRESUMECRITICAL:
    case PBT_APMRESUMEAUTOMATIC:
        ResumeRemote(RemoteType, Port);
        if (!KeyServerRunning() && LircServerEnabled)
            ApplyKeyServerSettings();
        if (!WebRemoteRunning() && WebRemoteEnabled)
            ApplyWebRemoteSettings();
        break;
    }
}

LRESULT CALLBACK MainPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        FillDecoderCombo(window);
        break;
    case WM_DESTROY:
        QuitProgram();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_ACTIVE && HIWORD(wparam) != 0) {
            Restore(window);
            return 0;
        }
        /* As a dialog box does: the control that had the focus gets it back. */
        if (LOWORD(wparam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window, focus))
                focusBeforeDeactivation = focus;
        } else if (focusBeforeDeactivation && IsChild(window, focusBeforeDeactivation) &&
                   IsWindowVisible(focusBeforeDeactivation)) {
            SetFocus(focusBeforeDeactivation);
            return 0;
        }
        break;
    case WM_ENABLE:
        return 0;
    case WM_ENDSESSION:
        if (wparam)
            QuitProgram();
        return 0;
    case WM_COMMAND:
        return OnCommand(window, wparam);
    case WM_POWERBROADCAST:
        OnPowerEvent(wparam);
        return TRUE;
    case WM_SYSCOMMAND:
        if (LOWORD(wparam) == SC_MINIMIZE) {
            ShowWindow(window, SW_HIDE);
            hiddenInTray = 1;
            return 0;
        }
        if (LOWORD(wparam) == SC_RESTORE) {
            Restore(window);
            hiddenInTray = 0;
            return 0;
        }
        break;
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
        EnableMenuItem((HMENU)wparam, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
        EnableMenuItem((HMENU)wparam, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
        return 0;
    case WM_TIMER:
        OnTimer(window, (UINT)wparam);
        return 0;
    case MSG_TRAY_NOTIFY:
        if (lparam == WM_LBUTTONDOWN)
            Restore(window);
        else if (lparam == WM_RBUTTONDOWN && hiddenInTray)
            ShowTrayMenu(window);
        return 0;
    case MSG_KEYBOARD_KEY:
        if (KeyboardEnable) {
            /* A key-down with the previous-state bit set is a repeat. */
            KeyEvent key = {KEY_SOURCE_KEYBOARD, (int)((lparam >> 16) & 0x1FF),
                            (int)((lparam >> 30) & 1), (unsigned)GetMessageTime(),
                            KEY_EVENT_COUNTED};
            HandleKeyEvent(&key);
        }
        return 0;
    case MSG_PLAYER_STATE:
        if (AutoRefresh)
            Debounce(window, TIMER_VIDEO_REFRESH, &videoRefreshCountdown);
        return 0;
    case MSG_REMOTE_KEY: {
        /* Keys of the remote type before a change are not the new one's. */
        int sender = (int)(lparam & REMOTE_KEY_TYPE_MASK);
        if (sender != 0 && sender != RemoteType + 1)
            return 0;
        KeyEvent key = {RemoteType + 1, (int)wparam, 0, (unsigned)GetMessageTime(),
                        (lparam & REMOTE_KEY_RELEASE) ? KEY_EVENT_RELEASE : 0};
        HandleKeyEvent(&key);
        if (RemoteType == REMOTE_FAST_MEDIA && !(lparam & REMOTE_KEY_RELEASE))
            Debounce(window, TIMER_FAST_MEDIA, &fastMediaCountdown);
        return 0;
    }
    case MSG_REMOTE_STATE:
        ShowRemoteStateInTray(window);
        ShowNetworkRemoteState();
        return 0;
    case MSG_NETWORK_KEY:
        TakeNetworkKeys();
        return 0;
    case MSG_PLAYER_STATUS:
        if (DisplayPort)
            ShowStatusItem((int)wparam, (unsigned long)lparam);
        return 0;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
