/*
 * Collects the current TV settings, has TvEncoderRegisters turn them into two bytes and writes
 * both through the selected decoder. Without a decoder that has write_register, nothing happens.
 */
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/frame_rate_state.h"
#include "decoders/tv_encoder.h"

void ApplyTvMode(void)
{
    if (VideoPageKind != VIDEO_PAGE_TV_ENCODER || !SelectedDecoder ||
        !SelectedDecoder->write_register)
        return;
    TvModeSettings settings = {TVSystem, DiscSystem, IRE75, RgbValue, FrameRateMode};
    TvEncoderValues values = TvEncoderRegisters(settings);
    SelectedDecoder->write_register(TV_ENCODER_ADDRESS, TV_ENCODER_MODE_REGISTER, values.mode);
    SelectedDecoder->write_register(TV_ENCODER_ADDRESS, TV_ENCODER_OUTPUT_REGISTER, values.output);
}
