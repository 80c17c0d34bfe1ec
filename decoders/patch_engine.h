/* Patch records: byte patterns that locate a patch site in a file and the
 * byte sequences (variants) that may stand right after it. Window-free. */
#ifndef MIRABEAM_PATCH_ENGINE_H
#define MIRABEAM_PATCH_ENGINE_H

#include <stddef.h>

enum {
    PATCH_NOT_FOUND = -1,        /* state: no pattern in the file                */
    PATCH_UNKNOWN_VARIANT = -2   /* state: a pattern, followed by no known variant */
};

struct PatchRecord {
    unsigned char pattern_length;  /* P: bytes per search pattern    */
    unsigned char pattern_count;
    unsigned char variant_length;  /* V: bytes per variant           */
    unsigned char variant_count;
    /* After a scan: the variant found, or PATCH_NOT_FOUND / PATCH_UNKNOWN_VARIANT.
     * Before a write: the variant to write. */
    signed char state;
    /* After a scan: first byte after the pattern, -1 when not found. */
    long offset;
    const unsigned char *patterns;  /* pattern_count x P bytes */
    const unsigned char *variants;  /* variant_count x V bytes */
};

/* For each record, searches data from its start: at positions 0, 1, ...
 * up to size - P the patterns are tried in order and the first position at
 * which any matches is taken. Fills state and offset. Bytes past the end of
 * data match no variant. */
void ScanPatchBuffer(const unsigned char *data, size_t size, PatchRecord *records, int count);

/* The bytes of variant number variant, or null when the record has none
 * of that number. */
const unsigned char *PatchVariant(const PatchRecord *record, int variant);

/* The record for the Creative driver library "CTMPGHAL.DLL": its variant
 * is FrameRateMode (0 follows the disc, 1 60 Hz, 2 50 Hz). Its state and
 * offset are those of the last scan; it starts unscanned (-1, -1). */
extern PatchRecord FrameRatePatch;

#endif
