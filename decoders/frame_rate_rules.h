/* Window-free rules of the forced frame rates: the Dxr2 microcode step of a
 * change, the cropping heights, the Dxr3 "TVFormat" numbering. */
#ifndef MIRABEAM_FRAME_RATE_RULES_H
#define MIRABEAM_FRAME_RATE_RULES_H

#include <stddef.h>

/* Dxr2 options (also FrameRateMode and the library variant). */
enum { DXR2_FOLLOW_DISC = 0, DXR2_60HZ = 1, DXR2_50HZ = 2, DXR2_OPTION_COUNT = 3 };

/* What a Dxr2 change does to the microcode file before the library is
 * patched. */
enum Dxr2MicrocodeStep {
    MICROCODE_REFUSE,         /* the change fails, nothing is touched            */
    MICROCODE_KEEP,           /* nothing to do with the files                    */
    MICROCODE_BACKUP_INSTALL, /* "DVD1.UX" -> "FIRMWARE.OLD", then the image      */
    MICROCODE_RESTORE         /* "FIRMWARE.OLD" -> "DVD1.UX" where the files say so */
};

/* The step from FrameRateMode from_mode to option, given whether "DVD1.UX"
 * holds the image now. A "DVD1.UX" that already is the image is never moved
 * over "FIRMWARE.OLD", which keeps the board's own microcode. Following the
 * disc restores whatever the mode was: the files are looked at, since a
 * change cut short leaves the mode at 0 with the image in place. */
Dxr2MicrocodeStep Dxr2MicrocodeStepFor(int from_mode, int option, int image_installed);

/* Cropping heights ("240" or "288") for the NTSC and PAL values of option. */
const char *NtscCroppingHeight(int option);
const char *PalCroppingHeight(int option);

/* Puts the three characters of height into text right after its third
 * blank; when text ends within them, it then ends after them. text holds
 * at most size bytes with its zero. 0 (text unchanged) when text has fewer
 * than three blanks or the result would not fit. */
int PutCroppingHeight(char *text, size_t size, const char *height);

/* "TVFormat" of the Dxr3 player from mode (option + 1), and back: 2 and 3
 * exchanged, other values as they are. */
unsigned long ExchangeTvFormat(unsigned long value);

#endif
