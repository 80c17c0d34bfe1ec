/*
 * Carries TV setting changes from the Video pages to the decoder. ChooseFrameRate reads a group's
 * selection, SetFrameRate has the decoder accept it, and ApplyTvMode brings the encoder registers
 * in line.
 */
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
    // Stored before ApplyTvMode, which reads FrameRateMode to compute the registers.
    FrameRateMode = option;
    ApplyTvMode();
    return 1;
}

void ChooseFrameRate(HWND group)
{
    // Cleared first, so that a text left from an earlier failure is not shown for this one.
    FrameRateFailureText = 0;
    if (!SetFrameRate((int)SendMessageA(group, MSG_GET_SELECTION, 0, 0))) {
        const char *text = FrameRateFailureText;
        FrameRateFailureText = 0;
        ErrorBox("%s", text ? text : "Unable to change the framerate");
        SendMessageA(group, MSG_SET_SELECTION, (WPARAM)FrameRateMode, 0);
    }
}

void WithholdForcedRates(HWND group)
{
    if (!group || !ForcedRatesWithheld)
        return;
    // The first missing item number ends the loop. Item 0, which follows the disc, stays enabled.
    for (int item = 1; GetDlgItem(group, item); ++item)
        SendMessageA(group, MSG_ENABLE_CONTROL, (WPARAM)item, 0);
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
