/* The Display tab: port and geometry of the LCD, the baud rate of a serial
 * module (shown for the COM entries) and whether it shows what is playing;
 * a change restarts it. Below them, where the on-screen display stands and
 * how long it stays. */
#include <windows.h>

#include "core/app.h"
#include "core/settings.h"
#include "display/display.h"
#include "display/module_commands.h"
#include "display/port_access.h"
#include "osd/osd_text.h"

// The position in the list is the DisplayPort value: 0 disabled, 1 to 3 LPT, 4 to 7 COM.
// RefusePort also takes the port's name from here by that number.
static const char *portItems[] = {"Disabled", "LPT1 (0x378)", "LPT2 (0x278)", "LPT3 (0x3BC)",
                                  "COM1", "COM2", "COM3", "COM4", 0};
// Must keep the order of ModuleBaudRates, because OnCommand looks the rate up by the chosen row.
static const char *baudItems[] = {"9600", "19200", "38400", "57600", "115200", 0};
// DisplayWidth and DisplayLines hold positions in these two lists, not columns or lines: 20
// columns is stored as 1.
static const char *widthItems[] = {"16", "20", "24", 0};
static const char *lineItems[] = {"1", "2", "4", 0};

/* The on-screen display's choices: rows of OsdPosition, and the times of
 * OsdSecondsRow. */
static const char *osdPositionItems[] = {"Off", "Bottom", "Top", "Centre", 0};
static const char *osdSecondsItems[] = {"1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5", "5", "5.5",
                                        "6", "6.5", "7", "7.5", "8", "8.5", "9", "9.5", "10", 0};
static_assert(sizeof osdSecondsItems / sizeof osdSecondsItems[0] == OSD_SECONDS_ROWS + 1,
              "one item per time");

static ControlEntry displayRows[] = {
    {"BUTTON", 0, 10, 10, 280, 90, "Settings", 0x10000007, 0},
    {"STATIC", 0, 20, 30, 26, 14, "&Port:", 0x10000000, 0},
    {"COMBOBOX", ID_DISPLAY_PORT, 46, 26, 84, 144, 0, 0x10200003, portItems},
    {"STATIC", 0, 138, 30, 34, 14, "&Width:", 0x10000000, 0},
    {"COMBOBOX", ID_DISPLAY_WIDTH, 172, 26, 38, 144, 0, 0x10200003, widthItems},
    {"STATIC", 0, 218, 30, 30, 14, "L&ines:", 0x10000000, 0},
    {"COMBOBOX", ID_DISPLAY_LINES, 248, 26, 36, 144, 0, 0x10200003, lineItems},
    {"BUTTON", 0, 10, 104, 280, 136, "Info", 0x10000007, 0},
    {"STATIC", 0, 20, 118, 260, 118,
     "Character LCDs: an HD44780 on the parallel port, or a serial module "
     "(Matrix Orbital commands) on a COM port.\n"
     "On Windows NT and 2000 the parallel port needs the port driver inpout32.dll.\n"
     "Shown: Creative Encore V3.x/V4.x: title, chapter, time; Creative PlayCenter: "
     "chapter, time; DVD Station: playmode, title, chapter, time; WinAmp: playmode, "
     "chapter, time and what is playing.",
     0x10000000, 0},
    /* Shown while a COM entry is chosen. */
    {"STATIC", ID_DISPLAY_BAUD_LABEL, 20, 56, 64, 16, "&Baud rate", 0x00000000, 0},
    {"COMBOBOX", ID_DISPLAY_BAUD, 88, 52, 72, 144, 0, 0x00200003, baudItems},
    {"BUTTON", ID_DISPLAY_NAME, 20, 78, 160, 16, "&Show what is playing", WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    /* The on-screen display. */
    {"BUTTON", 0, 10, 242, 280, 38, "&On-screen display", 0x10000007, 0},
    {"COMBOBOX", ID_DISPLAY_OSD_POSITION, 20, 255, 80, 144, 0, 0x10200003, osdPositionItems},
    {"STATIC", 0, 112, 259, 52, 16, "S&tays for", 0x10000000, 0},
    {"COMBOBOX", ID_DISPLAY_OSD_SECONDS, 166, 255, 52, 144, 0, 0x10200003, osdSecondsItems},
    {"STATIC", 0, 224, 259, 56, 16, "seconds", 0x10000000, 0},
};

PageTable DisplayPage = {sizeof displayRows / sizeof displayRows[0], DisplayPageProc, displayRows};

// Ties each combo box to the setting that holds its selected row. The baud rate is left out
// because DisplayBaud holds the rate itself and needs a conversion both ways.
static const struct {
    int id;
    int *setting;
} displaySettings[] = {
    {ID_DISPLAY_PORT, &DisplayPort},
    {ID_DISPLAY_WIDTH, &DisplayWidth},
    {ID_DISPLAY_LINES, &DisplayLines},
};

// Takes the port as an argument because OnCommand calls it before the new selection is stored in
// DisplayPort.
static void ShowBaudRate(HWND page, int display_port)
{
    int show = IsSerialDisplayPort(display_port) ? SW_SHOW : SW_HIDE;
    ShowWindow(GetDlgItem(page, ID_DISPLAY_BAUD_LABEL), show);
    ShowWindow(GetDlgItem(page, ID_DISPLAY_BAUD), show);
}

static void RestartDisplay(void)
{
    // DisplayStop goes by the port that was started, so it switches off the old display although
    // the settings have already changed. It must come first, since DisplayStart does nothing while
    // a display runs.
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
             "on the Remote tab first.",
             portItems[selection], remote);
    return 1;
}

