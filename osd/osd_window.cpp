/* The display's one window: borderless, topmost, no taskbar button (a tool
 * window, owned by a hidden one), never activated and transparent to the
 * mouse. Windows 2000 and later draw it
 * semi-transparent; earlier systems opaque. */
#include <windows.h>
#include <string.h>

#include "core/settings.h"
#include "osd/osd.h"
#include "osd/osd_text.h"
#include "players/catalogue.h"

static_assert((int)GENERAL_START_PLAYER == (int)OSD_GENERAL_START &&
                  (int)GENERAL_STOP_PLAYER == (int)OSD_GENERAL_STOP &&
                  (int)GENERAL_TOGGLE_IRE == (int)OSD_GENERAL_TOGGLE_IRE,
              "general function rows as the display names them");

OsdSlots OsdHooks;

/* Styles of Windows 2000 that the headers for Windows 95 leave out. */
enum {
    OSD_EX_LAYERED = 0x00080000,
    OSD_EX_NOACTIVATE = 0x08000000,
    OSD_LWA_ALPHA = 0x00000002,
    OSD_ALPHA = 224,
    OSD_TIMER = 1,
    OSD_TEXT_COLOUR = RGB(240, 240, 240),
    OSD_BACK_COLOUR = RGB(16, 16, 32)
};

typedef BOOL(WINAPI *SetLayeredFn)(HWND, COLORREF, BYTE, DWORD);

static struct {
    HWND window;
    HWND owner; /* hidden: an owned window has no taskbar button */
    HFONT font;
    HBRUSH back;
    int font_height;
    int stopped;
    int wants_status; /* told want_status(1) and not yet (0) */
    unsigned last_key;
    unsigned stay_ms;
    char text[OSD_TEXT_SIZE];
    char held[OSD_TEXT_SIZE]; /* shown whenever nothing else is, until let go */
} osd;

static void HideOsd(void);
static void ShowHeld(void);

/* Windows 2000 or later: NT platform, major version 5 and up. */
static int SystemIsNt5(void)
{
    DWORD version = GetVersion();
    return !(version & 0x80000000u) && LOBYTE(LOWORD(version)) >= 5;
}

static LRESULT CALLBACK OsdWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SETCURSOR: {
        /* Before Windows 2000 no style lets a click through to another
         * program's window: a press on the display hides it and is given
         * again, so that it lands where the user aimed. */
        UINT press = HIWORD(lparam);
        DWORD flags = press == WM_LBUTTONDOWN   ? MOUSEEVENTF_LEFTDOWN
                      : press == WM_RBUTTONDOWN ? MOUSEEVENTF_RIGHTDOWN
                      : press == WM_MBUTTONDOWN ? MOUSEEVENTF_MIDDLEDOWN
                                                : 0;
        if (!flags || (GetWindowLongA(window, GWL_EXSTYLE) & OSD_EX_LAYERED))
            break;
        HideOsd();
        mouse_event(flags, 0, 0, 0, 0);
        return TRUE;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        FillRect(dc, &area, osd.back);
        HGDIOBJ old = SelectObject(dc, osd.font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, OSD_TEXT_COLOUR);
        RECT text = {0, 0, 0, 0};
        DrawTextA(dc, osd.text, -1, &text, DT_CALCRECT | DT_NOPREFIX);
        area.top += (area.bottom - area.top - text.bottom) / 2;
        DrawTextA(dc, osd.text, -1, &area, DT_CENTER | DT_NOPREFIX);
        SelectObject(dc, old);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (wparam != OSD_TIMER)
            break;
        {
            unsigned now = GetTickCount();
            if (OsdHideDue(osd.last_key, now, osd.stay_ms)) {
                if (osd.held[0])
                    ShowHeld();
                else
                    HideOsd();
            } else {
                SetTimer(window, OSD_TIMER, osd.stay_ms - (now - osd.last_key), 0);
            }
        }
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static int CreateOsdWindow(void)
{
    HINSTANCE instance = GetModuleHandleA(0);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OsdWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = OSD_WINDOW_CLASS;
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return 0;
    osd.back = CreateSolidBrush(OSD_BACK_COLOUR);
    SetLayeredFn set_layered = 0;
    if (SystemIsNt5())
        set_layered = (SetLayeredFn)GetProcAddress(GetModuleHandleA("user32.dll"),
                                                   "SetLayeredWindowAttributes");
    DWORD ex_style = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;
    if (SystemIsNt5())
        ex_style |= OSD_EX_NOACTIVATE;
    if (set_layered)
        ex_style |= OSD_EX_LAYERED;
    /* WS_EX_TOOLWINDOW keeps the window off the taskbar of Windows; Wine's
     * desktop gives every unowned window a button, so it is owned too. */
    if (!osd.owner)
        osd.owner = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 0, 0, 0, 0,
                                    instance, 0);
    osd.window = CreateWindowExA(ex_style, OSD_WINDOW_CLASS, "", WS_POPUP | WS_DISABLED, 0, 0,
                                 1, 1, osd.owner, 0, instance, 0);
    if (!osd.window)
        return 0;
    if (set_layered && !set_layered(osd.window, 0, OSD_ALPHA, OSD_LWA_ALPHA))
        SetWindowLongA(osd.window, GWL_EXSTYLE, (LONG)(ex_style & ~OSD_EX_LAYERED));
    return 1;
}

