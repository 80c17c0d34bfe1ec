/* The Dxr2 microcode exchange on a model of the driver folder: every path
 * from every state, with a failure, or the end of the program, at each
 * real file operation in turn, with moves that are one rename (NT) or
 * Windows 95's three steps (target aside, source in, aside removed), and
 * with files that cannot be read. After every operation the board's own
 * microcode must be whole as "DVD1.UX" or "FIRMWARE.OLD"; after a failure
 * the files must agree with the mode; after an end the next start puts
 * them right; a file that cannot be read makes a change touch nothing. */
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
const char *const kFileNames[] = {"DVD1.UX", "FIRMWARE.OLD", "MIRABEAM.UX", "aside"};

struct Model {
    /* file[DXR2_FILE_ASIDE] is unused: files put aside are in aside. */
    Bytes file[DXR2_FILE_COUNT];
    std::vector<Bytes> aside;
    int variant;
    FailureInjector inject;
    /* Moves as Windows 95 makes them (MoveFileEx missing). */
    bool windows95;
    /* From operation unreadable_from on (from 1; 0 never), the file
     * unreadable cannot be read. */
    int unreadable, unreadable_from;
    bool had_board, board_lost;
    std::vector<std::string> log;
} model;

/* The file put aside that the product looks at: the first holding the
 * image or a piece of it; -1 when none does. */
int AsideSeen()
{
    for (size_t i = 0; i < model.aside.size(); ++i)
        if (model.aside[i] == IMAGE || model.aside[i] == PART)
            return (int)i;
    return -1;
}

Bytes &Slot(int file)
{
    static Bytes none;
    if (file != DXR2_FILE_ASIDE)
        return model.file[file];
    int at = AsideSeen();
    none = NONE;
    return at < 0 ? none : model.aside[(size_t)at];
}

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
    Bytes b = Slot(file);
    if (model.unreadable_from && model.inject.step + 1 >= model.unreadable_from &&
        file == model.unreadable && b != NONE)
        return MICROCODE_UNREADABLE;
    if (b == NONE)
        return MICROCODE_MISSING;
    if (file != DXR2_FILE_MICROCODE && file != DXR2_FILE_ASIDE)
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

void Take(int from, int to)
{
    model.file[to] = Slot(from);
    if (from == DXR2_FILE_ASIDE)
        model.aside.erase(model.aside.begin() + AsideSeen());
    else
        model.file[from] = NONE;
    Check();
}

/* One rename that replaces the target; on Windows 95 (MoveDriverFile's
 * replace by hand) a target that is there is renamed aside first, removed
 * once the source stands in its place, and renamed back when the source
 * cannot be moved. */
int Move(int from, int to)
{
    model.log.push_back(std::string("move ") + kFileNames[from] + " " + kFileNames[to]);
    if (!model.windows95 || model.file[to] == NONE) {
        /* A source that is not there fails the rename. */
        if (!Go() || Slot(from) == NONE)
            return 0;
        Take(from, to);
        return 1;
    }
    /* The source is opened first: without it nothing is touched. */
    if (Slot(from) == NONE)
        return 0;
    if (!Go())
        return 0;
    size_t put = model.aside.size();
    model.aside.push_back(model.file[to]);
    model.file[to] = NONE;
    Check();
    if (!Go()) {
        if (Go()) {
            model.file[to] = model.aside[put];
            model.aside.erase(model.aside.begin() + (long)put);
        }
        Check();
        return 0;
    }
    Take(from, to);
    if (Go())
        model.aside.erase(model.aside.begin() + (long)put);
    return 1;
}

