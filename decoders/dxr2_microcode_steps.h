/* The Dxr2's microcode exchange as steps on a table of file operations:
 * which file goes where, in which order, and what is put back when a step
 * fails. Window-free; the Win32 operations are in dxr2_frame_rate.cpp.
 *
 * At every step the board's own microcode is whole as "DVD1.UX" or as
 * "FIRMWARE.OLD": the image is written to a file of its own, checked, and
 * only then renamed into place, and a "DVD1.UX" that is the image or a cut
 * off piece of it is never moved over "FIRMWARE.OLD". */
#ifndef MIRABEAM_DXR2_MICROCODE_STEPS_H
#define MIRABEAM_DXR2_MICROCODE_STEPS_H

#include <stddef.h>

/* The microcode image, resource "BIN". */
enum { MICROCODE_SIZE = 141378, MICROCODE_VERSION_OFFSET = 832 };
#define MICROCODE_VERSION "30Sep98/16312.21CUBE"

/* Files of the "Encore" driver folder that a change works on. */
enum Dxr2File {
    DXR2_FILE_MICROCODE,  /* "DVD1.UX"                                    */
    DXR2_FILE_SAVED,      /* "FIRMWARE.OLD": the board's own, while forced */
    DXR2_FILE_NEW_IMAGE,  /* the image being written, before it is moved   */
    /* A file that a replace by hand (Windows 95, see MoveDriverFile) put
     * aside and did not remove because it was cut short, when it holds the
     * image or a cut-off image; missing when there is none. */
    DXR2_FILE_ASIDE,
    DXR2_FILE_COUNT
};

/* What a file holds. */
enum MicrocodeKind {
    MICROCODE_MISSING,
    MICROCODE_IMAGE,    /* the image: every byte of it, or another copy's
                           image (its size and version text)                */
    MICROCODE_CUT_OFF,  /* the start of the image, then nothing or zero bytes */
    MICROCODE_OTHER,    /* anything else: the board's own microcode          */
    MICROCODE_UNREADABLE /* there, but it cannot be read (held open by another
                            program, no access): no evidence of what it is   */
};

/* The kind of a microcode file's bytes; image is the embedded image (null
 * when the build has none: then only a file of zero bytes, no longer than
 * an image, is cut off). */
MicrocodeKind ClassifyMicrocode(const unsigned char *bytes, size_t size, const unsigned char *image,
                                size_t image_size);

/* The operations a change is made of; each returns 1 on success. */
struct Dxr2FileOps {
    /* What the file holds; for the saved and the new file only whether it
     * is there (MICROCODE_MISSING or MICROCODE_OTHER) counts. Any file whose
     * presence or bytes cannot be read is MICROCODE_UNREADABLE. */
    MicrocodeKind (*kind)(int file);
    /* Writes the whole image as file and reads it back: 1 only when the
     * file holds every byte of it. */
    int (*write_image)(int file);
    /* Renames from to to, replacing to. */
    int (*move)(int from, int to);
    /* Deletes the file; 1 also when it is not there. */
    int (*remove)(int file);
    /* Writes variant (0 follow the disc, 1 60 Hz, 2 50 Hz) into the library. */
    int (*patch_library)(int variant);
};

/* The files for a change from FrameRateMode from_mode to option, the
 * library last. 1 on success; on failure what the change did is put back,
 * so that the files agree with from_mode. Following the disc (option 0)
 * looks at the files whatever from_mode says. */
int Dxr2ChangeFiles(const Dxr2FileOps *ops, int from_mode, int option);

/* 1 when "DVD1.UX" or "FIRMWARE.OLD" cannot be read: then a change and a
 * repair touch nothing and fail. */
int Dxr2FilesUnreadable(const Dxr2FileOps *ops);

/* Undoes what a change cut short (the program ended, the power failed)
 * left: a file put aside holding the image goes back as a missing
 * "DVD1.UX" (else it is removed); with the library following the disc
 * (variant 0), the board's file goes back from "FIRMWARE.OLD" over the
 * image, a cut-off image or a missing "DVD1.UX"; a new image left behind
 * is removed. 0 when a file could not be read (nothing was changed) or the
 * board's file could not be moved back. */
int Dxr2RepairFiles(const Dxr2FileOps *ops, int variant);

#endif
