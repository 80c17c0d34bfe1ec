/*
 * Finds a known byte pattern in a buffer and tells which of a record's variants stands behind it.
 * ScanPatchBuffer takes the records one by one: FindPattern gives the position of the match, and
 * the bytes after it are compared with the variants that PatchVariant hands out. The outcome is
 * left in the record's own state and offset.
 */
#include <string.h>

#include "decoders/patch_engine.h"

static const unsigned char frameRatePatterns[] = {
    0x66, 0x89, 0x41, 0x20, 0x83, 0xEC, 0x10, 0x83, 0xF8, 0x01,
    0x66, 0x89, 0x41, 0x18, 0x83, 0xEC, 0x10, 0x83, 0xF8, 0x01,
    0x66, 0x89, 0x41, 0x16, 0x83, 0xEC, 0x10, 0x83, 0xF8, 0x01,
};
static const unsigned char frameRateVariants[] = {
    0x74, 0x07, /* the library's own code: follows the disc */
    0xEB, 0x07, /* 60 Hz */
    0xEB, 0x11, /* 50 Hz */
};
static_assert(sizeof frameRatePatterns == 3 * 10, "three 10-byte patterns");
static_assert(sizeof frameRateVariants == 3 * 2, "three 2-byte variants");

PatchRecord FrameRatePatch = {10, 3, 2, 3, PATCH_NOT_FOUND, -1, frameRatePatterns,
                              frameRateVariants};

const unsigned char *PatchVariant(const PatchRecord *record, int variant)
{
    if (variant < 0 || variant >= record->variant_count)
        return 0;
    // Variant 2 of FrameRatePatch starts at byte 2 * 2 = 4 of its table, the pair EB 11.
    return record->variants + (size_t)variant * record->variant_length;
}

static long FindPattern(const unsigned char *data, size_t size, const PatchRecord *record)
{
    size_t p = record->pattern_length;
    // A zero-length pattern would match at position 0 of whatever data is given, so it counts as
    // not found.
    if (p == 0 || size < p)
        return -1;
    for (size_t at = 0; at + p <= size; ++at)
        for (int i = 0; i < record->pattern_count; ++i)
            if (memcmp(data + at, record->patterns + (size_t)i * p, p) == 0)
                return (long)at;
    return -1;
}

void ScanPatchBuffer(const unsigned char *data, size_t size, PatchRecord *records, int count)
{
    for (int r = 0; r < count; ++r) {
        PatchRecord *record = &records[r];
        long at = FindPattern(data, size, record);
        if (at < 0) {
            record->offset = -1;
            record->state = PATCH_NOT_FOUND;
            continue;
        }
        size_t offset = (size_t)at + record->pattern_length;
        record->offset = (long)offset;
        record->state = PATCH_UNKNOWN_VARIANT;
        size_t v = record->variant_length;
        // The site is known but the data ends inside it: offset stays set and state stays
        // PATCH_UNKNOWN_VARIANT.
        if (offset + v > size)
            continue;
        for (int i = 0; i < record->variant_count; ++i)
            if (memcmp(data + offset, PatchVariant(record, i), v) == 0) {
                record->state = (signed char)i;
                break;
            }
    }
}
