/* The Display tab: port and geometry of the LCD; a change restarts it. */
#include <windows.h>

#include "core/app.h"
#include "core/settings.h"
#include "display/display.h"
#include "display/port_access.h"

static const char *portItems[] = {"Disabled", "LPT1 (0x378)", "LPT2 (0x278)", "LPT3 (0x3BC)", 0};
static const char *widthItems[] = {"16", "20", "24", 0};
static const char *lineItems[] = {"1", "2", "4", 0};

static ControlEntry displayRows[] = {
    {"BUTTON", 0, 10, 10, 280, 48, "Settings", 0x10000007, 0},
    {"COMBOBOX", ID_DISPLAY_PORT, 20, 26, 92, 144, 0, 0x10200003, portItems},
    {"STATIC", 0, 128, 30, 32, 16, "Width", 0x10000000, 0},
    {"COMBOBOX", ID_DISPLAY_WIDTH, 160, 26, 40, 144, 0, 0x10200003, widthItems},
    {"STATIC", 0, 208, 30, 32, 16, "Lines", 0x10000000, 0},
    {"COMBOBOX", ID_DISPLAY_LINES, 240, 26, 40, 144, 0, 0x10200003, lineItems},
    {"BUTTON", 0, 10, 70, 280, 160, "Info", 0x10000007, 0},
    {"STATIC", 0, 20, 90, 260, 130,
     "Preliminary support for HD44780 based LCD displays, connected to the parallel port.\n\n"
     "- Only works with Windows 95 and 98.\n"
     "- Support for the following players:\n"
     "  - Creative Encore V3.x/V4.x (title, chapter and time)\n"
     "  - Creative PlayCenter (chapter and time)\n"
     "  - DVD Station (playmode, title, chapter and time)\n"
     "  - WinAmp (playmode, chapter and time)",
     0x10000000, 0},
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

static LRESULT OnCommand(WPARAM wparam, LPARAM lparam)
{
    for (const auto &row : displaySettings) {
        if (LOWORD(wparam) != row.id)
            continue;
        int selection = (int)SendMessageA((HWND)lparam, CB_GETCURSEL, 0, 0);
        if (selection == CB_ERR)
            return 0;
        *row.setting = selection;
        if (row.id == ID_DISPLAY_PORT && HIWORD(wparam) == CBN_SELCHANGE && selection != 0 &&
            !DisplayPortAccess())
            ErrorBox("The parallel port cannot be reached: %s is missing.\n"
                     "On Windows NT and 2000 the LCD needs this port driver library "
                     "beside Mirabeam.",
                     PORT_LIBRARY_NAME);
        DisplayStop();
        DisplayStart();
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
        return 0;
    case WM_COMMAND:
        return OnCommand(wparam, lparam);
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
