#include <string.h>

#include "decoders/dxr2_microcode_steps.h"
#include "decoders/frame_rate_rules.h"

static int HasImageMarks(const unsigned char *bytes, size_t size)
{
    return size == MICROCODE_SIZE && memcmp(bytes + MICROCODE_VERSION_OFFSET, MICROCODE_VERSION,
                                            sizeof MICROCODE_VERSION - 1) == 0;
}

MicrocodeKind ClassifyMicrocode(const unsigned char *bytes, size_t size, const unsigned char *image,
                                size_t image_size)
{
    if (image && size == image_size && memcmp(bytes, image, size) == 0)
        return MICROCODE_IMAGE;
    /* The start of the image, then only what a disk gives a file whose
     * length was set before its bytes were written. */
    if (size <= (image ? image_size : (size_t)MICROCODE_SIZE)) {
        size_t same = 0;
        while (image && same < size && bytes[same] == image[same])
            ++same;
        while (same < size && bytes[same] == 0)
            ++same;
        if (same == size)
            return MICROCODE_CUT_OFF;
    }
    /* Another copy's image. */
    return HasImageMarks(bytes, size) ? MICROCODE_IMAGE : MICROCODE_OTHER;
}

static int Exists(const Dxr2FileOps *ops, int file)
{
    return ops->kind(file) != MICROCODE_MISSING;
}

static void RemoveNewImage(const Dxr2FileOps *ops)
{
    if (Exists(ops, DXR2_FILE_NEW_IMAGE))
        ops->remove(DXR2_FILE_NEW_IMAGE);
}

/* The board's file back from "FIRMWARE.OLD" wherever "DVD1.UX" is not the
 * board's own (the image, a cut-off image, or none). A "DVD1.UX" of the
 * board's (the driver was installed again) keeps both files. 0 only when
 * the move failed; *moved says whether it was made. */
static int RestoreBoardFile(const Dxr2FileOps *ops, int *moved)
{
    *moved = 0;
    RemoveNewImage(ops);
    MicrocodeKind saved = ops->kind(DXR2_FILE_SAVED);
    MicrocodeKind now = ops->kind(DXR2_FILE_MICROCODE);
    if (saved == MICROCODE_UNREADABLE || now == MICROCODE_UNREADABLE)
        return 0;
    if (saved == MICROCODE_MISSING || now == MICROCODE_OTHER)
        return 1;
    if (!ops->move(DXR2_FILE_SAVED, DXR2_FILE_MICROCODE))
        return 0;
    *moved = 1;
    return 1;
}

/* The image as "DVD1.UX", the board's own file kept as "FIRMWARE.OLD".
 * The image is written and checked under a name of its own first; a
 * "DVD1.UX" that is a cut-off image is no board's file: it is replaced and
 * "FIRMWARE.OLD" kept. When a step fails, the board's file is put back as
 * "DVD1.UX". *installed says whether the image was moved in. */
static int InstallImage(const Dxr2FileOps *ops, int *installed)
{
    *installed = 0;
    MicrocodeKind before = ops->kind(DXR2_FILE_MICROCODE);
    if (before == MICROCODE_IMAGE)
        return 1;
    if (before == MICROCODE_UNREADABLE || ops->kind(DXR2_FILE_SAVED) == MICROCODE_UNREADABLE)
        return 0;
    if (ops->write_image(DXR2_FILE_NEW_IMAGE) &&
        (before != MICROCODE_OTHER || ops->move(DXR2_FILE_MICROCODE, DXR2_FILE_SAVED)) &&
        ops->move(DXR2_FILE_NEW_IMAGE, DXR2_FILE_MICROCODE)) {
        *installed = 1;
        return 1;
    }
    int moved = 0;
    RestoreBoardFile(ops, &moved);
    return 0;
}

int Dxr2FilesUnreadable(const Dxr2FileOps *ops)
{
    return ops->kind(DXR2_FILE_MICROCODE) == MICROCODE_UNREADABLE ||
           ops->kind(DXR2_FILE_SAVED) == MICROCODE_UNREADABLE;
}

int Dxr2ChangeFiles(const Dxr2FileOps *ops, int from_mode, int option)
{
    /* A file that cannot be read tells nothing: nothing is touched. */
    if (Dxr2FilesUnreadable(ops))
        return 0;
    int image = ops->kind(DXR2_FILE_MICROCODE) == MICROCODE_IMAGE;
    int changed = 0;
    switch (Dxr2MicrocodeStepFor(from_mode, option, image)) {
    case MICROCODE_REFUSE:
        return 0;
    case MICROCODE_KEEP:
        break;
    case MICROCODE_BACKUP_INSTALL:
        if (!InstallImage(ops, &changed))
            return 0;
        break;
    case MICROCODE_RESTORE:
        if (!RestoreBoardFile(ops, &changed))
            return 0;
        break;
    }
    /* Following the disc already: the library holds variant 0. */
    if (option == 0 && from_mode == 0)
        return 1;
    if (ops->patch_library(option))
        return 1;
    int again = 0;
    if (changed && option > 0)
        RestoreBoardFile(ops, &again);
    else if (changed)
        InstallImage(ops, &again);
    return 0;
}

/* A replace cut short after it put the target aside: the image or a
 * cut-off image that was "DVD1.UX" (no other file is ever a replace's
 * target while it holds them) goes back where "DVD1.UX" is missing, and
 * is removed where "DVD1.UX" stands again. */
static void TakeBackAside(const Dxr2FileOps *ops)
{
    MicrocodeKind aside = ops->kind(DXR2_FILE_ASIDE);
    if (aside != MICROCODE_IMAGE && aside != MICROCODE_CUT_OFF)
        return;
    if (ops->kind(DXR2_FILE_MICROCODE) == MICROCODE_MISSING)
        ops->move(DXR2_FILE_ASIDE, DXR2_FILE_MICROCODE);
    else
        ops->remove(DXR2_FILE_ASIDE);
}

int Dxr2RepairFiles(const Dxr2FileOps *ops, int variant)
{
    if (Dxr2FilesUnreadable(ops))
        return 0;
    TakeBackAside(ops);
    if (variant != 0) {
        RemoveNewImage(ops);
        return 1;
    }
    int moved = 0;
    return RestoreBoardFile(ops, &moved);
}