/* The font for the primary screen's height, made again when the height
 * has changed (a TV output switched on). */
static void FitFont(void)
{
    int height = OsdFontHeight(GetSystemMetrics(SM_CYSCREEN));
    if (osd.font && height == osd.font_height)
        return;
    HFONT font = CreateFontA(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS,
                             "Arial");
    if (!font)
        return;
    if (osd.font)
        DeleteObject(osd.font);
    osd.font = font;
    osd.font_height = height;
}

/* The display no longer shows what is playing: it need not be read. */
static void ReleaseStatus(void)
{
    if (osd.wants_status && OsdHooks.want_status)
        OsdHooks.want_status(0);
    osd.wants_status = 0;
}

static void HideOsd(void)
{
    ReleaseStatus();
    if (!osd.window)
        return;
    KillTimer(osd.window, OSD_TIMER);
    ShowWindow(osd.window, SW_HIDE);
}

/* Text widths in the display's font, in a device context that has it. */
static int MeasureInDc(void *context, const char *text, int length)
{
    SIZE size = {0, 0};
    if (!GetTextExtentPoint32A((HDC)context, text, length, &size))
        return 0x7FFFFFFF;
    return size.cx;
}

/* Lines of text (separated by "\r\n"): for each, a name and, for the line
 * that tells what is playing, the time that stays whole. */
struct OsdLine {
    const char *name;
    const char *time;
};

