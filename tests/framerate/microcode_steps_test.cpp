/* The Dxr2 microcode exchange on a model of the driver folder: every path
 * from every state, with a failure, or the end of the program, at each
 * file operation in turn. After every operation the board's own microcode
 * must be whole as "DVD1.UX" or "FIRMWARE.OLD"; after a failure the files
 * must agree with the mode; after an end the next start puts them right. */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

#include "decoders/dxr2_microcode_steps.h"
#include "support/failure_injector.h"

namespace {

TEST(ClassifyMicrocode, ImagePiecesOfItAndEverythingElse)
{
    std::vector<unsigned char> image(MICROCODE_SIZE);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (unsigned char)(i * 7 + 1);
    memcpy(&image[MICROCODE_VERSION_OFFSET], MICROCODE_VERSION, 20);
    auto with = [&](size_t keep, size_t length, unsigned char fill) {
        std::vector<unsigned char> out(image.begin(), image.begin() + keep);
        out.resize(length, fill);
        return out;
    };
    std::vector<unsigned char> other_copy = image;
    other_copy[5] ^= 1;  /* another build's image: its size and version text */
    std::vector<unsigned char> board(5000, 0x42);
    std::vector<unsigned char> zero_tail_long = with(9000, MICROCODE_SIZE + 1, 0);
    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
        bool with_image;
        MicrocodeKind kind;
    } cases[] = {
        {"the image", image, true, MICROCODE_IMAGE},
        {"another copy's image", other_copy, true, MICROCODE_IMAGE},
        {"another copy's image, none built in", image, false, MICROCODE_IMAGE},
        {"cut off", with(60000, 60000, 0), true, MICROCODE_CUT_OFF},
        {"empty", {}, true, MICROCODE_CUT_OFF},
        {"empty, none built in", {}, false, MICROCODE_CUT_OFF},
        {"cut off before the version, zeros to the length", with(500, MICROCODE_SIZE, 0), true,
         MICROCODE_CUT_OFF},
        {"cut off after the version, zeros to the length", with(9000, MICROCODE_SIZE, 0), true,
         MICROCODE_CUT_OFF},
        {"zeros only, none built in", with(0, 4096, 0), false, MICROCODE_CUT_OFF},
        {"the board's", board, true, MICROCODE_OTHER},
        {"the board's, none built in", board, false, MICROCODE_OTHER},
        {"start of the image, then other bytes", with(9000, 20000, 0x55), true, MICROCODE_OTHER},
        {"longer than the image", zero_tail_long, true, MICROCODE_OTHER},
        {"image and one byte more", with(MICROCODE_SIZE, MICROCODE_SIZE + 1, 0x42), true,
         MICROCODE_OTHER},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.kind, ClassifyMicrocode(c.bytes.data(), c.bytes.size(),
                                            c.with_image ? image.data() : 0,
                                            c.with_image ? image.size() : 0))
            << c.what;
}

/* What a file of the model holds. */
enum Bytes { NONE, BOARD, STALE, IMAGE, PART };
const char *const kBytesNames[] = {"none", "board", "stale", "image", "part"};
const char *const kFileNames[] = {"DVD1.UX", "FIRMWARE.OLD", "MIRABEAM.UX"};

struct Model {
    Bytes file[DXR2_FILE_COUNT];
    int variant;
    FailureInjector inject;
    bool had_board, board_lost;
    std::vector<std::string> log;
} model;

bool BoardThere()
{
    return model.file[DXR2_FILE_MICROCODE] == BOARD || model.file[DXR2_FILE_SAVED] == BOARD;
}

/* Counts an operation; false when it is to fail. */
bool Go()
{
    return model.inject.go();
}

void Check()
{
    if (model.had_board && !BoardThere())
        model.board_lost = true;
}

MicrocodeKind Kind(int file)
{
    Bytes b = model.file[file];
    if (b == NONE)
        return MICROCODE_MISSING;
    if (file != DXR2_FILE_MICROCODE)
        return MICROCODE_OTHER;
    return b == IMAGE ? MICROCODE_IMAGE : b == PART ? MICROCODE_CUT_OFF : MICROCODE_OTHER;
}

