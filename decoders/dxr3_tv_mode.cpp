/*
 * Reads or sets the TV mode in one of two ways. Dxr3TvMode first works the running player's dialog
 * with window messages; when that gives 0 it turns to the registry, where a write is made only
 * after StopPlayerForChange. Modes are option + 1 throughout, which leaves 0 free to mean "read"
 * as an argument and "failed" as a result.
 */
#include <windows.h>
#include <commctrl.h>

#include "decoders/dxr3_tv_mode.h"
#include "decoders/frame_rate_rules.h"
#include "players/catalogue.h"
#include "players/player_control.h"

/* Longest wait for the player's dialog to handle one step. */
enum { DIALOG_STEP_TIMEOUT_MS = 5000 };

static HWND FindOwnedBy(const char *window_class, const char *title, DWORD process)
{
    // Each search resumes after the window found last, so a window of the same title in another
    // process does not hide the wanted one.
    for (HWND window = FindWindowExA(0, 0, window_class, title); window;
         window = FindWindowExA(0, window, window_class, title)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (!process || owner == process)
            return window;
    }
    return 0;
}

HWND FindWindowRetry(const char *window_class, const char *title, int tries, DWORD process)
{
    HWND window = FindOwnedBy(window_class, title, process);
    // The first look costs no wait; 50 tries then add at least a second before giving up.
    while (!window && tries > 0) {
        Sleep(20);
        --tries;
        window = FindOwnedBy(window_class, title, process);
    }
    return window;
}

/* A message sent to the other process, with its answer; 0 when it was not
 * handled in time. */
static int SendStep(HWND window, UINT message, WPARAM w, LPARAM l, DWORD_PTR *answer)
{
    DWORD_PTR ignored;
    // The result tells only that the message was handled in time. What the window replied is in
    // answer, which may be null when the caller does not need it.
    return SendMessageTimeoutA(window, message, w, l, SMTO_ABORTIFHUNG, DIALOG_STEP_TIMEOUT_MS,
                               answer ? answer : &ignored) != 0;
}

/* Reads or sets the mode in the open dialog; 0 when it cannot. The dialog
 * is closed with OK in every case. */
static int WorkDialog(HWND dialog, int mode)
{
    int result = 0;
    HWND tabs = FindChildById(dialog, DXR3_DIALOG_TABS);
    /* The tab control selects its video tab and notifies its own dialog,
     * inside the player's process. */
    if (tabs)
        SendStep(tabs, TCM_SETCURFOCUS, DXR3_VIDEO_TAB, 0, 0);
    HWND page = FindWindowExA(dialog, 0, 0, DXR3_VIDEO_PAGE_TITLE);
    HWND combo = page ? FindChildById(page, DXR3_MODE_COMBO) : 0;
    if (tabs && page && combo) {
        if (mode == DXR3_READ_MODE) {
            // CB_ERR is -1, so a combo without a selection fails the range check and the result
            // stays 0. Item 2 gives mode 3.
            DWORD_PTR selection = (DWORD_PTR)CB_ERR;
            if (SendStep(combo, CB_GETCURSEL, 0, 0, &selection) && (int)selection >= 0 &&
                (int)selection < DXR3_MODE_COUNT)
                result = (int)selection + 1;
        } else {
            // CB_SETCURSEL does not raise CBN_SELCHANGE, so the page is told separately, as if the
            // user had picked the item.
            result = SendStep(combo, CB_SETCURSEL, mode - 1, 0, 0) &&
                     SendStep(page, WM_COMMAND, MAKEWPARAM(DXR3_MODE_COMBO, CBN_SELCHANGE),
                              (LPARAM)combo, 0);
        }
    }
    SendStep(dialog, WM_COMMAND, IDOK, 0, 0);
    return result;
}

static int ThroughPlayerDialog(int mode)
{
    HWND player = FindPlayerWindow();
    if (!player)
        return 0;
    UINT command = 0;
    // For any other player no command is posted, and the dialog is found only if it is already
    // open.
    if (SelectedPlayer == PLAYER_ENCORE_V3)
        command = ENCORE_V3_CONFIGURATION_COMMAND;
    else if (SelectedPlayer == PLAYER_PLAY_CENTER)
        command = PLAY_CENTER_CONFIGURATION_COMMAND;
    // Posted rather than sent: a send would return only after the player had handled the command,
    // and a modal dialog would hold that up until it closed.
    if (command)
        PostMessageA(player, WM_COMMAND, command, 0);
    Sleep(0);
    /* Only the player's own dialog is worked and closed with OK. */
    DWORD process = 0;
    GetWindowThreadProcessId(player, &process);
    HWND dialog = FindWindowRetry(0, DXR3_DIALOG_TITLE, DXR3_DIALOG_TRIES, process);
    return dialog ? WorkDialog(dialog, mode) : 0;
}

static int ThroughRegistry(int mode)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, DXR3_PLAYER_KEY, 0, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        return 0;
    int result = 0;
    if (mode == DXR3_READ_MODE) {
        DWORD value = 0, size = sizeof value;
        if (RegQueryValueExA(key, DXR3_TV_FORMAT_VALUE, 0, 0, (BYTE *)&value, &size) ==
                ERROR_SUCCESS &&
            size == sizeof value) {
            // The exchange undoes itself, so the same call serves reading and writing: a stored 3
            // is mode 2. Values above 4 leave the result at 0.
            value = ExchangeTvFormat(value);
            if (value <= DXR3_MODE_COUNT)
                result = (int)value;
        }
    } else {
        // On 2 nothing is written. On 1 the player is started again below, even if the write
        // failed, so that it is not left stopped.
        int stopped = StopPlayerForChange("frame rate");
        if (stopped != 2) {
            DWORD value = ExchangeTvFormat((unsigned long)mode);
            result = RegSetValueExA(key, DXR3_TV_FORMAT_VALUE, 0, REG_DWORD, (const BYTE *)&value,
                                    sizeof value) == ERROR_SUCCESS;
            if (stopped == 1)
                StartPlayer();
        }
    }
    RegCloseKey(key);
    return result;
}

int Dxr3TvMode(int mode)
{
    if (mode < DXR3_READ_MODE || mode > DXR3_MODE_COUNT)
        return 0;
    int result = ThroughPlayerDialog(mode);
    // A set that failed in the dialog is also tried again through the registry.
    if (result)
        return result;
    return ThroughRegistry(mode);
}

int SetDxr3FrameRate(int option)
{
    // Checked before adding 1: option -1 would become mode 0, a read, and its answer would pass
    // for a successful change.
    if (option < 0 || option >= DXR3_MODE_COUNT)
        return 0;
    return Dxr3TvMode(option + 1) != 0;
}
