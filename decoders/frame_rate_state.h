/* Frame-rate state of the selected player, shown by the Video pages. */
#ifndef MIRABEAM_FRAME_RATE_STATE_H
#define MIRABEAM_FRAME_RATE_STATE_H

/* 0: no frame-rate control; 1: only the forced rates; 2: every option. */
extern unsigned char FrameRateSupport;
/* 0 follows the disc type; 1 and higher force a mode. */
extern int FrameRateMode;
/* Not 0: the forced options are shown disabled, because what forcing a
 * rate needs is not in this copy of the program (the Dxr2 microcode image). */
extern unsigned char ForcedRatesWithheld;
/* Set by a decoder's set_frame_rate that fails with a sentence of its own
 * for the user; shown instead of the common one, then cleared. */
extern const char *FrameRateFailureText;

/* All back to 0, before a newly selected player's hook sets them. */
void ResetFrameRateState(void);

#endif
