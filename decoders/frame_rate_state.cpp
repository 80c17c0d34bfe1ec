#include "decoders/frame_rate_state.h"

unsigned char FrameRateSupport;
int FrameRateMode;
