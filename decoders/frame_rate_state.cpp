#include "decoders/frame_rate_state.h"

unsigned char FrameRateSupport;
int FrameRateMode;

void ResetFrameRateState(void)
{
    FrameRateSupport = 0;
    FrameRateMode = 0;
}
