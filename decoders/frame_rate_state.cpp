/*
 * Holds the frame-rate globals and clears all four together, so no old value survives.
 */
#include "decoders/frame_rate_state.h"

unsigned char FrameRateSupport;
int FrameRateMode;
unsigned char ForcedRatesWithheld;
const char *FrameRateFailureText;

void ResetFrameRateState(void)
{
    FrameRateSupport = 0;
    FrameRateMode = 0;
    ForcedRatesWithheld = 0;
    FrameRateFailureText = 0;
}
