/* The TV Mode page of the boards whose mode is switched by their driver or
 * player (Dxr2 through its driver files, Dxr3, Hollywood+). */
#include <windows.h>

#include "decoders/decoder_table.h"
#include "decoders/frame_rate_state.h"
#include "decoders/video_pages.h"

static void LoadPage(HWND page)
{
    HWND group = GetDlgItem(page, ID_VIDEO_TV_MODE);
    if (!group)
        return;
    int shown = VideoPageKind == VIDEO_PAGE_DXR2_FILES || VideoPageKind == VIDEO_PAGE_DXR3;
    ShowWindow(group, shown ? SW_SHOW : SW_HIDE);
    SendMessageA(page, MSG_ENABLE_CONTROL, ID_VIDEO_TV_MODE, FrameRateSupport != 0);
    WithholdForcedRates(group);
    SendMessageA(group, MSG_SET_SELECTION, (WPARAM)FrameRateMode, 0);
}

LRESULT CALLBACK TvModePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
    case MSG_REFRESH:
        LoadPage(page);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wparam) == ID_VIDEO_TV_MODE)
            ChooseFrameRate(GetDlgItem(page, ID_VIDEO_TV_MODE));
        return 0;
    }
    return DefaultPageProc(page, message, wparam, lparam);
}
