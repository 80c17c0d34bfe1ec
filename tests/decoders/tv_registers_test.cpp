/* The TV encoder's two register values over every setting they depend on,
 * against the table of carrier, set-up, frame and RGB bits. */
#include <gtest/gtest.h>

#include "decoders/tv_encoder.h"

namespace {

struct Row {
    int tv_system;
    unsigned mode;       /* 0xCC without set-up-off and 50 Hz bits */
    unsigned output_60;  /* 0xCE at 60 Hz without RGB              */
    unsigned output_50;  /* 0xCE at 50 Hz without RGB              */
};

const Row kRows[] = {
    {TV_SYSTEM_MULTI, 0x00, 0x82, 0x82},
    {TV_SYSTEM_NTSC, 0x80, 0x82, 0x82},
    {TV_SYSTEM_PAL_EUROPE, 0xA0, 0x8A, 0x82},
    {TV_SYSTEM_PAL_ARGENTINA, 0xB0, 0x8A, 0x82},
    {TV_SYSTEM_PAL_BRAZIL, 0xB0, 0x82, 0x82},
};

/* The frame a setting pair gives: FrameRateMode 1/2 force 60/50 Hz, 0
 * follows DiscSystem. */
struct Frame {
    int frame_rate_mode, disc_system;
    bool fifty_hz;
};

const Frame kFrames[] = {
    {0, 0, false}, {0, 1, true}, {1, 0, false}, {1, 1, false}, {2, 0, true}, {2, 1, true},
};

TEST(TvEncoderRegisters, EverySystemFrameSetupAndRgb)
{
    for (const Row &row : kRows)
        for (const Frame &frame : kFrames)
            for (int ire75 = 0; ire75 <= 1; ++ire75)
                for (int rgb = 0; rgb <= 1; ++rgb) {
                    TvModeSettings settings = {row.tv_system, frame.disc_system, ire75, rgb,
                                               frame.frame_rate_mode};
                    TvEncoderValues values = TvEncoderRegisters(settings);
                    unsigned mode = row.mode | (ire75 ? 0 : 0x40) | (frame.fifty_hz ? 0x04 : 0);
                    unsigned output =
                        (frame.fifty_hz ? row.output_50 : row.output_60) | (rgb ? 0x40 : 0);
                    SCOPED_TRACE(testing::Message()
                                 << "TVSystem " << row.tv_system << " FrameRateMode "
                                 << frame.frame_rate_mode << " DiscSystem " << frame.disc_system
                                 << " IRE75 " << ire75 << " RGB " << rgb);
                    EXPECT_EQ(mode, values.mode);
                    EXPECT_EQ(output, values.output);
                }
}

TEST(TvEncoderRegisters, ExamplesOfTheTable)
{
    /* PAL Europe, 50 Hz, set-up off, no RGB; NTSC at 60 Hz with set-up. */
    TvEncoderValues pal = TvEncoderRegisters({TV_SYSTEM_PAL_EUROPE, 1, 0, 0, 0});
    EXPECT_EQ(0xE4, pal.mode);
    EXPECT_EQ(0x82, pal.output);
    TvEncoderValues ntsc = TvEncoderRegisters({TV_SYSTEM_NTSC, 0, 1, 0, 0});
    EXPECT_EQ(0x80, ntsc.mode);
    EXPECT_EQ(0x82, ntsc.output);
}

}  // namespace