int WriteImage(int file)
{
    model.log.push_back(std::string("write ") + kFileNames[file]);
    bool ok = Go();
    /* A write that fails, or is ended, leaves a piece of the image. */
    if (!model.inject.ended || model.inject.failing())
        model.file[file] = ok ? IMAGE : PART;
    Check();
    return ok;
}

int Move(int from, int to)
{
    model.log.push_back(std::string("move ") + kFileNames[from] + " " + kFileNames[to]);
    if (!Go())
        return 0;
    model.file[to] = model.file[from];
    model.file[from] = NONE;
    Check();
    return 1;
}

int Remove(int file)
{
    model.log.push_back(std::string("remove ") + kFileNames[file]);
    if (!Go())
        return 0;
    model.file[file] = NONE;
    Check();
    return 1;
}

int Patch(int variant)
{
    model.log.push_back("patch " + std::to_string(variant));
    if (!Go())
        return 0;
    model.variant = variant;
    return 1;
}

const Dxr2FileOps kModelFiles = {Kind, WriteImage, Move, Remove, Patch};

struct Start {
    const char *what;
    Bytes dvd, old, fresh;
    int variant;
    bool agrees;  /* the files agree with the library's variant */
};
const Start kStarts[] = {
    {"following the disc", BOARD, NONE, NONE, 0, true},
    {"following the disc, an old backup", BOARD, STALE, NONE, 0, true},
    {"following the disc, a new image left behind", BOARD, NONE, PART, 0, false},
    {"image cut off next to the backup", PART, BOARD, NONE, 0, false},
    {"no DVD1.UX next to the backup", NONE, BOARD, IMAGE, 0, false},
    {"image in place, library not patched", IMAGE, BOARD, NONE, 0, false},
    {"image without a backup", IMAGE, NONE, NONE, 0, true},
    {"60 Hz", IMAGE, BOARD, NONE, 1, true},
    {"50 Hz", IMAGE, BOARD, NONE, 2, true},
    {"50 Hz, the driver installed again since", BOARD, STALE, NONE, 2, false},
    {"60 Hz without a backup", IMAGE, NONE, NONE, 1, true},
};

void Prepare(const Start &s, int fail_at, bool end)
{
    model = Model();
    model.file[DXR2_FILE_MICROCODE] = s.dvd;
    model.file[DXR2_FILE_SAVED] = s.old;
    model.file[DXR2_FILE_NEW_IMAGE] = s.fresh;
    model.variant = s.variant;
    model.inject.arm(fail_at, end);
    model.had_board = BoardThere();
}

std::string Files()
{
    std::string out;
    for (int f = 0; f < DXR2_FILE_COUNT; ++f)
        out += std::string(kFileNames[f]) + "=" + kBytesNames[model.file[f]] + " ";
    return out + "variant " + std::to_string(model.variant);
}

/* The files agree with mode: forced, the image is in place; following the
 * disc, no backup stands beside anything but the board's own file. */
bool Agree(int mode)
{
    Bytes dvd = model.file[DXR2_FILE_MICROCODE];
    if (model.variant != mode)
        return false;
    if (mode > 0)
        return dvd == IMAGE;
    return model.file[DXR2_FILE_SAVED] == NONE || (dvd != IMAGE && dvd != PART && dvd != NONE);
}

/* What a change that succeeds leaves. */
void ExpectDone(int option, const std::string &what)
{
    EXPECT_EQ(option, model.variant) << what;
    /* Nothing left behind, unless removing it was what failed. */
    if (!model.inject.struck)
        EXPECT_EQ(NONE, model.file[DXR2_FILE_NEW_IMAGE]) << what;
    if (option > 0) {
        EXPECT_EQ(IMAGE, model.file[DXR2_FILE_MICROCODE]) << what;
        if (model.had_board)
            EXPECT_EQ(BOARD, model.file[DXR2_FILE_SAVED]) << what;
    } else if (model.had_board) {
        EXPECT_EQ(BOARD, model.file[DXR2_FILE_MICROCODE]) << what;
    }
    EXPECT_TRUE(Agree(option)) << what;
}

TEST(Dxr2MicrocodeSteps, EveryPathWithoutAFailure)
{
    for (const Start &s : kStarts)
        for (int option = 0; option < 3; ++option) {
            Prepare(s, 0, false);
            std::string what = std::string(s.what) + " to " + std::to_string(option) + ": ";
            int refused = s.variant > 0 && option > 0 && s.dvd != IMAGE;
            int ok = Dxr2ChangeFiles(&kModelFiles, s.variant, option);
            EXPECT_EQ(!refused, ok) << what << Files();
            EXPECT_FALSE(model.board_lost) << what;
            if (ok)
                ExpectDone(option, what + Files());
        }
}

