#include <windows.h>

#include "core/settings.h"
#include "decoders/center_video_page.h"
#include "decoders/decoder_table.h"
#include "decoders/video_pages.h"

// The position in the list is the FrameRateMode value, so the order must stay. The null ends the
// list.
static const char *const frameRateItems[] = {"Disc Type", "60Hz", "50Hz", 0};
static const char *const discTypeItems[] = {"NTSC", "PAL", 0};
// In the order of the TVSystem values, from TV_SYSTEM_MULTI at 0 to TV_SYSTEM_PAL_BRAZIL at 4.
static const char *const colorSignalItems[] = {"Multi System", "NTSC", "PAL Europe",
                                               "PAL Argentina", "PAL Brazil", 0};
static const char *const offOnItems[] = {"OFF", "ON", 0};
static const char *const tvMode3Items[] = {" Multi System", " NTSC 60Hz", " PAL 50Hz", 0};
static const char *const tvMode4Items[] = {" Multi System", " NTSC 60Hz", " PAL 50Hz",
                                           " PAL 60Hz", 0};

// DISC_TYPE_ROW is an index into encoderRows and must follow the group if rows are moved. The
// group starts at x 30: with width 70 it ends at 100, clear of the RGB group at 108, while width
// 100 would reach 130 and overlap it.
enum { DISC_TYPE_ROW = 1, DISC_TYPE_WIDTH = 100, DISC_TYPE_WIDTH_WITH_RGB = 70 };

/* The RGB group is the last row, counted only while RgbPresent is set. */
static ControlEntry encoderRows[] = {
    {"BUTTONGROUP", ID_VIDEO_FRAME_RATE, 30, 10, 100, 84, "TV &Frame Rate", WS_VISIBLE,
     frameRateItems},
    {"BUTTONGROUP", ID_VIDEO_DISC_TYPE, 30, 102, DISC_TYPE_WIDTH, 64, "Disc &Type", WS_VISIBLE,
     discTypeItems},
    {"BUTTONGROUP", ID_VIDEO_COLOR_SIGNAL, 170, 10, 100, 124, "TV &Color Signal", WS_VISIBLE,
     colorSignalItems},
    {"BUTTONGROUP", ID_VIDEO_IRE, 170, 142, 100, 40, "7.5 IRE &Setup", WS_VISIBLE, offOnItems},
    {"BUTTON", ID_VIDEO_AUTO_REFRESH, 30, 182, 114, 16, "&Automatic refresh",
     WS_VISIBLE | BS_AUTOCHECKBOX, 0},
    {"BUTTON", ID_VIDEO_REFRESH, 40, 206, 80, 24, "&Refresh", WS_VISIBLE, 0},
    {"BUTTONGROUP", ID_VIDEO_RGB, 108, 102, 54, 64, "R&GB", WS_VISIBLE, offOnItems},
};
enum { ENCODER_ROWS_WITH_RGB = sizeof encoderRows / sizeof encoderRows[0] };

static ControlEntry tvMode3Rows[] = {
    {"BUTTONGROUP", ID_VIDEO_TV_MODE, 75, 26, 150, 96, "TV &Mode", WS_VISIBLE, tvMode3Items},
};
static ControlEntry tvMode4Rows[] = {
    {"BUTTONGROUP", ID_VIDEO_TV_MODE, 75, 26, 150, 120, "TV &Mode", WS_VISIBLE, tvMode4Items},
};
static ControlEntry noFeaturesRows[] = {
    {"STATIC", 0, 20, 60, 260, 16, "No supported features", WS_VISIBLE | SS_CENTER, 0},
    {"STATIC", 0, 20, 88, 260, 56,
     "The functions \"Refresh Video\" and \"Toggle 7.5 IRE\" set the TV output of a "
     "Creative Encore Dxr2 or a LuxSonor LS-220 board: choose it as Decoder to use them.",
     WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0},
};

PageTable EncoderVideoPage = {ENCODER_ROWS_WITH_RGB - 1, EncoderVideoPageProc, encoderRows};
PageTable TvModePage3 = {1, TvModePageProc, tvMode3Rows};
PageTable TvModePage4 = {1, TvModePageProc, tvMode4Rows};
PageTable NoFeaturesPage = {sizeof noFeaturesRows / sizeof noFeaturesRows[0], 0, noFeaturesRows};

PageTable *VideoPageTable(void)
{
    switch (VideoPageKind) {
    case VIDEO_PAGE_TV_ENCODER:
        // Count and width are set together on every call for this page, so the wide group also
        // comes back when RgbPresent is cleared.
        EncoderVideoPage.count = RgbPresent ? ENCODER_ROWS_WITH_RGB : ENCODER_ROWS_WITH_RGB - 1;
        encoderRows[DISC_TYPE_ROW].width =
            RgbPresent ? DISC_TYPE_WIDTH_WITH_RGB : DISC_TYPE_WIDTH;
        return &EncoderVideoPage;
    case VIDEO_PAGE_HOLLYWOOD:
    case VIDEO_PAGE_DXR3:
        return &TvModePage4;
    case VIDEO_PAGE_DXR2_FILES:
        return &TvModePage3;
    case VIDEO_PAGE_ENTERTAINMENT:
        return &CenterVideoPage;
    default:
        return &NoFeaturesPage;
    }
}