/* The on-screen display's two lists: the choice is stored, nothing restarts. */
static void ShowOsdSettings(HWND page)
{
    SendDlgItemMessageA(page, ID_DISPLAY_OSD_POSITION, CB_SETCURSEL,
                        (WPARAM)OsdPositionOf(OsdPosition), 0);
    SendDlgItemMessageA(page, ID_DISPLAY_OSD_SECONDS, CB_SETCURSEL,
                        (WPARAM)OsdSecondsRow(OsdSeconds), 0);
}

static int OnOsdCommand(WPARAM wparam, LPARAM lparam)
{
    int id = LOWORD(wparam);
    if (id != ID_DISPLAY_OSD_POSITION && id != ID_DISPLAY_OSD_SECONDS)
        return 0;
    int row = (int)SendMessageA((HWND)lparam, CB_GETCURSEL, 0, 0);
    if (row == CB_ERR)
        return 1;
    if (id == ID_DISPLAY_OSD_POSITION)
        OsdPosition = OsdPositionOf(row);
    else
        OsdSeconds = OsdTenthsOfRow(row);
    return 1;
}

/* A parallel port that cannot be reached (the NT family without the port
 * driver library): the display goes back to Disabled, as a remote whose
 * port fails does, and the user is told why. */
static int RefuseUnreachablePort(HWND page, HWND combo, int selection)
{
    if (selection == 0 || IsSerialDisplayPort(selection) || DisplayPortAccess())
        return 0;
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    ShowBaudRate(page, 0);
    if (DisplayPort != 0) {
        DisplayPort = 0;
        RestartDisplay();
    }
    ErrorBox("The parallel port cannot be reached: %s is missing.\n"
             "On Windows NT and 2000 the LCD needs this port driver library "
             "beside Mirabeam.",
             PORT_LIBRARY_NAME);
    return 1;
}

/* A combo box tells of its list opening, closing, its focus and a choice
 * alike: only a setting that really changes restarts the display, once. */
static LRESULT OnCommand(HWND page, WPARAM wparam, LPARAM lparam)
{
    if (OnOsdCommand(wparam, lparam))
        return 0;
    if (LOWORD(wparam) == ID_DISPLAY_NAME) {
        if (HIWORD(wparam) != BN_CLICKED)
            return 0;
        int name = SendMessageA((HWND)lparam, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (name == DisplayName)
            return 0;
        DisplayName = name;
        RestartDisplay();
        return 0;
    }
    if (LOWORD(wparam) == ID_DISPLAY_BAUD) {
        int row = (int)SendMessageA((HWND)lparam, CB_GETCURSEL, 0, 0);
        if (row < 0 || row >= MODULE_BAUD_RATE_COUNT || (int)ModuleBaudRates[row] == DisplayBaud)
            return 0;
        DisplayBaud = (int)ModuleBaudRates[row];
        RestartDisplay();
        return 0;
    }
    for (const auto &row : displaySettings) {
        if (LOWORD(wparam) != row.id)
            continue;
        HWND combo = (HWND)lparam;
        int selection = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
        if (selection == CB_ERR || selection == *row.setting)
            return 0;
        if (row.id == ID_DISPLAY_PORT) {
            if (RefusePort(combo, selection) || RefuseUnreachablePort(page, combo, selection))
                return 0;
            ShowBaudRate(page, selection);
        }
        *row.setting = selection;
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
        ShowOsdSettings(window);
        CheckDlgButton(window, ID_DISPLAY_NAME, DisplayName ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    case WM_COMMAND:
        return OnCommand(window, wparam, lparam);
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