TEST(Dxr2MicrocodeSteps, OrderOfTheOperations)
{
    struct Case {
        int start, option;
        std::vector<std::string> log;
    } cases[] = {
        {0, 1, {"write MIRABEAM.UX", "move DVD1.UX FIRMWARE.OLD", "move MIRABEAM.UX DVD1.UX", "patch 1"}},
        {7, 0, {"move FIRMWARE.OLD DVD1.UX", "patch 0"}},
        {7, 2, {"patch 2"}},
        /* The cut-off image is replaced; the backup stays where it is. */
        {3, 2, {"write MIRABEAM.UX", "move MIRABEAM.UX DVD1.UX", "patch 2"}},
        {3, 0, {"move FIRMWARE.OLD DVD1.UX"}},
    };
    for (const Case &c : cases) {
        Prepare(kStarts[c.start], 0, false);
        EXPECT_EQ(1, Dxr2ChangeFiles(&kModelFiles, kStarts[c.start].variant, c.option));
        EXPECT_EQ(c.log, model.log) << kStarts[c.start].what << " to " << c.option;
    }
}

/* The number of operations a change makes when nothing fails, and some
 * more for the ones a failure adds. */
int Operations(const Start &s, int option)
{
    Prepare(s, 0, false);
    Dxr2ChangeFiles(&kModelFiles, s.variant, option);
    return model.inject.step + 6;
}

TEST(Dxr2MicrocodeSteps, AFailureAtAnyStepPutsBackWhatTheChangeDid)
{
    for (const Start &s : kStarts)
        for (int option = 0; option < 3; ++option)
            for (int n = 1, last = Operations(s, option); n <= last; ++n) {
                Prepare(s, n, false);
                std::string what = std::string(s.what) + " to " + std::to_string(option) +
                                   ", operation " + std::to_string(n) + " fails: ";
                int ok = Dxr2ChangeFiles(&kModelFiles, s.variant, option);
                /* The sweep goes past the last operation a failure adds. */
                EXPECT_FALSE(n == last && model.inject.struck) << what << "the sweep ends too soon";
                EXPECT_FALSE(model.board_lost) << what << Files();
                if (ok)
                    ExpectDone(option, what + Files());
                else if (s.agrees)
                    EXPECT_TRUE(Agree(s.variant)) << what << Files();
            }
}

TEST(Dxr2MicrocodeSteps, AnEndAtAnyStepIsPutRightAtTheNextStart)
{
    for (const Start &s : kStarts)
        for (int option = 0; option < 3; ++option)
            for (int n = 1, last = Operations(s, option); n <= last; ++n) {
                Prepare(s, n, true);
                std::string what = std::string(s.what) + " to " + std::to_string(option) +
                                   ", ended at operation " + std::to_string(n) + ": ";
                Dxr2ChangeFiles(&kModelFiles, s.variant, option);
                EXPECT_FALSE(model.board_lost) << what << Files();

                /* The next start: the player's selection reads the variant
                 * and repairs; then the user goes back to the disc, forces
                 * 50 Hz and goes back again. */
                model.inject.disarm();
                int mode = model.variant;
                Dxr2RepairFiles(&kModelFiles, mode);
                EXPECT_FALSE(model.board_lost) << what << Files();
                if (mode == 0)
                    EXPECT_TRUE(Agree(0)) << what << "after the repair " << Files();
                if (mode != 0)
                    EXPECT_EQ(1, Dxr2ChangeFiles(&kModelFiles, mode, 0)) << what << Files();
                ExpectDone(0, what + "back to the disc " + Files());
                EXPECT_EQ(1, Dxr2ChangeFiles(&kModelFiles, 0, 2)) << what << Files();
                ExpectDone(2, what + "50 Hz " + Files());
                EXPECT_EQ(1, Dxr2ChangeFiles(&kModelFiles, 2, 0)) << what << Files();
                ExpectDone(0, what + "back again " + Files());
                EXPECT_FALSE(model.board_lost) << what << Files();
            }
}

}  // namespace
