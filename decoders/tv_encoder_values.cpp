/*
 * Computes the two encoder register bytes from the settings passed in, without touching the
 * hardware.
 */
#include "decoders/tv_encoder.h"

/* Colour-carrier bits of register 0xCC by TVSystem. */
static const unsigned char carrierBits[TV_SYSTEM_COUNT] = {0x00, 0x80, 0xA0, 0xB0, 0xB0};

TvEncoderValues TvEncoderRegisters(const TvModeSettings &settings)
{
    // Forced modes 1 and 2 become 0 and 1, the numbering of disc_system, so one bit test serves
    // both.
    int frame = settings.frame_rate_mode > 0 ? settings.frame_rate_mode - 1 : settings.disc_system;
    int fifty_hz = (frame & 1) != 0;
    int system = settings.tv_system;
    unsigned mode = system >= 0 && system < TV_SYSTEM_COUNT ? carrierBits[system] : 0;
    if (!(settings.ire75 & 1))
        mode |= TV_MODE_SETUP_OFF;
    if (fifty_hz)
        mode |= TV_MODE_50HZ;
    unsigned output = TV_OUTPUT_BASE;
    if ((system == TV_SYSTEM_PAL_EUROPE || system == TV_SYSTEM_PAL_ARGENTINA) && !fifty_hz)
        output |= TV_OUTPUT_PAL_60HZ;
    if (settings.rgb_value & 1)
        output |= TV_OUTPUT_RGB;
    // PAL Europe at 50 Hz without set-up or RGB gives 0xA0 | 0x40 | 0x04 = 0xE4 and 0x82.
    TvEncoderValues values = {(unsigned char)mode, (unsigned char)output};
    return values;
}