int Remove(int file)
{
    model.log.push_back(std::string("remove ") + kFileNames[file]);
    if (!Go())
        return 0;
    if (file == DXR2_FILE_ASIDE) {
        if (AsideSeen() >= 0)
            model.aside.erase(model.aside.begin() + AsideSeen());
    } else {
        model.file[file] = NONE;
    }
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
    Bytes aside;  /* a file put aside by a replace cut short */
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
    /* Windows 95 restores cut short: after the image was put aside, and
     * after the board's file came back. */
    {"60 Hz, no DVD1.UX, the image aside", NONE, BOARD, NONE, 1, false, IMAGE},
    {"60 Hz, the board's file back, the image aside", BOARD, NONE, NONE, 1, false, IMAGE},
};

void Prepare(const Start &s, int fail_at, bool end, bool windows95 = false)
{
    model = Model();
    model.file[DXR2_FILE_MICROCODE] = s.dvd;
    model.file[DXR2_FILE_SAVED] = s.old;
    model.file[DXR2_FILE_NEW_IMAGE] = s.fresh;
    model.file[DXR2_FILE_ASIDE] = NONE;
    if (s.aside != NONE)
        model.aside.push_back(s.aside);
    model.variant = s.variant;
    model.inject.arm(fail_at, end);
    model.windows95 = windows95;
    model.had_board = BoardThere();
}

