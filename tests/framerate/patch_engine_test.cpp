/* The patch engine on byte buffers: where a pattern is found, which variant
 * follows it, and files that hold none or an unknown one. */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "decoders/patch_engine.h"

namespace {

// Runs the scanner over small files built in memory and checks the two results it leaves in a
// record: state, the number of the variant found after the pattern, and offset, where that variant
// begins. The frame rate record is tried with each of its patterns and at the edges of a buffer,
// then several records share one buffer. Variant lookup by number is checked last.
typedef std::vector<unsigned char> Bytes;

// The three patterns differ only in their fourth byte, so a match has to compare all ten bytes.
const Bytes kPattern0 = {0x66, 0x89, 0x41, 0x20, 0x83, 0xEC, 0x10, 0x83, 0xF8, 0x01};
const Bytes kPattern1 = {0x66, 0x89, 0x41, 0x18, 0x83, 0xEC, 0x10, 0x83, 0xF8, 0x01};
const Bytes kPattern2 = {0x66, 0x89, 0x41, 0x16, 0x83, 0xEC, 0x10, 0x83, 0xF8, 0x01};
// The order gives the state expected in the cases: kFollow is 0, k60 is 1 and k50 is 2.
const Bytes kFollow = {0x74, 0x07}, k60 = {0xEB, 0x07}, k50 = {0xEB, 0x11};

// The bytes run from 0x90 to 0x96 and repeat. None is 0x66, the first byte of the patterns, so
// filler cannot begin a match.
Bytes Filler(size_t n)
{
    Bytes b;
    for (size_t i = 0; i < n; ++i)
        b.push_back((unsigned char)(0x90 + i % 7));
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct ScanCase {
    const char *what;
    Bytes file;
    int state;
    // Start of the variant, not of the pattern: 300 filler bytes and a pattern of 10 give 310. An
    // unknown variant still reports its place; only a missing pattern gives -1.
    long offset;
};

TEST(PatchEngine, FrameRateRecordFindsSiteAndVariant)
{
    const ScanCase cases[] = {
        {"pattern 0 at the start, own code", Join({kPattern0, kFollow, Filler(20)}), 0, 10},
        {"pattern 1 in the middle, 60 Hz", Join({Filler(300), kPattern1, k60, Filler(9)}), 1, 310},
        {"pattern 2 at the very end, 50 Hz", Join({Filler(5), kPattern2, k50}), 2, 15},
        {"no pattern", Filler(400), PATCH_NOT_FOUND, -1},
        {"empty file", Bytes(), PATCH_NOT_FOUND, -1},
        {"pattern cut by the end", Join({Filler(5), Bytes(kPattern0.begin(), kPattern0.end() - 1)}),
         PATCH_NOT_FOUND, -1},
        {"unknown bytes after the pattern", Join({Filler(8), kPattern0, {0x74, 0x08}, Filler(3)}),
         PATCH_UNKNOWN_VARIANT, 18},
        {"pattern too close to the end for a variant", Join({Filler(8), kPattern1, {0xEB}}),
         PATCH_UNKNOWN_VARIANT, 18},
        {"pattern last in the file", Join({Filler(8), kPattern2}), PATCH_UNKNOWN_VARIANT, 18},
        {"first position wins over pattern order",
         Join({Filler(4), kPattern2, k50, kPattern0, kFollow}), 2, 14},
        {"overlapping start: a match one byte on",
         Join({{0x66}, kPattern0, k60}), 1, 11},
    };
    for (const ScanCase &c : cases) {
        PatchRecord record = FrameRatePatch;
        // Values that no case expects, so a scan that leaves the record alone when it finds
        // nothing is noticed.
        record.state = 5;
        record.offset = 1234;
        ScanPatchBuffer(c.file.data(), c.file.size(), &record, 1);
        EXPECT_EQ(c.state, record.state) << c.what;
        EXPECT_EQ(c.offset, record.offset) << c.what;
    }
}

TEST(PatchEngine, SeveralRecordsEachSearchTheWholeBuffer)
{
    static const unsigned char patternsA[] = {'A', 'B', 'C'};
    static const unsigned char variantsA[] = {'1', '2', '3'};
    static const unsigned char patternsB[] = {'X', 'Y', 'Q', 'R'};
    static const unsigned char variantsB[] = {'7', '7', '8', '8'};
    PatchRecord records[3] = {
        {3, 1, 1, 3, -1, -1, patternsA, variantsA},
        {2, 2, 2, 2, -1, -1, patternsB, variantsB},
        {3, 1, 1, 3, -1, -1, patternsA, variantsA},
    };
    // "ABC" lies at 8, so its variant is at 11, and '3' is the third one, state 2. "QR" lies at 0
    // with "88" at 2, state 1, although "XY" comes first in the record.
    const std::string file = "QR88....ABC3..XY77";
    ScanPatchBuffer((const unsigned char *)file.data(), file.size(), records, 3);
    EXPECT_EQ(2, records[0].state);
    EXPECT_EQ(11, records[0].offset);
    EXPECT_EQ(1, records[1].state) << "the second pattern lies first in the file";
    EXPECT_EQ(2, records[1].offset);
    EXPECT_EQ(records[0].state, records[2].state);
    EXPECT_EQ(records[0].offset, records[2].offset);
}

TEST(PatchEngine, VariantsByNumber)
{
    // The variant comes back as a bare pointer without a length, so the two bytes are copied by
    // range before they are compared.
    EXPECT_EQ(Bytes(kFollow), Bytes(PatchVariant(&FrameRatePatch, 0), PatchVariant(&FrameRatePatch, 0) + 2));
    EXPECT_EQ(Bytes(k50), Bytes(PatchVariant(&FrameRatePatch, 2), PatchVariant(&FrameRatePatch, 2) + 2));
    EXPECT_EQ(nullptr, PatchVariant(&FrameRatePatch, 3));
    EXPECT_EQ(nullptr, PatchVariant(&FrameRatePatch, -1));
}

}  // namespace
