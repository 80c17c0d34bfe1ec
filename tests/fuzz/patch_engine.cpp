/* The patch engine on any driver file: the frame-rate record of
 * CTMPGHAL.DLL and a record made from the input itself. After a scan the
 * state is "not found", "unknown variant" or a variant of the record; the
 * offset lies inside the file, right after the first place where a pattern
 * stands; a variant found stands there whole, and no earlier variant does. */
#include <string.h>

#include <vector>

#include "decoders/patch_engine.h"
#include "fuzz_check.h"

namespace {

bool PatternAt(const unsigned char *file, size_t size, size_t at, const PatchRecord &record)
{
    size_t p = record.pattern_length;
    if (at + p > size)
        return false;
    for (int i = 0; i < record.pattern_count; ++i)
        if (memcmp(file + at, record.patterns + (size_t)i * p, p) == 0)
            return true;
    return false;
}

void CheckScan(const unsigned char *file, size_t size, PatchRecord record)
{
    record.state = 77;
    record.offset = 12345;
    ScanPatchBuffer(file, size, &record, 1);
    size_t p = record.pattern_length, v = record.variant_length;
    if (record.state == PATCH_NOT_FOUND) {
        FUZZ_CHECK(record.offset == -1);
        for (size_t at = 0; at < size; ++at)
            FUZZ_CHECK(!PatternAt(file, size, at, record));
        return;
    }
    FUZZ_CHECK(record.state == PATCH_UNKNOWN_VARIANT ||
               (record.state >= 0 && record.state < record.variant_count));
    FUZZ_CHECK(record.offset >= (long)p && (size_t)record.offset <= size);
    size_t at = (size_t)record.offset - p;
    FUZZ_CHECK(PatternAt(file, size, at, record));
    for (size_t earlier = 0; earlier < at; ++earlier)
        FUZZ_CHECK(!PatternAt(file, size, earlier, record));
    size_t offset = (size_t)record.offset;
    int first_variant = PATCH_UNKNOWN_VARIANT;
    for (int i = 0; i < record.variant_count && first_variant < 0; ++i)
        if (offset + v <= size && memcmp(file + offset, PatchVariant(&record, i), v) == 0)
            first_variant = i;
    FUZZ_CHECK(record.state == first_variant);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    /* The file in a buffer of its own size: a read past it stops the run. */
    std::vector<unsigned char> file(data, data + size);
    CheckScan(file.data(), file.size(), FrameRatePatch);

    /* A record from the front of the input: P 1..16, 0..4 patterns,
     * V 1..4, 0..4 variants; the rest is the file. */
    if (size < 2)
        return 0;
    PatchRecord record = {};
    record.pattern_length = (unsigned char)(1 + (data[0] & 15));
    record.pattern_count = (unsigned char)((data[0] >> 4) % 5);
    record.variant_length = (unsigned char)(1 + data[1] % 4);
    record.variant_count = (unsigned char)((data[1] >> 4) % 5);
    size_t patterns = (size_t)record.pattern_length * record.pattern_count;
    size_t variants = (size_t)record.variant_length * record.variant_count;
    if (size < 2 + patterns + variants)
        return 0;
    std::vector<unsigned char> pattern_bytes(data + 2, data + 2 + patterns);
    std::vector<unsigned char> variant_bytes(data + 2 + patterns, data + 2 + patterns + variants);
    record.patterns = pattern_bytes.data();
    record.variants = variant_bytes.data();
    std::vector<unsigned char> rest(data + 2 + patterns + variants, data + size);
    CheckScan(rest.data(), rest.size(), record);
    FUZZ_CHECK(PatchVariant(&record, -1) == 0 && PatchVariant(&record, record.variant_count) == 0);
    return 0;
}
