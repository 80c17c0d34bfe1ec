/* Frame-rate state of the selected player, shown by the Video pages. */
#ifndef MIRABEAM_FRAME_RATE_STATE_H
#define MIRABEAM_FRAME_RATE_STATE_H

/* 0: no frame-rate control; 1: only the forced rates; 2: every option. */
extern unsigned char FrameRateSupport;
/* 0 follows the disc type; 1 and higher force a mode. */
extern int FrameRateMode;

/* Both back to 0, before a newly selected player's hook sets them. */
void ResetFrameRateState(void);

#endif
