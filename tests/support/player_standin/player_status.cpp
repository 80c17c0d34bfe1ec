/*
 * Answers a WinAmp persona's status queries from values that messages set, and paints DVD
 * Station's digits from fields set the same way. MainProc offers each message to
 * PlayerStatusMessage first: true means it is handled and *result is the reply, false leaves it to
 * the caller's own switch. The state lives in plain variables without a lock, since messages,
 * scroll timer and painting all run on the window's thread. CreateStationDigits sets the window
 * that SetPanelField repaints; before that, fields are only stored.
 */
#include "support/player_standin/player_status.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "support/station_panel.h"

namespace {

LRESULT winampState, winampPosition, winampTimeMs;
DWORD playingSince;  /* tick count of a start that plays by itself, 0 = none */

void PlayIfAsked()
{
    // The environment is read once, so a state that a test sets later is not put back to playing.
    static bool asked;
    if (asked)
        return;
    asked = true;
    char wanted[8] = "";
    if (GetEnvironmentVariableA(WINAMP_PLAYING_ENV, wanted, sizeof wanted) && wanted[0] == '1') {
        winampState = 1;
        // The low bit is set because 0 means none: a tick count of 0 becomes 1.
        playingSince = GetTickCount() | 1;
    }
}
/* Hangs in query while the hang file says so: the thread takes no
 * messages, as a hung WinAmp's does. */
void HangIfAsked(LPARAM query)
{
    char path[MAX_PATH] = "";
    if (!GetEnvironmentVariableA(WINAMP_HANG_ENV, path, sizeof path) || !path[0])
        return;
    // At most 1500 rounds of 20 ms. The file is opened anew in each, so deleting or rewriting it
    // ends the hang within about one round.
    for (int waited = 0; waited < 30000; waited += 20) {
        // Sharing write and delete lets the test change or remove the file while it is open here.
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                  FILE_SHARE_DELETE, 0, OPEN_EXISTING, 0, 0);
        if (file == INVALID_HANDLE_VALUE)
            return;
        char text[64] = "";
        DWORD got = 0;
        ReadFile(file, text, sizeof text - 1, &got, 0);
        CloseHandle(file);
        text[got] = 0;
        // An empty file hangs each query. Otherwise the numbers are searched: with "125 105" and
        // query 105, strtol reads 125, no match, then skips the space and reads 105. Characters
        // that start no number are stepped over one at a time.
        bool hangs = !text[0];
        for (char *at = text; *at && !hangs;) {
            char *end;
            long number = strtol(at, &end, 10);
            if (end == at) {
                ++at;
                continue;
            }
            hangs = number == (long)query;
            at = end;
        }
        if (!hangs)
            return;
        Sleep(20);
    }
}

/* The caption while it scrolls: the whole caption and the separator, and
 * how far it has turned. */
char scrollCycle[1100];
// scrollLength is also the switch: 0 means that nothing scrolls.
int scrollLength, scrollStep;
char scrollCaption[1024];
enum { SCROLL_TIMER = 77 };

void CALLBACK ScrollStep(HWND window, UINT, UINT_PTR, DWORD)
{
    // KillTimer leaves a WM_TIMER that is already queued, so a step can still come after the
    // scroll is off; the modulo below would then divide by 0.
    if (scrollLength <= 0)
        return;
    scrollStep = (scrollStep + 1) % scrollLength;
    char rotated[sizeof scrollCycle];
    // "AB *** " has length 7; step 1 shows "B *** A", and step 7 wraps to 0, the caption as it
    // began.
    for (int i = 0; i < scrollLength; ++i)
        rotated[i] = scrollCycle[(scrollStep + i) % scrollLength];
    rotated[scrollLength] = 0;
    SetWindowTextA(window, rotated);
}

void SetScroll(HWND window, WPARAM ms)
{
    // A running scroll is undone first, so that a new one reads the whole caption below and not a
    // turned one.
    if (scrollLength) {
        KillTimer(window, SCROLL_TIMER);
        scrollLength = 0;
        SetWindowTextA(window, scrollCaption);
    }
    if (!ms)
        return;
    GetWindowTextA(window, scrollCaption, sizeof scrollCaption);
    snprintf(scrollCycle, sizeof scrollCycle, "%s *** ", scrollCaption);
    scrollLength = (int)strlen(scrollCycle);
    scrollStep = 0;
    SetWindowTextA(window, scrollCycle);
    SetTimer(window, SCROLL_TIMER, (UINT)ms, ScrollStep);
}

