#include <windows.h>

#include "display/display.h"
#include "display/marquee.h"
#include "display/now_playing.h"
#include "display/panel_reader.h"
#include "display/winamp_caption.h"
#include "players/catalogue.h"

/* Only WinAmp tells the track's name. DVD Station's panel is read for the
 * status display only: reading it brings the panel to the front, which a
 * key shown on the screen must not do. */
void CALLBACK PollPlayerStatus(HWND, UINT, UINT_PTR, DWORD)
{
    if (SelectedPlayer == PLAYER_DVD_STATION) {
        if (NowPlayingWanted() & NOW_PLAYING_FOR_STATUS_DISPLAY)
            ReadStationPanel();
    }
    else if (SelectedPlayer == PLAYER_WINAMP)
        PollWinAmp();
    if (SelectedPlayer != PLAYER_WINAMP)
        ShowStatusName("");
}

/* "Detached", unless the first byte of DVD Station's settings (at most four
 * bytes) has bit 0 clear. */
static const char *StationPanelClass(void)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, STATION_SETTINGS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "Detached";
    BYTE settings[4];
    DWORD size = sizeof settings;
    LONG rc = RegQueryValueExA(key, STATION_SETTINGS_VALUE, 0, 0, settings, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && size > 0 && !(settings[0] & 1) ? "DVDST" : "Detached";
}

HWND FindStationDigits(void)
{
    HWND panel = FindWindowA(StationPanelClass(), 0);
    if (!panel)
        return 0;
    WINDOWPLACEMENT placement;
    placement.length = sizeof placement;
    if (GetWindowPlacement(panel, &placement) && placement.showCmd != SW_SHOWNORMAL)
        ShowWindow(panel, SW_SHOWNORMAL);
    if (GetForegroundWindow() != panel)
        SetForegroundWindow(panel);
    return FindChildById(panel, STATION_DIGITS_ID);
}

/* Pixels of the digits control as the screen shows them: another program's
 * window gives no pixels through its own device context on systems that
 * compose windows, the screen does wherever the control is visible. */
struct ScreenPixels {
    HDC screen;
    POINT origin;
};

static Colour ScreenPixel(void *context, int x, int y)
{
    ScreenPixels *at = (ScreenPixels *)context;
    COLORREF colour = GetPixel(at->screen, at->origin.x + x, at->origin.y + y);
    return colour == CLR_INVALID ? COLOUR_INVALID : (Colour)colour;
}

void ReadStationPanel(void)
{
    HWND digits = FindStationDigits();
    if (!digits)
        return;
    ScreenPixels at;
    at.origin.x = 0;
    at.origin.y = 0;
    if (!ClientToScreen(digits, &at.origin))
        return;
    at.screen = GetDC(0);
    if (!at.screen)
        return;
    PixelSource source = {ScreenPixel, &at};
    PanelReading panel = ReadPanel(source);
    ReleaseDC(0, at.screen);
    if (!panel.fields_read)
        return;
    ShowStatusItem(STATUS_TITLE, (unsigned long)panel.title);
    ShowStatusItem(STATUS_CHAPTER, (unsigned long)panel.chapter);
    ShowStatusItem(STATUS_TIME, PackStatusTime((unsigned)panel.hours, (unsigned)panel.minutes,
                                               (unsigned)panel.seconds));
    if (panel.playmode != GLYPH_UNREADABLE)
        ShowStatusItem(STATUS_PLAYMODE, (unsigned long)panel.playmode);
}

enum { WINAMP_STATE = 104, WINAMP_POSITION = 125, WINAMP_TIME_MS = 105 };
enum { WINAMP_PLAYING = 1, WINAMP_PAUSED = 3 };

/* After a query that WinAmp did not answer in time, the polls ask nothing
 * for this long: a hung WinAmp holds up the settings window for one
 * timeout, then lets it be. */
enum { WINAMP_QUIET_MS = 5000 };
static bool winampQuiet;
static DWORD winampQuietSince;

/* One status query; false when WinAmp does not answer in time. */
static bool AskWinAmp(HWND window, LPARAM query, DWORD_PTR *answer)
{
    if (SendMessageTimeoutA(window, WM_USER, 0, query, SMTO_ABORTIFHUNG, WINAMP_QUERY_TIMEOUT_MS,
                            answer))
        return true;
    winampQuiet = true;
    winampQuietSince = GetTickCount();
    return false;
}

static bool WinAmpQuiet(void)
{
    if (winampQuiet && GetTickCount() - winampQuietSince < WINAMP_QUIET_MS)
        return true;
    winampQuiet = false;
    return false;
}

/* The track's name from WinAmp's caption. GetWindowText reads another
 * program's caption without asking the program, so a hung WinAmp costs
 * nothing here. A caption that scrolls in the taskbar is read as the
 * caption it rotates; one rotated so that it cannot be read keeps the
 * name shown. */
static void ShowWinAmpName(HWND winamp)
{
    char caption[1024];
    char whole[sizeof caption];
    char name[DISPLAY_NAME_MAX + 1];
    int got = winamp ? GetWindowTextA(winamp, caption, (int)sizeof caption) : 0;
    if (got < 0 || got >= (int)sizeof caption)
        got = 0;
    caption[got] = 0;
    const char *text = WinAmpUnscrollCaption(caption, whole, (int)sizeof whole) ? whole : caption;
    if (!WinAmpCaptionName(text, name, (int)sizeof name) && WinAmpCaptionRotated(text))
        return;
    ShowStatusName(name);
}

void PollWinAmp(void)
{
    HWND winamp = FindPlayerWindow();
    ShowWinAmpName(winamp);
    if (!winamp || WinAmpQuiet())
        return;
    DWORD_PTR state;
    if (!AskWinAmp(winamp, WINAMP_STATE, &state))
        return;
    if ((int)state == WINAMP_PLAYING) {
        DWORD_PTR position, ms;
        if (!AskWinAmp(winamp, WINAMP_POSITION, &position) ||
            !AskWinAmp(winamp, WINAMP_TIME_MS, &ms))
            return;
        long s = (long)ms / 1000;
        ShowStatusItem(STATUS_CHAPTER, (unsigned long)position + 1);
        ShowStatusItem(STATUS_TIME, PackStatusTime((unsigned)(s / 3600), (unsigned)(s / 60 % 60),
                                                   (unsigned)(s % 60)));
        ShowStatusItem(STATUS_PLAYMODE, PLAYMODE_PLAYING);
    } else if ((int)state == WINAMP_PAUSED) {
        ShowStatusItem(STATUS_PLAYMODE, PLAYMODE_PAUSED);
    } else {
        ShowStatusItem(STATUS_CHAPTER, 0);
        ShowStatusItem(STATUS_TIME, 0);
        ShowStatusItem(STATUS_PLAYMODE, PLAYMODE_NONE);
    }
}
