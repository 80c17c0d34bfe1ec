/* Player stand-in: one program that plays any of the nine supported players,
 * chosen by its own file name. Copy it as
 *
 *   CTDVDPLY.EXE   Creative Encore V3.x/V4.x  title "Creative PC-DVD Player"
 *   DVDPLAY.EXE    Creative Encore V1.x/V2.x  class "Creative PC-DVD Encore"
 *   WINAMP.EXE     WinAmp                     class "Winamp v1.x"
 *   DVDPLAYER.EXE  CineMaster                 title "QI Remote Control"
 *   CTPLAY.EXE     Creative PlayCenter        title "Creative PlayCenter"
 *   VIEWDVD.EXE    LuxSonor DVD player        title "LuxSonor DVD player"
 *   PC-DVD.EXE     PC-DVD Player              title "PC-DVD Player"
 *   STATION.EXE    DVD Station                class "Detached"
 *   ECENTER.EXE    Entertainment Center       title "Entertainment Center"
 *
 * Usage: <NAME>.EXE [log file]
 * The log file is the first command-line argument (quotes allowed); without
 * one, the environment variable MIRABEAM_STANDIN_LOG names it; with neither,
 * nothing is logged. Any other file name ends the program with exit code 2.
 *
 * Log: every message that any of its windows receives, with how it arrived
 * (sent, posted, self; see msglog.h), one AppendMessageLog
 * record per message, before it is handled. Window tags:
 *   "main"          the top-level player window
 *   "panel:<id>"    a DVD Station button panel (child window with that id)
 *   "button:<id>"   a DVD Station button with that control id
 *
 * DVD Station's window holds buttons 11 (Stop) and 12 (Eject) directly, and
 * two panels, whose buttons lie two levels below the top window: panel 100
 * with buttons 10, 13, 14, 15, 16, 18, 19, 21, 24, 25 and panel 101 with the
 * navigation buttons 30 to 36.
 *
 * Menus: Encore V3.x/V4.x (WM_COMMAND 1424, display menu), PlayCenter
 * (WM_COMMAND 1031, disc menu) and Entertainment Center (WM_COMMAND 5060,
 * disc menu) open a menu whose entry 0 is highlighted. Each plain VK_DOWN
 * key-down moves one entry down, a plain VK_RETURN key-down picks the entry
 * and closes the menu: the window posts itself WM_COMMAND MENU_PICK_BASE +
 * entry (lParam 0), which the log shows. Keys that still carry a marker in
 * the high word of wParam are unknown keys to the menu and change nothing.
 *
 * The window stays hidden (FindWindowA finds hidden windows too): no test
 * needs to see it, and under a window manager Wine may wait up to two
 * seconds for a shown window to be withdrawn when it is destroyed.
 *
 * The Creative players' Configuration dialog: configuration_dialog.cpp.
 *
 * Closing: every player closes on WM_CLOSE; PlayCenter and Entertainment
 * Center also close on WM_COMMAND 0xF060. A stand-in left behind ends itself
 * after ten minutes. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "support/msglog.h"
#include "support/player_standin/configuration_dialog.h"
#include "support/player_standin/player_status.h"

namespace {

enum { MENU_PICK_BASE = 30000, STATION_PANEL_TRANSPORT = 100, STATION_PANEL_NAVIGATION = 101 };
enum { LEFT_BEHIND_MS = 10 * 60 * 1000 };

struct Persona {
    const char *file;          /* upper-case file name                  */
    const char *window_class;  /* registered class of the main window    */
    const char *window_title;
    unsigned menu_command;     /* low word of the WM_COMMAND that opens its menu, 0 = none */
    bool closes_on_sc_close;   /* WM_COMMAND 0xF060 closes it            */
    bool station_buttons;
};

const char kOwnClass[] = "MirabeamPlayerStandIn";

const Persona kPersonas[] = {
    {"CTDVDPLY.EXE", kOwnClass, "Creative PC-DVD Player", 1424, false, false},
    {"DVDPLAY.EXE", "Creative PC-DVD Encore", "Encore stand-in", 0, false, false},
    {"WINAMP.EXE", "Winamp v1.x", "WinAmp stand-in", 0, false, false},
    {"DVDPLAYER.EXE", kOwnClass, "QI Remote Control", 0, false, false},
    {"CTPLAY.EXE", kOwnClass, "Creative PlayCenter", 1031, true, false},
    {"VIEWDVD.EXE", kOwnClass, "LuxSonor DVD player", 0, false, false},
    {"PC-DVD.EXE", kOwnClass, "PC-DVD Player", 0, false, false},
    {"STATION.EXE", "Detached", "DVD Station stand-in", 0, false, true},
    {"ECENTER.EXE", kOwnClass, "Entertainment Center", 5060, true, false},
};

struct StationButton {
    int id;
    int panel; /* 0 = directly in the top window */
};

const StationButton kStationButtons[] = {
    {11, 0}, {12, 0},
    {10, STATION_PANEL_TRANSPORT}, {13, STATION_PANEL_TRANSPORT}, {14, STATION_PANEL_TRANSPORT}, {15, STATION_PANEL_TRANSPORT},
    {16, STATION_PANEL_TRANSPORT}, {18, STATION_PANEL_TRANSPORT}, {19, STATION_PANEL_TRANSPORT},
    {21, STATION_PANEL_TRANSPORT}, {24, STATION_PANEL_TRANSPORT}, {25, STATION_PANEL_TRANSPORT},
    {30, STATION_PANEL_NAVIGATION}, {31, STATION_PANEL_NAVIGATION}, {32, STATION_PANEL_NAVIGATION},
    {33, STATION_PANEL_NAVIGATION}, {34, STATION_PANEL_NAVIGATION}, {35, STATION_PANEL_NAVIGATION},
    {36, STATION_PANEL_NAVIGATION},
};

