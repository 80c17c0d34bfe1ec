#include <windows.h>

#include "core/app.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/frame_rate_state.h"
#include "decoders/tv_encoder.h"
#include "decoders/video_pages.h"

static HWND TabSheet(void)
{
    return mainWindow ? GetDlgItem(mainWindow, ID_TABSHEET) : 0;
}

void ChooseVideoPage(void)
{
    HWND sheet = TabSheet();
    if (sheet)
        SendMessageA(sheet, MSG_SET_PAGE_TABLE, TAB_VIDEO, (LPARAM)VideoPageTable());
}

int SetFrameRate(int option)
{
    if (option == FrameRateMode)
        return 1;
    if (!SelectedDecoder || !SelectedDecoder->set_frame_rate ||
        !SelectedDecoder->set_frame_rate(option))
        return 0;
    FrameRateMode = option;
    ApplyTvMode();
    return 1;
}

void RefreshVideo(void)
{
    ApplyTvMode();
}

void ToggleIre75(void)
{
    IRE75 ^= 1;
    HWND sheet = TabSheet();
    HWND page = sheet ? GetDlgItem(sheet, TAB_VIDEO) : 0;
    if (page)
        SendDlgItemMessageA(page, ID_VIDEO_IRE, MSG_SET_SELECTION, (WPARAM)IRE75, 0);
    ApplyTvMode();
}
