#include <windows.h>

#include "core/app.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/frame_rate_state.h"
#include "decoders/tv_encoder.h"
#include "decoders/video_pages.h"
#include "decoders/video_slots.h"

VideoSlots VideoHooks;

void ChooseVideoPage(void)
{
    if (VideoHooks.install_page)
        VideoHooks.install_page(VideoPageTable());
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

void ChooseFrameRate(HWND group)
{
    if (!SetFrameRate((int)SendMessageA(group, MSG_GET_SELECTION, 0, 0))) {
        ErrorBox("Unable to change the framerate");
        SendMessageA(group, MSG_SET_SELECTION, (WPARAM)FrameRateMode, 0);
    }
}

void RefreshVideo(void)
{
    ApplyTvMode();
}

void ToggleIre75(void)
{
    IRE75 ^= 1;
    HWND page = VideoHooks.shown_page ? VideoHooks.shown_page() : 0;
    if (page)
        SendDlgItemMessageA(page, ID_VIDEO_IRE, MSG_SET_SELECTION, (WPARAM)IRE75, 0);
    ApplyTvMode();
}
