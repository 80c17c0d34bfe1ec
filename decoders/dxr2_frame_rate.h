/* The Dxr2's forced frame rate: the board's microcode file exchanged for
 * the embedded image, two bytes of the driver library patched, the driver's
 * cropping heights set; and the hook that reads that state when a Creative
 * player is selected. */
#ifndef MIRABEAM_DXR2_FRAME_RATE_H
#define MIRABEAM_DXR2_FRAME_RATE_H

#include "decoders/dxr2_microcode_steps.h"
#include "players/catalogue.h"

/* The microcode image (MICROCODE_SIZE bytes), resource "BIN". */
#define MICROCODE_RESOURCE "BIN"
/* What a forced rate tells the user when the build carries no image. */
#define DXR2_NO_IMAGE_TEXT \
    "This copy of Mirabeam was built without the Dxr2 microcode image, so it cannot force the frame rate."
/* What a change tells the user when "DVD1.UX" or "FIRMWARE.OLD" cannot be
 * read: nothing has been changed. */
#define DXR2_UNREADABLE_TEXT \
    "Mirabeam cannot read the Dxr2 microcode file DVD1.UX or FIRMWARE.OLD (another program may have it open), so it has changed nothing. Close that program and try again."

/* Files of the "Encore" driver folder. */
#define DXR2_MICROCODE_FILE "DVD1.UX"
#define DXR2_SAVED_MICROCODE_FILE "FIRMWARE.OLD"
#define DXR2_LIBRARY_FILE "CTMPGHAL.DLL"
/* The image while it is written, before it is renamed to "DVD1.UX". */
#define DXR2_NEW_IMAGE_FILE "MIRABEAM.UX"

/* Under HKEY_LOCAL_MACHINE: the driver's cropping values "MPEG_NTSC" and
 * "MPEG_PAL". */
#define DXR2_CROPPINGS_KEY \
    "SOFTWARE\\Creative Tech\\PC-DVD\\Encore\\Drivers\\Video Config\\Configuration\\Croppings"

/* option: 0 follow the disc, 1 60 Hz, 2 50 Hz. The Dxr2 row's
 * set_frame_rate; 1 on success. */
int SetDxr2FrameRate(int option);

/* Writes the image to path: the resource "BIN" (in-process tests put a
 * writer that fails here). What it wrote counts only when the file then
 * holds every byte of the image. */
extern int (*WriteMicrocodeImage)(const char *path);

/* The file operations of a change on the "Encore" folder (Dxr2File
 * numbers), and the table that changes use (tests put one that fails at a
 * chosen step). */
extern const Dxr2FileOps Dxr2WindowsFiles;
extern const Dxr2FileOps *Dxr2DriverFiles;

/* 1 when this executable carries the resource "BIN" (a build given a real
 * image); without it the forced rates change nothing and are withheld. */
extern int (*MicrocodeImageEmbedded)(void);

/* "DVD1.UX" has the image's size and version text. */
int Dxr2ImageInstalled(void);

/* Renames a file of the "Encore" folder, replacing the target; 1 on
 * success. Where MoveFileEx fails (Windows 95 has none), the target is
 * renamed aside, the source moved and only then the target removed. */
int MoveDriverFile(const char *from, const char *to);

/* The fourth field of "MPEG_NTSC" and "MPEG_PAL" for option; a missing key
 * or value, or a value of fewer than four fields, changes nothing. */
void SetCroppings(int option);

/* on_selected of players 1 and 5: FrameRateSupport and FrameRateMode from
 * the Dxr2 driver library or the Dxr3 player's TV mode. On the Dxr2 what a
 * change cut short left in the driver folder is undone first
 * (Dxr2RepairFiles), so that the files agree with the library. */
void CreativePlayerHook(const PlayerEntry *entry);

/* For "uninstall": a forced rate found in the driver library is set back to
 * following the disc (the board's microcode and the library's bytes back,
 * the croppings as the disc wants them), and what a cut-short change left is
 * undone; no player is stopped and nothing is asked. 1 when the driver
 * folder follows the disc afterwards or holds no Dxr2 driver. */
int Dxr2PutBackDiscRate(void);

#endif