std::string Files()
{
    std::string out;
    for (int f = 0; f < DXR2_FILE_ASIDE; ++f)
        out += std::string(kFileNames[f]) + "=" + kBytesNames[model.file[f]] + " ";
    for (Bytes b : model.aside)
        out += std::string("aside=") + kBytesNames[b] + " ";
    return out + "variant " + std::to_string(model.variant) +
           (model.windows95 ? " (Windows 95)" : "");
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
    if (model.inject.fail_at == 0 || model.inject.fail_at > model.inject.step)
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
int Operations(const Start &s, int option, bool windows95)
{
    Prepare(s, 0, false, windows95);
    Dxr2ChangeFiles(&kModelFiles, s.variant, option);
    return model.inject.step + 6;
}

TEST(Dxr2MicrocodeSteps, AFailureAtAnyStepPutsBackWhatTheChangeDid)
{
    for (bool windows95 : {false, true})
        for (const Start &s : kStarts)
            for (int option = 0; option < 3; ++option)
                for (int n = 1, last = Operations(s, option, windows95); n <= last; ++n) {
                    Prepare(s, n, false, windows95);
                    std::string what = std::string(s.what) + " to " + std::to_string(option) +
                                       (windows95 ? " on Windows 95" : "") + ", operation " +
                                       std::to_string(n) + " fails: ";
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

/* The next start after what left the model as it is: the player's
 * selection reads the variant and repairs; then the user goes back to the
 * disc, forces 50 Hz and goes back again. */
void ExpectPutRightAtTheNextStart(const std::string &what)
{
    model.inject.disarm();
    model.unreadable_from = 0;
    int mode = model.variant;
    EXPECT_EQ(1, Dxr2RepairFiles(&kModelFiles, mode)) << what << Files();
    EXPECT_FALSE(model.board_lost) << what << Files();
    EXPECT_EQ(NONE, model.file[DXR2_FILE_NEW_IMAGE]) << what << "after the repair " << Files();
    EXPECT_EQ(-1, AsideSeen()) << what << "after the repair " << Files();
    if (mode == 0)
        EXPECT_TRUE(Agree(0)) << what << "after the repair " << Files();
    else
        EXPECT_TRUE(Kind(DXR2_FILE_MICROCODE) == MICROCODE_IMAGE ||
                    Kind(DXR2_FILE_MICROCODE) == MICROCODE_OTHER)
            << what << "after the repair: a microcode for the board " << Files();
    if (mode != 0)
        EXPECT_EQ(1, Dxr2ChangeFiles(&kModelFiles, mode, 0)) << what << Files();
    ExpectDone(0, what + "back to the disc " + Files());
    EXPECT_EQ(1, Dxr2ChangeFiles(&kModelFiles, 0, 2)) << what << Files();
    ExpectDone(2, what + "50 Hz " + Files());
    EXPECT_EQ(1, Dxr2ChangeFiles(&kModelFiles, 2, 0)) << what << Files();
    ExpectDone(0, what + "back again " + Files());
    EXPECT_FALSE(model.board_lost) << what << Files();
}

TEST(Dxr2MicrocodeSteps, AnEndAtAnyRealOperationIsPutRightAtTheNextStart)
{
    for (bool windows95 : {false, true})
        for (const Start &s : kStarts)
            for (int option = 0; option < 3; ++option) {
                Prepare(s, 0, false, windows95);
                Dxr2ChangeFiles(&kModelFiles, s.variant, option);
                for (int n = 1, last = model.inject.step + 1; n <= last; ++n) {
                    Prepare(s, n, true, windows95);
                    std::string what = std::string(s.what) + " to " + std::to_string(option) +
                                       (windows95 ? " on Windows 95" : "") +
                                       ", ended at operation " + std::to_string(n) + ": ";
                    Dxr2ChangeFiles(&kModelFiles, s.variant, option);
                    EXPECT_FALSE(model.board_lost) << what << Files();
                    ExpectPutRightAtTheNextStart(what);
                }
            }
}

/* A "DVD1.UX" or "FIRMWARE.OLD" that cannot be read (another program holds
 * it) may be anything: a change and a repair touch nothing and fail, and
 * say why; once it can be read again, all goes as without it. */
TEST(Dxr2MicrocodeSteps, AFileThatCannotBeReadIsNoEvidenceAndNothingIsTouched)
{
    for (int file : {DXR2_FILE_MICROCODE, DXR2_FILE_SAVED})
        for (const Start &s : kStarts)
            for (int option = 0; option < 3; ++option) {
                Prepare(s, 0, false);
                if (model.file[file] == NONE)
                    continue;
                model.unreadable = file;
                model.unreadable_from = 1;
                std::string what = std::string(s.what) + " to " + std::to_string(option) + ", " +
                                   kFileNames[file] + " unreadable: ";
                std::string before = Files();
                EXPECT_EQ(1, Dxr2FilesUnreadable(&kModelFiles)) << what;
                EXPECT_EQ(0, Dxr2ChangeFiles(&kModelFiles, s.variant, option)) << what;
                EXPECT_EQ(0, Dxr2RepairFiles(&kModelFiles, s.variant)) << what;
                EXPECT_EQ(before, Files()) << what;
                EXPECT_TRUE(model.log.empty()) << what << model.log.front();
                model.unreadable_from = 0;
                EXPECT_EQ(0, Dxr2FilesUnreadable(&kModelFiles)) << what;
            }
}

/* The file becomes unreadable in the middle of a change (the player opens
 * it), at each real operation in turn, and the program then ends: the
 * board's file is never lost, and the next start puts all right. */
TEST(Dxr2MicrocodeSteps, AFileThatBecomesUnreadableDuringAChangeLosesNothing)
{
    for (bool windows95 : {false, true})
        for (int file : {DXR2_FILE_MICROCODE, DXR2_FILE_SAVED})
            for (const Start &s : kStarts)
                for (int option = 0; option < 3; ++option) {
                    Prepare(s, 0, false, windows95);
                    Dxr2ChangeFiles(&kModelFiles, s.variant, option);
                    for (int n = 2, last = model.inject.step; n <= last; ++n) {
                        Prepare(s, 0, false, windows95);
                        model.unreadable = file;
                        model.unreadable_from = n;
                        std::string what = std::string(s.what) + " to " + std::to_string(option) +
                                           (windows95 ? " on Windows 95, " : ", ") +
                                           kFileNames[file] + " unreadable from operation " +
                                           std::to_string(n) + ": ";
                        Dxr2ChangeFiles(&kModelFiles, s.variant, option);
                        EXPECT_FALSE(model.board_lost) << what << Files();
                        ExpectPutRightAtTheNextStart(what);
                    }
                }
}

}  // namespace