StationPanel panel = {1, 0, 0, 0, 0, 0, 0};
HWND digits;

LRESULT CALLBACK DigitsProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, w, l);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    /* Painted into a bitmap first, then put on the screen at once. */
    BITMAPINFO info;
    ZeroMemory(&info, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = STATION_PANEL_WIDTH;
    // A negative height makes the bitmap top-down, so row 0 of pixels is the panel's top row.
    info.bmiHeader.biHeight = -STATION_PANEL_HEIGHT;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    static DWORD pixels[STATION_PANEL_WIDTH * STATION_PANEL_HEIGHT];
    for (int y = 0; y < STATION_PANEL_HEIGHT; ++y)
        for (int x = 0; x < STATION_PANEL_WIDTH; ++x) {
            unsigned long c = StationPanelPixel(panel, x, y);  /* 0x00BBGGRR */
            // The bitmap wants 0x00RRGGBB, so red and blue change places: 0x00112233 becomes
            // 0x00332211.
            pixels[y * STATION_PANEL_WIDTH + x] =
                (DWORD)(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
        }
    SetDIBitsToDevice(dc, 0, 0, STATION_PANEL_WIDTH, STATION_PANEL_HEIGHT, 0, 0, 0,
                      STATION_PANEL_HEIGHT, pixels, &info, DIB_RGB_COLORS);
    EndPaint(window, &paint);
    return 0;
}

void SetPanelField(WPARAM field, LPARAM value)
{
    // The order must follow StationPanelField, whose values index this array: PANEL_CHAPTER is 2,
    // the chapter.
    int *fields[] = {&panel.with_title, &panel.title, &panel.chapter, &panel.hours,
                     &panel.minutes, &panel.seconds, &panel.playmode};
    if (field < sizeof fields / sizeof fields[0])
        *fields[field] = (int)value;
    if (digits) {
        InvalidateRect(digits, 0, FALSE);
        // Paints now instead of when the queue runs empty, so the new value is drawn before the
        // message returns.
        UpdateWindow(digits);
    }
}

}  // namespace

bool PlayerStatusMessage(const char *file_name, HWND window, UINT message, WPARAM w, LPARAM l,
                         LRESULT *result)
{
    *result = 0;
    if (strcmp(file_name, "WINAMP.EXE") == 0) {
        if (message == STANDIN_SET_WINAMP_SCROLL) {
            SetScroll(window, w);
            return true;
        }
        if (message == STANDIN_SET_WINAMP_STATE) {
            winampState = (LRESULT)w;
            winampPosition = l;
            return true;
        }
        if (message == STANDIN_SET_WINAMP_TIME) {
            winampTimeMs = (LRESULT)w;
            return true;
        }
        PlayIfAsked();
        // Once it plays by itself, the clock replaces a time set by message at each query 105. The
        // unsigned difference stays right when the tick count wraps.
        if (playingSince && message == WM_USER && l == 105)
            winampTimeMs = (LRESULT)(GetTickCount() - playingSince);
        if (message == WM_USER && (l == 104 || l == 125 || l == 105)) {
            HangIfAsked(l);
            *result = l == 104 ? winampState : l == 125 ? winampPosition : winampTimeMs;
            return true;
        }
    }
    if (strcmp(file_name, "STATION.EXE") == 0 && message == STANDIN_SET_PANEL) {
        SetPanelField(w, l);
        return true;
    }
    return false;
}

void CreateStationDigits(HINSTANCE instance, HWND main)
{
    char wanted[8] = "";
    if (!GetEnvironmentVariableA(STATION_PANEL_ENV, wanted, sizeof wanted) || wanted[0] != '1')
        return;
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = DigitsProc;
    wc.hInstance = instance;
    wc.lpszClassName = "StandInDigits";
    RegisterClassA(&wc);
    digits = CreateWindowA("StandInDigits", "", WS_CHILD | WS_VISIBLE, 0, 0, STATION_PANEL_WIDTH,
                           STATION_PANEL_HEIGHT, main, (HMENU)STATION_DIGITS_CONTROL, instance, 0);
    // Moved while still hidden, so it first appears in its final place; SWP_NOSIZE makes the two
    // zeros count for nothing.
    SetWindowPos(main, HWND_TOP, STATION_WINDOW_X, STATION_WINDOW_Y, 0, 0, SWP_NOSIZE);
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
}