/* Shows the lines, each fitted to the screen, as OsdPosition says. */
static void ShowLines(const OsdLine *lines, int count)
{
    int position = OsdPositionOf(OsdPosition);
    if (osd.stopped)
        return;
    if (position == OSD_OFF) {
        HideOsd();
        return;
    }
    if (!osd.window && !CreateOsdWindow())
        return;
    FitFont();
    int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    int room = OsdTextRoom(screen_w, osd.font_height);

    HDC dc = GetDC(osd.window);
    HGDIOBJ old = SelectObject(dc, osd.font);
    int at = 0;
    osd.text[0] = 0;
    for (int i = 0; i < count; ++i) {
        char fitted[OSD_TEXT_SIZE];
        int length = OsdFitLine(fitted, sizeof fitted, lines[i].name, lines[i].time, room,
                                MeasureInDc, dc);
        if (i > 0 && at + 3 < (int)sizeof osd.text && length > 0) {
            osd.text[at++] = '\r';
            osd.text[at++] = '\n';
        } else if (i > 0) {
            continue;
        }
        lstrcpynA(osd.text + at, fitted, (int)sizeof osd.text - at);
        at += lstrlenA(osd.text + at);
    }
    RECT size = {0, 0, 0, 0};
    DrawTextA(dc, osd.text, -1, &size, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(osd.window, dc);
    OsdRect r = OsdPlace(position, screen_w, screen_h, size.right, size.bottom, osd.font_height);

    SetWindowPos(osd.window, HWND_TOPMOST, r.x, r.y, r.width, r.height, SWP_NOACTIVATE);
    /* The window text last: whoever reads it finds the window in place. */
    SetWindowTextA(osd.window, osd.text);
    if (!IsWindowVisible(osd.window))
        ShowWindow(osd.window, SW_SHOWNOACTIVATE);
    InvalidateRect(osd.window, 0, FALSE);
    UpdateWindow(osd.window);

    osd.last_key = GetTickCount();
    osd.stay_ms = OsdStayMs(OsdSeconds);
    SetTimer(osd.window, OSD_TIMER, osd.stay_ms, 0);
}

/* Lines of text separated by "\r\n", shown; the stay starts anew. */
static void ShowTextLines(const char *text)
{
    enum { MOST_LINES = 4 };
    char copy[OSD_TEXT_SIZE];
    lstrcpynA(copy, text ? text : "", sizeof copy);
    OsdLine lines[MOST_LINES];
    int count = 0;
    for (char *line = copy; line && count < MOST_LINES;) {
        char *end = strstr(line, "\r\n");
        if (end)
            *end = 0;
        lines[count].name = line;
        lines[count].time = 0;
        ++count;
        line = end ? end + 2 : 0;
    }
    ShowLines(lines, count);
}

void OsdShowText(const char *text)
{
    ShowTextLines(text);
}

/* The held text, with no end of its own. */
static void ShowHeld(void)
{
    ReleaseStatus();
    ShowTextLines(osd.held);
    if (osd.window)
        KillTimer(osd.window, OSD_TIMER);
}

void OsdHoldText(const char *text)
{
    if (text && *text) {
        lstrcpynA(osd.held, text, sizeof osd.held);
        ShowHeld();
        return;
    }
    if (!osd.held[0])
        return;
    osd.held[0] = 0;
    HideOsd();
}

void OsdKeyObserver(const KeyEvent *event, const KeyOutcome *outcome)
{
    if (!outcome || !outcome->ran || outcome->assigned || outcome->function < 0 ||
        outcome->player < 0 || outcome->player >= PLAYER_COUNT)
        return;
    const PlayerEntry &player = PlayerCatalogue[outcome->player];
    const char *name = FunctionName(outcome->player, outcome->function);
    if (!*name)
        return;
    int general = outcome->function - (player.function_count - GENERAL_FUNCTION_COUNT);
    const char *detail =
        general >= 0 ? OsdGeneralDetail(general, IRE75, outcome->player ? player.name : 0) : 0;
    /* The first line as the one-line text of old: name and detail. */
    char first[OSD_TEXT_SIZE];
    ComposeOsdText(first, sizeof first, name, detail, 0);
    char reason[OSD_TEXT_SIZE] = "", track[OSD_TEXT_SIZE] = "", time[16] = "";
    OsdLine lines[2] = {{first, 0}, {"", 0}};
    if (OsdResultLine(reason, sizeof reason, outcome->result, player.name)) {
        lines[1].name = reason;
    } else {
        if (!osd.wants_status && OsdHooks.want_status && OsdPositionOf(OsdPosition) != OSD_OFF &&
            !osd.stopped) {
            osd.wants_status = 1;
            OsdHooks.want_status(1);
        }
        if (OsdHooks.now_playing &&
            OsdHooks.now_playing(track, sizeof track, time, sizeof time)) {
            track[sizeof track - 1] = 0;
            time[sizeof time - 1] = 0;
            /* Control codes of another program's text go no further. */
            char clean[OSD_TEXT_SIZE];
            ComposeOsdText(clean, sizeof clean, track, 0, 0);
            lstrcpynA(track, clean, sizeof track);
            lines[1].name = track;
            lines[1].time = time;
        }
    }
    ShowLines(lines, 2);
}

void OsdStop(void)
{
    osd.stopped = 1;
    osd.held[0] = 0;
    ReleaseStatus();
    if (osd.window) {
        HideOsd();
        DestroyWindow(osd.window);
        osd.window = 0;
    }
    if (osd.owner)
        DestroyWindow(osd.owner);
    osd.owner = 0;
    if (osd.font)
        DeleteObject(osd.font);
    if (osd.back)
        DeleteObject(osd.back);
    osd.font = 0;
    osd.back = 0;
}
