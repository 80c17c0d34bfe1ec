/* The Video tab: one page per decoder's features, the frame-rate change,
 * and the two general functions that re-apply the TV mode. */
#ifndef MIRABEAM_VIDEO_PAGES_H
#define MIRABEAM_VIDEO_PAGES_H

#include <windows.h>

#include "ui/page.h"

/* Controls of the Video pages. The TV Mode pages' group is 300 too. */
enum {
    ID_VIDEO_FRAME_RATE = 300,
    ID_VIDEO_DISC_TYPE = 301,
    ID_VIDEO_COLOR_SIGNAL = 302,
    ID_VIDEO_IRE = 303,
    ID_VIDEO_AUTO_REFRESH = 305,
    ID_VIDEO_REFRESH = 306,
    ID_VIDEO_RGB = 307,
    ID_VIDEO_TV_MODE = 300
};

extern PageTable EncoderVideoPage, TvModePage3, TvModePage4, NoFeaturesPage;

LRESULT CALLBACK EncoderVideoPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK TvModePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

/* The page for the current VideoPageKind; the encoder page gets its RGB
 * group (and the narrow Disc Type group) while RgbPresent is set. */
PageTable *VideoPageTable(void);
/* Hands VideoPageTable() to the Video tab of the main window's tab sheet. */
void ChooseVideoPage(void);

/* Changes FrameRateMode through the selected decoder; 1 on success (also
 * when option is already in force), 0 with FrameRateMode unchanged. */
int SetFrameRate(int option);
/* A frame-rate group's choice: SetFrameRate with its selection; when that
 * fails, "Unable to change the framerate" (or the decoder's own
 * FrameRateFailureText) and the group back on FrameRateMode. */
void ChooseFrameRate(HWND group);
/* Disables the forced items (1 and up) of a frame-rate group while
 * ForcedRatesWithheld is set; items that are not there are skipped. */
void WithholdForcedRates(HWND group);
/* "Refresh Video": writes the TV mode again. */
void RefreshVideo(void);
/* "Toggle 7.5 IRE": flips IRE75, shows it on a shown Video page, writes it. */
void ToggleIre75(void);

#endif