const Persona *persona;
char logPath[MAX_PATH];
WNDPROC buttonProc;
bool menuOpen;
int menuEntry;

void Log(const char *tag, UINT message, WPARAM w, LPARAM l)
{
    AppendMessageLog(logPath, tag, message, (unsigned long)w, (unsigned long)l);
}

void LogChild(const char *kind, HWND window, UINT message, WPARAM w, LPARAM l)
{
    char tag[32];
    snprintf(tag, sizeof tag, "%s:%ld", kind, (long)GetWindowLongA(window, GWL_ID));
    Log(tag, message, w, l);
}

/* The player's menu: opened by its command, walked by plain keys. */
void MenuKey(HWND window, WPARAM key)
{
    if (!menuOpen)
        return;
    if (key == VK_DOWN) {
        ++menuEntry;
    } else if (key == VK_RETURN) {
        menuOpen = false;
        PostMessageA(window, WM_COMMAND, MENU_PICK_BASE + menuEntry, 0);
    }
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    Log("main", message, w, l);
    LRESULT status;
    if (PlayerStatusMessage(persona->file, window, message, w, l, &status))
        return status;
    switch (message) {
    case WM_COMMAND:
        if (ConfigurationCommand(persona->file) && LOWORD(w) == ConfigurationCommand(persona->file)) {
            OpenConfigurationDialog((HINSTANCE)GetWindowLongA(window, GWL_HINSTANCE), window, logPath);
        } else if (persona->menu_command && LOWORD(w) == persona->menu_command) {
            menuOpen = true;
            menuEntry = 0;
        } else if (persona->closes_on_sc_close && w == SC_CLOSE) {
            DestroyWindow(window);
        }
        return 0;
    case WM_KEYDOWN:
        MenuKey(window, w);
        return 0;
    }
    return StandinDefaultProc(window, message, w, l);
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    LogChild("panel", window, message, w, l);
    return DefWindowProcA(window, message, w, l);
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    LogChild("button", window, message, w, l);
    return CallWindowProcA(buttonProc, window, message, w, l);
}

const Persona *PersonaOfThisFile()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(0, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return 0;
    const char *name = path;
    for (const char *p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    for (const Persona &candidate : kPersonas)
        if (lstrcmpiA(candidate.file, name) == 0)
            return &candidate;
    return 0;
}


bool RegisterClasses(HINSTANCE instance)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(0, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = persona->window_class;
    if (!RegisterClassA(&wc))
        return false;
    if (!persona->station_buttons)
        return true;

    wc.lpfnWndProc = PanelProc;
    wc.lpszClassName = "StandInPanel";
    if (!RegisterClassA(&wc))
        return false;

    /* Buttons are the system's, with a logging procedure in front. */
    WNDCLASSA button;
    if (!GetClassInfoA(0, "BUTTON", &button))
        return false;
    buttonProc = button.lpfnWndProc;
    button.lpfnWndProc = ButtonProc;
    button.hInstance = instance;
    button.lpszClassName = "StandInButton";
    return RegisterClassA(&button) != 0;
}

void CreateStationButtons(HINSTANCE instance, HWND main)
{
    HWND transport = CreateWindowA("StandInPanel", "", WS_CHILD | WS_VISIBLE, 0, 40, 400, 40, main,
                                   (HMENU)STATION_PANEL_TRANSPORT, instance, 0);
    HWND navigation = CreateWindowA("StandInPanel", "", WS_CHILD | WS_VISIBLE, 0, 80, 400, 40, main,
                                    (HMENU)STATION_PANEL_NAVIGATION, instance, 0);
    int x[3] = {0, 0, 0};
    for (const StationButton &b : kStationButtons) {
        int slot = b.panel == 0 ? 0 : b.panel == STATION_PANEL_TRANSPORT ? 1 : 2;
        HWND parent = slot == 0 ? main : slot == 1 ? transport : navigation;
        char text[8];
        snprintf(text, sizeof text, "%d", b.id);
        CreateWindowA("StandInButton", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x[slot], 0, 40,
                      30, parent, (HMENU)(INT_PTR)b.id, instance, 0);
        x[slot] += 42;
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    persona = PersonaOfThisFile();
    if (!persona)
        return 2;
    StandinLogPath(GetCommandLineA(), "MIRABEAM_STANDIN_LOG", logPath, sizeof logPath);
    LoadPlayerTvMode();
    if (!RegisterClasses(instance))
        return 3;
    HWND main = CreateWindowA(persona->window_class, persona->window_title, WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, 420, 160, 0, 0, instance, 0);
    if (!main)
        return 3;
    if (persona->station_buttons)
        CreateStationButtons(instance, main);
    if (persona->station_buttons)
        CreateStationDigits(instance, main);
    SetTimer(main, STANDIN_TIMER_LEFT_BEHIND, LEFT_BEHIND_MS, 0);

    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0) > 0)
        StandinDispatch(&msg);
    return 0;
}
