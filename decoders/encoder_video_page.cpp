/* The Video page of the boards whose TV encoder Mirabeam programs. */
#include <windows.h>

#include "core/app.h"
#include "core/settings.h"
#include "decoders/frame_rate_state.h"
#include "decoders/tv_encoder.h"
#include "decoders/video_pages.h"
#include "players/catalogue.h"

static int Selection(HWND page, int id)
{
    return (int)SendDlgItemMessageA(page, id, MSG_GET_SELECTION, 0, 0);
}

static void Select(HWND page, int id, int item)
{
    SendDlgItemMessageA(page, id, MSG_SET_SELECTION, (WPARAM)item, 0);
}

static void EnableControl(HWND window, int id, int enable)
{
    SendMessageA(window, MSG_ENABLE_CONTROL, (WPARAM)id, enable ? 1 : 0);
}

static void UpdateEncoderEnables(HWND page)
{
    // The disc type matters only while the rate follows the disc, so a forced rate (FrameRateMode
    // 1 or higher) disables it even when TVSystem is set.
    EnableControl(page, ID_VIDEO_DISC_TYPE, TVSystem != 0 && FrameRateMode == 0);
    EnableControl(page, ID_VIDEO_IRE, TVSystem != 0);
}

/* Players whose state changes reach the main window. */
static int ReportsStateChanges(int player)
{
    return player == PLAYER_ENCORE_V3 || player == PLAYER_PLAY_CENTER;
}

// Copies the global settings into the controls. It runs at creation and again on every
// MSG_REFRESH, so the page catches up with settings changed elsewhere.
static void LoadPage(HWND page)
{
    UpdateEncoderEnables(page);
    ShowWindow(GetDlgItem(page, ID_VIDEO_AUTO_REFRESH),
               ReportsStateChanges(SelectedPlayer) ? SW_SHOW : SW_HIDE);
    EnableControl(page, ID_VIDEO_FRAME_RATE, FrameRateSupport != 0);
    // Sent to the control itself, the enable message takes an item number instead of a control id.
    // Item 0, which follows the disc, is enabled only when FrameRateSupport is 2; at 1 just the
    // forced rates can be chosen.
    HWND frame_rate = GetDlgItem(page, ID_VIDEO_FRAME_RATE);
    if (frame_rate)
        EnableControl(frame_rate, 0, FrameRateSupport == 2);
    WithholdForcedRates(frame_rate);
    Select(page, ID_VIDEO_FRAME_RATE, FrameRateMode);
    Select(page, ID_VIDEO_DISC_TYPE, DiscSystem);
    Select(page, ID_VIDEO_COLOR_SIGNAL, TVSystem);
    Select(page, ID_VIDEO_IRE, IRE75);
    SendDlgItemMessageA(page, ID_VIDEO_AUTO_REFRESH, BM_SETCHECK, AutoRefresh ? 1 : 0, 0);
    Select(page, ID_VIDEO_RGB, RgbValue);
}

// ApplyTvMode takes no arguments, so each case stores the new choice in its global before calling
// it.
static void OnCommand(HWND page, int id)
{
    switch (id) {
    case ID_VIDEO_FRAME_RATE:
        ChooseFrameRate(GetDlgItem(page, id));
        // The choice may have changed FrameRateMode, on which the disc type control depends.
        UpdateEncoderEnables(page);
        break;
    case ID_VIDEO_DISC_TYPE:
        DiscSystem = Selection(page, id);
        ApplyTvMode();
        break;
    case ID_VIDEO_COLOR_SIGNAL:
        TVSystem = Selection(page, id);
        // Item 0 disables both the disc type and the IRE control; any other item enables IRE.
        UpdateEncoderEnables(page);
        ApplyTvMode();
        break;
    case ID_VIDEO_IRE:
        IRE75 = Selection(page, id);
        ApplyTvMode();
        break;
    case ID_VIDEO_AUTO_REFRESH:
        // Comparing with 1 (BST_CHECKED) keeps AutoRefresh at 0 or 1. The encoder is not
        // programmed for this setting.
        AutoRefresh = SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == 1;
        break;
    case ID_VIDEO_REFRESH:
        RefreshVideo();
        break;
    case ID_VIDEO_RGB:
        RgbValue = Selection(page, id);
        ApplyTvMode();
        break;
    }
}

LRESULT CALLBACK EncoderVideoPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
    case MSG_REFRESH:
        LoadPage(page);
        return 0;
    case WM_COMMAND:
        // The id alone picks the case; the notification code in the high word is not looked at.
        OnCommand(page, LOWORD(wparam));
        return 0;
    }
    return DefaultPageProc(page, message, wparam, lparam);
}
