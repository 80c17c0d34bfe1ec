/* The Configuration dialog of the Creative players (Encore V3.x/V4.x opens
 * it on WM_COMMAND 1229, PlayCenter on 1044), as Mirabeam finds it: a
 * top-level window titled "Configuration" with a tab control 12320 (tab 0
 * "General", tab 1 "Video", no TCS_BUTTONS). Like a property sheet it builds
 * a page only when its tab is first selected: the child window titled
 * "Video" with the combo box 3120 (" Multi System", " NTSC 60Hz",
 * " PAL 50Hz", " PAL 60Hz") appears on the tab control's TCN_SELCHANGE for
 * tab 1, which reaches the dialog only from the tab control itself.
 *
 * The player's TV mode is loaded from HKCU\Software\Creative Tech\PC-DVD\
 * DVDScr "TVFormat" (mode + 1, 2 and 3 exchanged) when the program starts.
 * The page takes a new mode on CBN_SELCHANGE from its combo box. OK (IDOK)
 * logs "config:ok" WM_COMMAND IDOK <mode>, stores a changed mode in
 * "TVFormat" and closes the dialog; IDCANCEL closes it without either.
 *
 * Log tags: "config" (the dialog: WM_NOTIFY with idFrom and code as wParam
 * and lParam, WM_COMMAND), "video" (the page: WM_COMMAND). */
#include <windows.h>
#include <commctrl.h>

#include "support/msglog.h"
#include "support/player_standin/configuration_dialog.h"

namespace {

enum { TABS_ID = 12320, MODE_COMBO_ID = 3120, MODE_COUNT = 4 };
const char kPlayerKey[] = "Software\\Creative Tech\\PC-DVD\\DVDScr";
const char *const kModes[MODE_COUNT] = {" Multi System", " NTSC 60Hz", " PAL 50Hz", " PAL 60Hz"};

const char *logPath = "";
int playerMode;   /* the mode the player uses         */
int chosenMode;   /* the mode the open dialog holds   */
HWND dialog;
HWND videoPage;

DWORD Exchanged(DWORD v)
{
    return v == 2 || v == 3 ? v ^ 1 : v;
}

LRESULT CALLBACK VideoPageProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_COMMAND) {
        AppendMessageLog(logPath, "video", message, (unsigned long)w, (unsigned long)l);
        if (LOWORD(w) == MODE_COMBO_ID && HIWORD(w) == CBN_SELCHANGE) {
            int selection = (int)SendMessageA((HWND)l, CB_GETCURSEL, 0, 0);
            if (selection >= 0 && selection < MODE_COUNT)
                chosenMode = selection;
        }
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

void CreateVideoPage(HWND window)
{
    HINSTANCE instance = (HINSTANCE)GetWindowLongA(window, GWL_HINSTANCE);
    videoPage = CreateWindowA("StandInConfigurationPage", "Video", WS_CHILD | WS_VISIBLE, 10, 40,
                              280, 120, window, 0, instance, 0);
    HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10,
                               160, 120, videoPage, (HMENU)MODE_COMBO_ID, instance, 0);
    for (const char *mode : kModes)
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)mode);
    SendMessageA(combo, CB_SETCURSEL, chosenMode, 0);
}

void StoreMode(int mode)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kPlayerKey, 0, 0, 0, KEY_ALL_ACCESS, 0, &key, 0) !=
        ERROR_SUCCESS)
        return;
    DWORD value = Exchanged((DWORD)mode + 1);
    RegSetValueExA(key, "TVFormat", 0, REG_DWORD, (const BYTE *)&value, sizeof value);
    RegCloseKey(key);
}

LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_NOTIFY: {
        const NMHDR *header = (const NMHDR *)l;
        AppendMessageLog(logPath, "config", message, (unsigned long)header->idFrom,
                         (unsigned long)header->code);
        if (header->idFrom == TABS_ID && header->code == TCN_SELCHANGE) {
            int tab = (int)SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0);
            if (tab == 1 && !videoPage)
                CreateVideoPage(window);
            if (videoPage)
                ShowWindow(videoPage, tab == 1 ? SW_SHOW : SW_HIDE);
        }
        return 0;
    }
    case WM_COMMAND:
        AppendMessageLog(logPath, "config", message, (unsigned long)w, (unsigned long)l);
        if (LOWORD(w) == IDOK) {
            AppendMessageLog(logPath, "config:ok", WM_COMMAND, IDOK, (unsigned long)chosenMode);
            if (chosenMode != playerMode) {
                playerMode = chosenMode;
                StoreMode(playerMode);
            }
            DestroyWindow(window);
        } else if (LOWORD(w) == IDCANCEL) {
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        dialog = 0;
        videoPage = 0;
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

bool RegisterDialogClasses(HINSTANCE instance)
{
    WNDCLASSA existing;
    if (GetClassInfoA(instance, "StandInConfiguration", &existing))
        return true;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpfnWndProc = DialogProc;
    wc.lpszClassName = "StandInConfiguration";
    if (!RegisterClassA(&wc))
        return false;
    wc.lpfnWndProc = VideoPageProc;
    wc.lpszClassName = "StandInConfigurationPage";
    return RegisterClassA(&wc) != 0;
}

}  // namespace

unsigned ConfigurationCommand(const char *persona_file)
{
    if (lstrcmpiA(persona_file, "CTDVDPLY.EXE") == 0)
        return 1229;
    if (lstrcmpiA(persona_file, "CTPLAY.EXE") == 0)
        return 1044;
    return 0;
}

void LoadPlayerTvMode(void)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kPlayerKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    DWORD value = 0, size = sizeof value;
    if (RegQueryValueExA(key, "TVFormat", 0, 0, (BYTE *)&value, &size) == ERROR_SUCCESS) {
        value = Exchanged(value);
        if (value >= 1 && value <= MODE_COUNT)
            playerMode = (int)value - 1;
    }
    RegCloseKey(key);
}

void OpenConfigurationDialog(HINSTANCE instance, HWND owner, const char *log_path)
{
    logPath = log_path;
    if (dialog || !RegisterDialogClasses(instance))
        return;
    chosenMode = playerMode;
    /* Hidden like the player window: FindWindowA finds it all the same.
     * Named only once its tabs are there, as a dialog made from a template
     * comes with its controls: a program that finds it by its name on a
     * busy machine would otherwise find it still empty. */
    dialog = CreateWindowA("StandInConfiguration", "", WS_POPUP | WS_CAPTION, 0, 0, 320, 220, owner,
                           0, instance, 0);
    HWND tabs = CreateWindowA(WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 5, 5, 300, 180, dialog,
                              (HMENU)TABS_ID, instance, 0);
    TCITEMA item;
    ZeroMemory(&item, sizeof item);
    item.mask = TCIF_TEXT;
    item.pszText = (char *)"General";
    SendMessageA(tabs, TCM_INSERTITEMA, 0, (LPARAM)&item);
    item.pszText = (char *)"Video";
    SendMessageA(tabs, TCM_INSERTITEMA, 1, (LPARAM)&item);
    SetWindowTextA(dialog, "Configuration");
}
