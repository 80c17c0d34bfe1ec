/* The Display tab: port and geometry of the LCD, the baud rate of a serial
 * module (shown for the COM entries) and whether it shows what is playing;
 * a change restarts it. */
#include <windows.h>

#include "core/app.h"
#include "core/settings.h"
#include "display/display.h"
#include "display/module_commands.h"
#include "display/port_access.h"

static const char *portItems[] = {"Disabled", "LPT1 (0x378)", "LPT2 (0x278)", "LPT3 (0x3BC)",
                                  "COM1", "COM2", "COM3", "COM4", 0};
static const char *baudItems[] = {"9600", "19200", "38400", "57600", "115200", 0};
static const char *widthItems[] = {"16", "20", "24", 0};
static const char *lineItems[] = {"1", "2", "4", 0};

static ControlEntry displayRows[] = {
    {"BUTTON", 0, 10, 10, 280, 90, "Settings", 0x10000007, 0},
    {"COMBOBOX", ID_DISPLAY_PORT, 20, 26, 92, 144, 0, 0x10200003, portItems},
    {"STATIC", 0, 128, 30, 32, 16, "Width", 0x10000000, 0},
    {"COMBOBOX", ID_DISPLAY_WIDTH, 160, 26, 40, 144, 0, 0x10200003, widthItems},
    {"STATIC", 0, 208, 30, 32, 16, "Lines", 0x10000000, 0},
    {"COMBOBOX", ID_DISPLAY_LINES, 240, 26, 40, 144, 0, 0x10200003, lineItems},
    {"BUTTON", 0, 10, 108, 280, 122, "Info", 0x10000007, 0},
    {"STATIC", 0, 20, 126, 260, 98,
     "Character LCDs: an HD44780 on the parallel port, or a serial module "
     "(Matrix Orbital commands) on a COM port.\n"
     "On Windows NT and 2000 the parallel port needs the port driver inpout32.dll.\n"
     "Shown: Creative Encore V3.x/V4.x: title, chapter, time; Creative PlayCenter: "
     "chapter, time; DVD Station: playmode, title, chapter, time; WinAmp: playmode, "
     "chapter, time and what is playing.",
     0x10000000, 0},
    /* Shown while a COM entry is chosen. */
    {"STATIC", ID_DISPLAY_BAUD_LABEL, 20, 56, 64, 16, "Baud rate", 0x00000000, 0},
    {"COMBOBOX", ID_DISPLAY_BAUD, 88, 52, 72, 144, 0, 0x00200003, baudItems},
    {"BUTTON", ID_DISPLAY_NAME, 20, 78, 160, 16, "Show what is playing", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
};

PageTable DisplayPage = {sizeof displayRows / sizeof displayRows[0], DisplayPageProc, displayRows};

static const struct {
    int id;
    int *setting;
} displaySettings[] = {
    {ID_DISPLAY_PORT, &DisplayPort},
    {ID_DISPLAY_WIDTH, &DisplayWidth},
    {ID_DISPLAY_LINES, &DisplayLines},
};

static void ShowBaudRate(HWND page, int display_port)
{
    int show = IsSerialDisplayPort(display_port) ? SW_SHOW : SW_HIDE;
    ShowWindow(GetDlgItem(page, ID_DISPLAY_BAUD_LABEL), show);
    ShowWindow(GetDlgItem(page, ID_DISPLAY_BAUD), show);
}

static void RestartDisplay(void)
{
    DisplayStop();
    DisplayStart();
}

/* A COM port that the remote reads is refused: the port stays as it was. */
static int RefusePort(HWND combo, int selection)
{
    const char *remote = DisplayComPortUser(selection);
    if (!remote)
        return 0;
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)DisplayPort, 0);
    ErrorBox("%s is used by the remote control (%s).\n"
             "Choose another port for the display, or another port for the remote "
             "on the Remote page first.",
             portItems[selection], remote);
    return 1;
}

static LRESULT OnCommand(HWND page, WPARAM wparam, LPARAM lparam)
{
    if (LOWORD(wparam) == ID_DISPLAY_NAME) {
        if (HIWORD(wparam) != BN_CLICKED)
            return 0;
        DisplayName = SendMessageA((HWND)lparam, BM_GETCHECK, 0, 0) == BST_CHECKED;
        RestartDisplay();
        return 0;
    }
    if (LOWORD(wparam) == ID_DISPLAY_BAUD) {
        int row = (int)SendMessageA((HWND)lparam, CB_GETCURSEL, 0, 0);
        if (row < 0 || row >= MODULE_BAUD_RATE_COUNT)
            return 0;
        DisplayBaud = (int)ModuleBaudRates[row];
        RestartDisplay();
        return 0;
    }
    for (const auto &row : displaySettings) {
        if (LOWORD(wparam) != row.id)
            continue;
        int selection = (int)SendMessageA((HWND)lparam, CB_GETCURSEL, 0, 0);
        if (selection == CB_ERR)
            return 0;
        if (row.id == ID_DISPLAY_PORT) {
            if (selection != DisplayPort && RefusePort((HWND)lparam, selection))
                return 0;
            ShowBaudRate(page, selection);
        }
        *row.setting = selection;
        if (row.id == ID_DISPLAY_PORT && HIWORD(wparam) == CBN_SELCHANGE && selection != 0 &&
            !IsSerialDisplayPort(selection) && !DisplayPortAccess())
            ErrorBox("The parallel port cannot be reached: %s is missing.\n"
                     "On Windows NT and 2000 the LCD needs this port driver library "
                     "beside Mirabeam.",
                     PORT_LIBRARY_NAME);
        RestartDisplay();
        return 0;
    }
    return 0;
}

LRESULT CALLBACK DisplayPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        for (const auto &row : displaySettings)
            SendDlgItemMessageA(window, row.id, CB_SETCURSEL, (WPARAM)*row.setting, 0);
        SendDlgItemMessageA(window, ID_DISPLAY_BAUD, CB_SETCURSEL, (WPARAM)ModuleBaudRow(DisplayBaud), 0);
        ShowBaudRate(window, DisplayPort);
        CheckDlgButton(window, ID_DISPLAY_NAME, DisplayName ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    case WM_COMMAND:
        return OnCommand(window, wparam, lparam);
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
