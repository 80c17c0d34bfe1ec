/* The Program tab: start-up options and the system's Run entry. */
#include <windows.h>
#include <string.h>

#include "core/path_rules.h"
#include "core/settings.h"
#include "ui/page.h"
#include "ui/settings_pages.h"

// StartupDelay keeps the position in this list, not the seconds: choosing "15" stores 3. Inserting
// or reordering entries changes what a stored index means. The final 0 ends the loop in
// CreatePageChildren.
static const char *delayItems[] = {"0", "5", "10", "15", "20", "30", "60", 0};

static ControlEntry programRows[] = {
    {"BUTTON", 0, 10, 10, 280, 144, "Startup", WS_VISIBLE | BS_GROUPBOX, 0},
    {"BUTTON", ID_SPLASH_SCREEN, 20, 28, 140, 16, "&Splash Screen", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"BUTTON", ID_START_MINIMIZED, 20, 48, 140, 16, "Start &minimized", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"BUTTON", ID_DETECT_DECODER, 20, 68, 140, 16, "Auto detect d&ecoder", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"BUTTON", ID_DETECT_PLAYER, 20, 88, 140, 16, "Auto detect pla&yer", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"BUTTON", ID_RUN_AT_STARTUP, 20, 108, 140, 16, "&Run at Windows startup", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"COMBOBOX", ID_STARTUP_DELAY, 164, 106, 40, 140, 0, WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, delayItems},
    {"STATIC", ID_DELAY_LABEL, 210, 110, 76, 16, "seconds delay", WS_VISIBLE, 0},
    {"BUTTON", ID_STARTUP_PLAYER, 20, 128, 140, 16, "Start player at s&tartup", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"BUTTON", 0, 10, 170, 280, 64, "Settings", WS_VISIBLE | BS_GROUPBOX, 0},
    {"BUTTON", ID_RESTART_PLAYER, 20, 188, 260, 16, "Restart player &confirmation", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
};

PageTable ProgramPage = {sizeof programRows / sizeof programRows[0], ProgramPageProc, programRows};

/* Check boxes that mirror one setting each. */
static const struct {
    int id;
    // Shown by OnCreate and written as 0 or 1 by OnCommand. ID_RUN_AT_STARTUP has no row because
    // its state is the presence of the registry value.
    int *setting;
} checkSettings[] = {
    {ID_SPLASH_SCREEN, &SplashScreen},
    {ID_START_MINIMIZED, &StartMinimized},
    {ID_DETECT_DECODER, &DetectDecoder},
    {ID_DETECT_PLAYER, &DetectPlayer},
    {ID_STARTUP_PLAYER, &StartupPlayer},
    {ID_RESTART_PLAYER, &RestartPlayer},
};
enum { CHECK_SETTING_COUNT = sizeof checkSettings / sizeof checkSettings[0] };

static void ShowDelayControls(HWND page, int show)
{
    ShowWindow(GetDlgItem(page, ID_STARTUP_DELAY), show ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(page, ID_DELAY_LABEL), show ? SW_SHOW : SW_HIDE);
}

/* The executable's long path and its short (8.3) form; the short one is
 * the long one where the system gives none. */
static int ProgramPaths(char *full, char *short_path, DWORD size)
{
    DWORD len = GetModuleFileNameA(0, full, size);
    if (len == 0 || len >= size)
        return 0;
    len = GetShortPathNameA(full, short_path, size);
    if (len == 0 || len >= size)
        return 0;
    return 1;
}

/* The Run value: the executable's short path in double quotes (a system
 * without short names gives the long path, which may hold spaces) and
 * " startup". Refused (0) when the text would not fit the registry value
 * buffer, since such a value could never be read back. */
static int BuildRunCommand(char *out, size_t size)
{
    char full[PATH_BUFFER_SIZE], short_path[PATH_BUFFER_SIZE];
    if (!ProgramPaths(full, short_path, sizeof full))
        return 0;
    return BuildRunValue(short_path, RUN_ARGUMENT + 1, out, size);
}

/* A Run value of this program in the older unquoted form is written again
 * quoted, so that a path with spaces starts the program at logon. */
static void RepairRunValue(const char *value)
{
    char program[PATH_BUFFER_SIZE], full[PATH_BUFFER_SIZE], short_path[PATH_BUFFER_SIZE];
    if (value[0] == '"' || !RunValueProgram(value, RUN_ARGUMENT + 1, program, sizeof program) ||
        !ProgramPaths(full, short_path, sizeof full))
        return;
    if (lstrcmpiA(program, full) != 0 && lstrcmpiA(program, short_path) != 0)
        return;
    char command[PATH_BUFFER_SIZE];
    if (BuildRunCommand(command, sizeof command))
        SetMachineValue(RUN_KEY_PATH, RUN_VALUE_NAME, command);
}

static void OnRunAtStartup(HWND page, HWND box)
{
    // An auto check box has already toggled itself when its click arrives, so this reads the new
    // state.
    if (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        char command[PATH_BUFFER_SIZE];
        if (BuildRunCommand(command, sizeof command))
            SetMachineValue(RUN_KEY_PATH, RUN_VALUE_NAME, command);
        ShowDelayControls(page, 1);
    } else {
        DeleteMachineValue(RUN_KEY_PATH, RUN_VALUE_NAME);
        ShowDelayControls(page, 0);
    }
}

static void OnCreate(HWND page)
{
    for (int i = 0; i < CHECK_SETTING_COUNT; ++i)
        CheckDlgButton(page, checkSettings[i].id,
                       *checkSettings[i].setting ? BST_CHECKED : BST_UNCHECKED);
    const char *run = GetMachineValue(RUN_KEY_PATH, RUN_VALUE_NAME);
    if (run) {
        CheckDlgButton(page, ID_RUN_AT_STARTUP, BST_CHECKED);
        char value[PATH_BUFFER_SIZE];
        lstrcpynA(value, run, sizeof value);
        RepairRunValue(value);
    } else
        ShowDelayControls(page, 0);
    SendDlgItemMessageA(page, ID_STARTUP_DELAY, CB_SETCURSEL, (WPARAM)StartupDelay, 0);
}

// The notification code is not passed in, so even a combo box merely dropping down stores its
// present selection again.
static void OnCommand(HWND page, int id)
{
    HWND control = GetDlgItem(page, id);
    if (!control)
        return;
    for (int i = 0; i < CHECK_SETTING_COUNT; ++i)
        if (checkSettings[i].id == id) {
            *checkSettings[i].setting =
                SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
            return;
        }
    if (id == ID_RUN_AT_STARTUP) {
        OnRunAtStartup(page, control);
    } else if (id == ID_STARTUP_DELAY) {
        LRESULT row = SendMessageA(control, CB_GETCURSEL, 0, 0);
        if (row != CB_ERR)  /* an empty box keeps the stored delay */
            StartupDelay = (int)row;
    }
}

LRESULT CALLBACK ProgramPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wparam));
        return 0;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
