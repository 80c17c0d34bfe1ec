/* The Dxr2 frame-rate switch on a stand-in "Encore" driver folder: every
 * row of the state table and its failures, with the files compared byte for
 * byte and the board's own microcode checked after every step. */
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/dxr2_frame_rate.h"
#include "decoders/frame_rate_state.h"
#include "decoders/patch_engine.h"
#include "decoders/patch_files.h"
#include "players/catalogue.h"
#include "support/encore_driver_folder.h"
#include "support/failure_injector.h"
#include "support/import_patch.h"
#include "support/installers.h"
#include "support/product_window.h"

namespace {

// Indexed by the frame-rate mode, which is also the option number: 0 follows the disc, 1 forces 60
// Hz, 2 forces 50 Hz. The tests use the mode directly as an index, so the order must stay.
const std::string kVariants[3] = {LIBRARY_FOLLOWS_DISC, LIBRARY_60HZ, LIBRARY_50HZ};

// Reads the image from the test program's own resources, the bytes the product is expected to
// install. The length comes from the resource, since binary data may contain zero bytes.
std::string ImageBytes()
{
    HRSRC found = FindResourceA(GetModuleHandleA(0), "BIN", (LPCSTR)RT_RCDATA);
    if (!found)
        return "";
    const char *bytes = (const char *)LockResource(LoadResource(GetModuleHandleA(0), found));
    return std::string(bytes, SizeofResource(GetModuleHandleA(0), found));
}

/* What a microcode file holds. */
enum Content { MISSING, BOARD, IMAGE, STALE };
// Same order as Content, whose values index it.
const char *kContentNames[] = {"missing", "board", "image", "stale"};

// Builds a driver folder for each test and clears the globals that the product keeps between
// calls. A test usually prepares the files, selects the player so that the hook reads the mode,
// makes a change, and then compares the files byte for byte.
class Dxr2Test : public ::testing::Test {
protected:
    Dxr2Test() : folder_(install_, main_.dir().file("encore"))
    {
        image_ = ImageBytes();
        SelectedDecoder = &DecoderTable[DECODER_DXR2];
        SelectedPlayer = PLAYER_ENCORE_V3;
        RestartPlayer = 1;
        // Forgets the scan of an earlier test, whose offset belongs to another library file.
        FrameRatePatch.state = PATCH_NOT_FOUND;
        FrameRatePatch.offset = -1;
    }
    ~Dxr2Test() override
    {
        // Tests replace these two function pointers and do not all put them back. Doing it here
        // also covers a test that ended early on an ASSERT.
        WriteMicrocodeImage = savedWriter_;
        MicrocodeImageEmbedded = savedEmbedded_;
        SelectedDecoder = 0;
    }
    // Whole-file comparison, so an image cut off by one byte, or a board file with anything added,
    // counts as STALE.
    Content ContentOf(const char *name)
    {
        bool exists = false;
        std::string bytes = folder_.read(name, &exists);
        if (!exists)
            return MISSING;
        if (bytes == BoardMicrocode())
            return BOARD;
        if (bytes == image_)
            return IMAGE;
        return STALE;
    }
    /* The driver files as a forced rate (or following the disc) leaves them. */
    void PrepareState(int mode, int pattern, Content old = MISSING)
    {
        // With mode 0 and no stale backup asked for, a FIRMWARE.OLD that is already there is left
        // alone. A test that calls this repeatedly must reach such a call with the backup gone.
        folder_.write("DVD1.UX", mode ? image_ : BoardMicrocode());
        if (mode)
            folder_.write("FIRMWARE.OLD", BoardMicrocode());
        else if (old == STALE)
            folder_.write("FIRMWARE.OLD", "an earlier microcode");
        folder_.write("CTMPGHAL.DLL", CreativeLibraryImage(pattern, kVariants[mode]));
    }
    /* Selecting the player: the hook reads the state from the library. */
    void SelectCreativePlayer()
    {
        // Zeroed first, so that the values seen afterwards are what the hook found and not
        // leftovers.
        FrameRateSupport = 0;
        FrameRateMode = 0;
        CreativePlayerHook(&PlayerCatalogue[PLAYER_ENCORE_V3]);
    }
    /* The frame-rate change as the Video page makes it; boxes answered. */
    int Change(int option, int button = IDYES, std::vector<std::string> *asked = 0)
    {
        // Some tests start without an exact copy of the board's file. The rule that a change must
        // not lose it applies only where there was one.
        bool board_before = BoardBytesKept();
        BoxAnswerer answer(button);
        int ok = SetDxr2FrameRate(option);
        // The mode moves on only after a success; after a failure the old mode must still describe
        // the files, and the next change starts from it.
        if (ok)
            FrameRateMode = option;
        if (asked)
            *asked = answer.texts();
        EXPECT_TRUE(!board_before || BoardBytesKept()) << "after the change to " << option;
        return ok;
    }
    // The central rule of these tests: the board's microcode exists whole under one of these two
    // names. It cannot be made again from the image.
    bool BoardBytesKept() { return ContentOf("DVD1.UX") == BOARD || ContentOf("FIRMWARE.OLD") == BOARD; }
public:
    // Public for the helper structs below, which are not derived from the fixture.
    bool BoardKept() { return BoardBytesKept(); }
protected:
    /* Files of the driver folder (CTDVDNAV.DLL, CTMPGHAL.DLL, the microcode). */
    unsigned FolderFileCount()
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder_.path() + "\\*").c_str(), &found);
        unsigned count = 0;
        // A failed search gives 0, which does not pass for the 3 or 4 files that the tests expect.
        if (search == INVALID_HANDLE_VALUE)
            return 0;
        do {
            // Skips directories, including the "." and ".." entries. Three files are the normal
            // count while following the disc, and FIRMWARE.OLD makes it four.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ++count;
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return count;
    }
    std::string Library() { return folder_.read("CTMPGHAL.DLL"); }

    ProductWindow main_;
    TestInstall install_;
    EncoreDriverFolder folder_;
    std::string image_;
    // Initialised before the constructor body runs, so these hold the product's own functions and
    // not a test's replacement.
    int (*savedWriter_)(const char *) = WriteMicrocodeImage;
    int (*savedEmbedded_)(void) = MicrocodeImageEmbedded;
};

TEST_F(Dxr2Test, ImageIsTheEmbeddedResource)
{
    EXPECT_TRUE(LooksLikeMicrocodeImage(image_));
    EXPECT_EQ(0, Dxr2ImageInstalled());
    folder_.write("DVD1.UX", image_);
    EXPECT_EQ(1, Dxr2ImageInstalled());
    // The image followed by one more byte must not pass, so a comparison over the image's length
    // alone would be too weak.
    folder_.write("DVD1.UX", image_ + "x");
    EXPECT_EQ(0, Dxr2ImageInstalled()) << "one byte too long";
#ifndef MIRABEAM_REAL_MICROCODE
    EXPECT_TRUE(TestMicrocodeImage() == image_) << "the fixture makes the same image";
#endif
}

// One row of the table: the start state, the option chosen, and the result expected of the two
// microcode files, the library and the two cropping values. from, option and variant share the
// numbering of kVariants.
struct StateCase {
    const char *what;
    int from;
    int pattern;
    Content old_before;   /* FIRMWARE.OLD while following the disc */
    bool image_before;    /* DVD1.UX already the image (mode 0) or not (mode 1, 2) */
    int option;
    int ok;
    Content dvd, old;
    int variant;          /* of the library afterwards */
    // Expected cropping strings afterwards; a refused change leaves them as the folder was set up.
    const char *ntsc, *pal;
};

class Dxr2StateTest : public Dxr2Test, public ::testing::WithParamInterface<StateCase> {};

TEST_P(Dxr2StateTest, FilesAndLibraryFollowTheTable)
{
    const StateCase &c = GetParam();
    PrepareState(c.from, c.pattern, c.old_before);
    // The image sits next to the backup while the library still follows the disc. Selecting the
    // player repairs such a state, as the tests of interrupted changes show, so the change itself
    // then starts from the board's file.
    if (c.from == 0 && c.image_before) {
        folder_.write("DVD1.UX", image_);
        folder_.write("FIRMWARE.OLD", BoardMicrocode());
    }
    // A forced library whose DVD1.UX is not the image. Going to the other forced rate is then
    // refused, which the last row checks.
    if (c.from != 0 && !c.image_before)
        folder_.write("DVD1.UX", BoardMicrocode());
    SelectCreativePlayer();
    ASSERT_EQ(2, FrameRateSupport);
    ASSERT_EQ(c.from, FrameRateMode);

    std::vector<std::string> asked;
    EXPECT_EQ(c.ok, Change(c.option, IDYES, &asked));
    EXPECT_TRUE(asked.empty()) << "no player runs: " << asked[0];
    // Both sides are pointers into the same table, so comparing addresses is enough, and a failure
    // prints a word where the enum would give a number.
    EXPECT_EQ(kContentNames[c.dvd], kContentNames[ContentOf("DVD1.UX")]);
    EXPECT_EQ(kContentNames[c.old], kContentNames[ContentOf("FIRMWARE.OLD")]);
    EXPECT_TRUE(Library() == CreativeLibraryImage(c.pattern, kVariants[c.variant]))
        << "library variant " << c.variant << " expected";
    EXPECT_EQ(c.ntsc, folder_.cropping("MPEG_NTSC"));
    EXPECT_EQ(c.pal, folder_.cropping("MPEG_PAL"));
}

// The croppings a fresh folder starts with, so finding them after a failed change shows that the
// registry was not touched.
const char kN[] = "0 0 720 480", kP[] = "0 0 720 576";

// The rows are named by number, because a gtest parameter name takes no blanks and the
// descriptions have them.
INSTANTIATE_TEST_SUITE_P(
    Rows, Dxr2StateTest,
    ::testing::Values(
        StateCase{"disc to 60", 0, 0, MISSING, false, 1, 1, IMAGE, BOARD, 1, "0 0 720 240", "0 0 720 240"},
        StateCase{"disc to 50 replaces an old backup", 0, 1, STALE, false, 2, 1, IMAGE, BOARD, 2,
                  "0 0 720 288", "0 0 720 288"},
        StateCase{"disc to 60 with the image already installed keeps the backup", 0, 2, MISSING,
                  true, 1, 1, IMAGE, BOARD, 1, "0 0 720 240", "0 0 720 240"},
        StateCase{"60 to 50", 1, 2, MISSING, true, 2, 1, IMAGE, BOARD, 2, "0 0 720 288", "0 0 720 288"},
        StateCase{"50 to 60", 2, 0, MISSING, true, 1, 1, IMAGE, BOARD, 1, "0 0 720 240", "0 0 720 240"},
        StateCase{"60 to disc", 1, 1, MISSING, true, 0, 1, BOARD, MISSING, 0, "0 0 720 240",
                  "0 0 720 288"},
        StateCase{"50 to disc", 2, 0, MISSING, true, 0, 1, BOARD, MISSING, 0, "0 0 720 240",
                  "0 0 720 288"},
        StateCase{"60 to 50 while DVD1.UX is not the image", 1, 0, MISSING, false, 2, 0, BOARD,
                  BOARD, 1, kN, kP}),
    [](const ::testing::TestParamInfo<StateCase> &info) { return "row" + std::to_string(info.index); });

TEST_F(Dxr2Test, BackToTheDiscWithoutBackupKeepsTheImageAndPatchesBack)
{
    PrepareState(2, 1);
    // With the backup gone there is nothing to put in place of the image. The change still counts
    // as done, because the library follows the disc again, and the image stays so that the driver
    // has a microcode file at all.
    folder_.remove("FIRMWARE.OLD");
    SelectCreativePlayer();
    EXPECT_EQ(1, Change(0));
    EXPECT_EQ(IMAGE, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC));
}

// Reports the failure but leaves a four-byte file behind, so the product must clear away the piece
// as well as return 0.
int FailingWriter(const char *path)
{
    /* Starts the file and gives up, as a full disk would. */
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, 0, CREATE_ALWAYS, 0, 0);
    DWORD done;
    WriteFile(file, "part", 4, &done, 0);
    CloseHandle(file);
    return 0;
}

TEST_F(Dxr2Test, ImageThatCannotBeWrittenPutsTheBoardsFileBack)
{
    PrepareState(0, 0);
    SelectCreativePlayer();
    // Replaced only after the player was selected, so the failure hits the change. The fixture's
    // destructor puts the writer back.
    WriteMicrocodeImage = FailingWriter;
    EXPECT_EQ(0, Change(1));
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(0, LIBRARY_FOLLOWS_DISC));
    EXPECT_EQ(kN, folder_.cropping("MPEG_NTSC"));
}

TEST_F(Dxr2Test, MicrocodeThatCannotBeMovedAwayIsNeverWrittenOver)
{
    PrepareState(0, 0);
    /* A folder in the backup's place: the board's file cannot go there. */
    ASSERT_TRUE(CreateDirectoryA(folder_.file("FIRMWARE.OLD").c_str(), 0));
    // A file inside keeps the folder from being removed as an empty one would be.
    install_.writeFile(folder_.file("FIRMWARE.OLD") + "\\keep", "x");
    SelectCreativePlayer();
    EXPECT_EQ(0, Change(1));
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(0, LIBRARY_FOLLOWS_DISC));
    // The file goes first, since RemoveDirectory takes only an empty folder.
    DeleteFileA((folder_.file("FIRMWARE.OLD") + "\\keep").c_str());
    RemoveDirectoryA(folder_.file("FIRMWARE.OLD").c_str());
}

TEST_F(Dxr2Test, ImageWriteFailingWithOnlyTheBackupThereGivesTheBackupBack)
{
    PrepareState(0, 0);
    SelectCreativePlayer();
    // Done after the player was selected, because the hook would have moved the backup back at
    // once and the change would never have met this state.
    folder_.remove("DVD1.UX");
    folder_.write("FIRMWARE.OLD", BoardMicrocode());
    WriteMicrocodeImage = FailingWriter;
    EXPECT_EQ(0, Change(1));
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(0, LIBRARY_FOLLOWS_DISC));
}

TEST_F(Dxr2Test, DriverUpdatedDuringAForcedRateKeepsBothMicrocodes)
{
    /* The driver was installed again while 50 Hz was forced: "DVD1.UX" is
     * the board's newer microcode, not the image. */
    const std::string newer = "newer board microcode\r\n" + BoardMicrocode();
    // The newer file contains the old board bytes but is not equal to them, so only FIRMWARE.OLD
    // counts as the board's copy in the check that Change makes.
    PrepareState(2, 1);
    folder_.write("DVD1.UX", newer);
    SelectCreativePlayer();
    ASSERT_EQ(2, FrameRateMode);
    // Succeeds by patching the library alone. Moving the backup over DVD1.UX would destroy the
    // newer microcode, and dropping the backup would destroy the older one.
    EXPECT_EQ(1, Change(0));
    EXPECT_TRUE(folder_.read("DVD1.UX") == newer);
    EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC)) << "patched back";
}

TEST_F(Dxr2Test, BackupThatCannotBeMovedBackFailsTheChange)
{
    PrepareState(1, 0);
    SelectCreativePlayer();
    // Share mode 0 keeps everyone else from opening, renaming or deleting the backup while the
    // handle is open.
    HANDLE held = CreateFileA(folder_.file("FIRMWARE.OLD").c_str(), GENERIC_READ, 0, 0,
                              OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(0, Change(0));
    CloseHandle(held);
    EXPECT_EQ(IMAGE, ContentOf("DVD1.UX"));
    EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD"));
    // Files and library must agree after the failure. A library that follows the disc next to an
    // installed image would be a half-made change.
    EXPECT_TRUE(Library() == CreativeLibraryImage(0, LIBRARY_60HZ)) << "still forced";
    EXPECT_EQ("0 0 720 480", folder_.cropping("MPEG_NTSC"));
}

/* An install cut short after its moves, and "DVD1.UX" (the image) held
 * open by another program that lets it be renamed but not read: it is no
 * evidence of anything, so neither the repair nor a change touches a file,
 * and the user is told; once it is free the repair puts the board's file
 * back. */
TEST_F(Dxr2Test, MicrocodeThatCannotBeReadChangesNothingAndSaysWhy)
{
    PrepareState(0, 1);
    folder_.write("DVD1.UX", image_);
    folder_.write("FIRMWARE.OLD", BoardMicrocode());
    // Sharing only deletion allows a rename, which needs delete access, but refuses an open for
    // reading. A product that moved files without first looking at them would get through here and
    // do harm.
    HANDLE held = CreateFileA(folder_.file("DVD1.UX").c_str(), GENERIC_READ, FILE_SHARE_DELETE, 0,
                              OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    SelectCreativePlayer();
    ASSERT_EQ(0, FrameRateMode);
    for (int option = 1; option <= 2; ++option) {
        // Cleared in each round, so the message compared below was set by this very change.
        FrameRateFailureText = 0;
        EXPECT_EQ(0, Change(option));
        EXPECT_STREQ("Mirabeam cannot read the Dxr2 microcode file DVD1.UX or FIRMWARE.OLD (another "
                     "program may have it open), so it has changed nothing. Close that program and "
                     "try again.",
                     FrameRateFailureText ? FrameRateFailureText : "");
        // The name under which the new image is written before it is moved to DVD1.UX; its absence
        // shows that the change stopped before writing.
        EXPECT_EQ(MISSING, ContentOf("MIRABEAM.UX"));
        EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD")) << "the board's only copy";
        EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC));
    }
    EXPECT_EQ(0, Dxr2PutBackDiscRate()) << "the uninstall cannot tell either";
    EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD"));
    CloseHandle(held);
    // Checked only now, since the test could not read the file either while the handle was open.
    EXPECT_EQ(IMAGE, ContentOf("DVD1.UX"));
    SelectCreativePlayer();
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
}

/* Windows 95, a restore cut short after "DVD1.UX" (the image) was renamed
 * aside: the next start takes the image back, and so does the uninstall,
 * which then restores the board's file; nothing is left aside. */
TEST_F(Dxr2Test, Windows95RestoreCutShortIsTakenBack)
{
    // Both ways out of the same state: selecting the player restores the forced rate that was in
    // force, while the uninstall goes on to the disc rate.
    for (int uninstall = 0; uninstall < 2; ++uninstall) {
        SCOPED_TRACE(uninstall ? "uninstall" : "player selected");
        PrepareState(1, 1);
        folder_.remove("DVD1.UX");
        folder_.write("MRB5A01.TMP", image_);
        folder_.write("MRB5A02.TMP", "an earlier microcode");  /* not the image: left */
        if (uninstall) {
            EXPECT_EQ(1, Dxr2PutBackDiscRate());
            EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
            EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
            EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC));
        } else {
            SelectCreativePlayer();
            EXPECT_EQ(1, FrameRateMode);
            EXPECT_EQ(IMAGE, ContentOf("DVD1.UX"));
            EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD"));
            EXPECT_EQ(1, Change(0));
            EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
        }
        EXPECT_EQ(MISSING, ContentOf("MRB5A01.TMP"));
        EXPECT_EQ(STALE, ContentOf("MRB5A02.TMP"));
        // Removed by the test, as the product leaves a file it does not recognise. That brings the
        // folder back to three files and gives the second round a fresh start.
        folder_.remove("MRB5A02.TMP");
        EXPECT_EQ(3u, FolderFileCount());
    }
}

TEST_F(Dxr2Test, BuildWithoutAnImageWithholdsTheForcedRatesAndTouchesNothing)
{
    MicrocodeImageEmbedded = [] { return 0; };
    PrepareState(0, 1);
    SelectCreativePlayer();
    // The support value stays 2 even though the forced rates are withheld, and going back to the
    // disc must still work, as the end of this test checks.
    EXPECT_EQ(2, FrameRateSupport);
    EXPECT_EQ(1, ForcedRatesWithheld);
    for (int option = 1; option <= 2; ++option) {
        FrameRateFailureText = 0;
        EXPECT_EQ(0, Change(option));
        ASSERT_NE(nullptr, FrameRateFailureText);
        EXPECT_STREQ("This copy of Mirabeam was built without the Dxr2 microcode image, so it "
                     "cannot force the frame rate.",
                     FrameRateFailureText);
        EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
        EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
        EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC));
        EXPECT_EQ(kN, folder_.cropping("MPEG_NTSC"));
    }
    /* A rate forced by an earlier copy can still be undone. */
    PrepareState(2, 1);
    SelectCreativePlayer();
    // Undoing needs only the backup and the library, not the image.
    EXPECT_EQ(1, Change(0));
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC));

    MicrocodeImageEmbedded = savedEmbedded_;
    // The hook works out the withheld flag anew at each selection, so it has to run again after
    // the function pointer was put back.
    SelectCreativePlayer();
    EXPECT_EQ(0, ForcedRatesWithheld) << "this test program carries an image";
}

/* Windows 95 has no MoveFileEx: the test program's imports make it fail as
 * there, log every MoveFileA and DeleteFileA of the product, and make the
 * move of one source fail. After each call the board's own microcode must
 * still be there as "DVD1.UX" or "FIRMWARE.OLD". */
struct Windows95Files {
    // The replacement functions must have the exact Win32 signatures and so get no object; they
    // find the log through this pointer. Only one instance can be in use at a time.
    static Windows95Files *active;
    Dxr2Test *test;
    std::string failing_source;
    std::vector<std::string> steps;
    bool board_lost = false;
    void *moveEx, *move, *remove;

    explicit Windows95Files(Dxr2Test *t) : test(t)
    {
        // Set before the imports are replaced, because the logging functions use it from their
        // first call.
        active = this;
        moveEx = ReplaceImport("kernel32.dll", "MoveFileExA", (void *)MoveFileExStub);
        move = ReplaceImport("kernel32.dll", "MoveFileA", (void *)MoveFileLogged);
        remove = ReplaceImport("kernel32.dll", "DeleteFileA", (void *)DeleteFileLogged);
    }
    ~Windows95Files()
    {
        // The imports go back before the pointer is cleared, so no logging function can run
        // without an object.
        RestoreImport((void *)MoveFileExStub, moveEx);
        RestoreImport((void *)MoveFileLogged, move);
        RestoreImport((void *)DeleteFileLogged, remove);
        active = 0;
    }
    // Drops the folder and gives each temporary name one fixed word, since its digits may differ:
    // "MRB5A01.TMP" becomes "aside", while "MIRABEAM.UX" does not begin with MRB and stays as it
    // is.
    static std::string Name(const char *path)
    {
        const char *slash = strrchr(path, '\\');
        std::string name = slash ? slash + 1 : path;
        return name.compare(0, 3, "MRB") == 0 ? "aside" : name;
    }
    // Looks at the disk after every single step. A moment without the board's file is remembered
    // even if a later step brings it back, because the program could have ended just there.
    void check(const std::string &step)
    {
        steps.push_back(step);
        if (!test->BoardKept())
            board_lost = true;
    }
    static BOOL WINAPI MoveFileExStub(const char *, const char *, DWORD)
    {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    static BOOL WINAPI MoveFileLogged(const char *from, const char *to)
    {
        std::string step = "move " + Name(from) + " " + Name(to);
        BOOL ok = FALSE;
        // The chosen move is not passed on to Windows at all, so the files stay as they were, and
        // the step is logged with "fails".
        if (Name(from) != active->failing_source)
            ok = ((BOOL(WINAPI *)(const char *, const char *))active->move)(from, to);
        active->check(step + (ok ? "" : " fails"));
        return ok;
    }
    static BOOL WINAPI DeleteFileLogged(const char *path)
    {
        // Goes through the saved pointer; a plain DeleteFileA here would use the replaced import
        // and call this function again without end.
        BOOL ok = ((BOOL(WINAPI *)(const char *))active->remove)(path);
        active->check("delete " + Name(path));
        return ok;
    }
};
Windows95Files *Windows95Files::active;

TEST_F(Dxr2Test, Windows95ReplacesTheTargetOnlyOnceTheSourceHasMoved)
{
    PrepareState(0, 0, STALE);
    SelectCreativePlayer();
    {
        Windows95Files files(this);
        // Without a replaced MoveFileEx the product would take the newer path and the steps below
        // would not occur.
        ASSERT_NE(nullptr, files.moveEx);
        EXPECT_EQ(1, Change(2));
        // The stale backup is only renamed at first and deleted once the board's file has taken
        // its place, so a failure in between could still be undone. The image comes last, when the
        // board's file is already secure as FIRMWARE.OLD.
        EXPECT_EQ((std::vector<std::string>{"move FIRMWARE.OLD aside", "move DVD1.UX FIRMWARE.OLD",
                                            "delete aside", "move MIRABEAM.UX DVD1.UX"}),
                  files.steps);
        EXPECT_FALSE(files.board_lost);
        EXPECT_EQ(IMAGE, ContentOf("DVD1.UX"));
        EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD"));

        files.steps.clear();
        EXPECT_EQ(1, Change(0));
        // The image is renamed aside, the backup takes its name, and only then is the image
        // deleted.
        EXPECT_EQ((std::vector<std::string>{"move DVD1.UX aside", "move FIRMWARE.OLD DVD1.UX",
                                            "delete aside"}),
                  files.steps);
        EXPECT_FALSE(files.board_lost);
    }
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(0, LIBRARY_FOLLOWS_DISC));
    EXPECT_EQ(3u, FolderFileCount()) << "nothing left aside";
}

// Fails the middle one of the three steps of a replacement: the target is already aside when the
// source refuses to move, so the target has to get its name back. In the first case that is the
// image, in the second the stale backup.
TEST_F(Dxr2Test, Windows95MoveThatFailsPutsTheTargetBackAndFails)
{
    struct Case {
        const char *what;
        int from, option;
        Content old_before;
        const char *failing;
        Content dvd, old;
        int variant;
    } cases[] = {
        {"back to the disc", 1, 0, MISSING, "FIRMWARE.OLD", IMAGE, BOARD, 1},
        {"forcing a rate over a stale backup", 0, 1, STALE, "DVD1.UX", BOARD, STALE, 0},
    };
    for (const Case &c : cases) {
        PrepareState(c.from, 2, c.old_before);
        SelectCreativePlayer();
        Windows95Files files(this);
        files.failing_source = c.failing;
        EXPECT_EQ(0, Change(c.option)) << c.what;
        EXPECT_FALSE(files.board_lost) << c.what;
        EXPECT_EQ(kContentNames[c.dvd], kContentNames[ContentOf("DVD1.UX")]) << c.what;
        EXPECT_EQ(kContentNames[c.old], kContentNames[ContentOf("FIRMWARE.OLD")]) << c.what;
        EXPECT_TRUE(Library() == CreativeLibraryImage(2, kVariants[c.variant])) << c.what;
        EXPECT_EQ(c.old == MISSING ? 3u : 4u, FolderFileCount()) << c.what << ": nothing left aside";
    }
}

TEST_F(Dxr2Test, LockedLibraryFailsAndPutsTheBoardsMicrocodeBack)
{
    PrepareState(0, 2);
    SelectCreativePlayer();
    // Share mode 0, so the library can be neither read nor written during the change.
    HANDLE lock = CreateFileA(folder_.file("CTMPGHAL.DLL").c_str(), GENERIC_READ, 0, 0,
                              OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    EXPECT_EQ(0, Change(2));
    CloseHandle(lock);
    /* The microcode step is undone: the files follow the disc, as the mode. */
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(2, LIBRARY_FOLLOWS_DISC));
    EXPECT_EQ(kN, folder_.cropping("MPEG_NTSC"));
    EXPECT_EQ(3u, FolderFileCount()) << "nothing left behind";

    /* Trying again once the library is free works. */
    SelectCreativePlayer();
    // The mode read again is 0, which shows that the failed change left a library the scan still
    // recognises as following the disc.
    ASSERT_EQ(0, FrameRateMode);
    EXPECT_EQ(1, Change(2));
    EXPECT_EQ(IMAGE, ContentOf("DVD1.UX"));
    EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD"));
    EXPECT_EQ(1, Change(0));
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(2, LIBRARY_FOLLOWS_DISC));
}

/* What a change from following the disc leaves when it is cut short after
 * the board's file went to "FIRMWARE.OLD": an image cut off during its
 * write (also one on a disk that had set the file's length first), no
 * "DVD1.UX" yet, or the whole image with the library not yet patched. */
struct Interrupted {
    // A null dvd stands for no DVD1.UX at all; otherwise the function makes the damaged file from
    // the whole image.
    const char *what;
    std::string (*dvd)(const std::string &image);
};
// The zero-filled states separate length from content. 500 image bytes and size - 500 zeros give
// exactly the right length with wrong bytes; 9000 and size - 9001 zeros give one byte too few. A
// check of the length or of the beginning alone would be fooled by one of them.
const Interrupted kInterrupted[] = {
    {"image cut off", [](const std::string &image) { return image.substr(0, 60000); }},
    {"image cut off at its first byte", [](const std::string &) { return std::string(); }},
    {"image cut off before its version, zeros to its length",
     [](const std::string &image) { return image.substr(0, 500) + std::string(image.size() - 500, '\0'); }},
    {"image cut off after its version, zeros to one byte short",
     [](const std::string &image) { return image.substr(0, 9000) + std::string(image.size() - 9001, '\0'); }},
    {"no DVD1.UX", 0},
    {"whole image, library not patched", [](const std::string &image) { return image; }},
};

class Dxr2InterruptedTest : public Dxr2Test, public ::testing::WithParamInterface<Interrupted> {
protected:
    // The library stays unpatched, so the mode reads as following the disc while the microcode
    // files already say otherwise. That contradiction is what the product has to notice.
    void PrepareInterrupted()
    {
        PrepareState(0, 1);
        folder_.write("FIRMWARE.OLD", BoardMicrocode());
        if (GetParam().dvd)
            folder_.write("DVD1.UX", GetParam().dvd(image_));
        else
            folder_.remove("DVD1.UX");
    }
    /* The state as the hook would read it, without the hook. */
    void ModeFromTheLibrary()
    {
        // Scans the library directly, because the hook would also repair the microcode files and
        // leave the tests nothing to check. The record's state uses the same numbers as the mode.
        ASSERT_EQ(1, ScanPatchRecords(folder_.file("CTMPGHAL.DLL").c_str(), &FrameRatePatch, 1));
        FrameRateSupport = 2;
        FrameRateMode = FrameRatePatch.state;
        ASSERT_EQ(0, FrameRateMode);
    }
};

// gtest calls this to print the parameter of a failed test; without it the message would show raw
// bytes.
void PrintTo(const Interrupted &state, std::ostream *out)
{
    *out << state.what;
}

TEST_P(Dxr2InterruptedTest, SelectingThePlayerPutsTheBoardsFileBack)
{
    PrepareInterrupted();
    SelectCreativePlayer();
    EXPECT_EQ(0, FrameRateMode);
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC));

    // A full round to 50 Hz and back shows that the repair left a state in which ordinary changes
    // work.
    EXPECT_EQ(1, Change(2));
    EXPECT_EQ(IMAGE, ContentOf("DVD1.UX"));
    EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD"));
    EXPECT_EQ(1, Change(0));
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
    EXPECT_EQ(3u, FolderFileCount()) << "nothing left behind";
}

TEST_P(Dxr2InterruptedTest, DiscTypeChecksTheFilesNotOnlyTheMode)
{
    PrepareInterrupted();
    ModeFromTheLibrary();
    // The mode is 0 already and so is the option. A change that returned early because nothing
    // differs would leave the damaged image in place.
    EXPECT_EQ(1, Change(0));
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC));
}

TEST_P(Dxr2InterruptedTest, ForcingARateNeverMovesItOverTheBoardsFile)
{
    PrepareInterrupted();
    ModeFromTheLibrary();
    // Forcing a rate normally moves DVD1.UX to FIRMWARE.OLD. Here that would put a broken image
    // over the board's only copy, so the existing backup has to be kept and only the image written
    // afresh.
    EXPECT_EQ(1, Change(1));
    EXPECT_EQ(IMAGE, ContentOf("DVD1.UX"));
    EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD"));
    EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_60HZ));
    EXPECT_EQ(1, Change(0));
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
}

INSTANTIATE_TEST_SUITE_P(States, Dxr2InterruptedTest, ::testing::ValuesIn(kInterrupted),
                         [](const ::testing::TestParamInfo<Interrupted> &info) {
                             return "state" + std::to_string(info.index);
                         });

/* Writes half the image and reports success, as a write cut short by the
 * disk or the network can. */
int CutOffWriter(const char *path)
{
    // Unlike FailingWriter this one returns 1, so the product can notice the damage only by
    // looking at what was written.
    std::string image = ImageBytes();
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, 0, CREATE_ALWAYS, 0, 0);
    DWORD done = 0;
    WriteFile(file, image.data(), (DWORD)image.size() / 2, &done, 0);
    CloseHandle(file);
    return 1;
}

TEST_F(Dxr2Test, ImageWriteThatIsCutOffChangesNothing)
{
    for (int option = 1; option <= 2; ++option) {
        PrepareState(0, 0);
        SelectCreativePlayer();
        // Both forced rates take the same path for the microcode, and each must refuse the half
        // image before the board's file is given up.
        WriteMicrocodeImage = CutOffWriter;
        EXPECT_EQ(0, Change(option));
        EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
        EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
        EXPECT_TRUE(Library() == CreativeLibraryImage(0, LIBRARY_FOLLOWS_DISC));
        EXPECT_EQ(kN, folder_.cropping("MPEG_NTSC"));
        EXPECT_EQ(3u, FolderFileCount()) << "no part of the image left";
    }
}

/* A library that cannot be opened for writing (another program reads it,
 * or it is read-only): every change fails and leaves the driver files as
 * they were, so that they agree with the mode in force. */
TEST_F(Dxr2Test, LibraryThatCannotBeWrittenLeavesEveryFileAsItWas)
{
    struct Case {
        const char *what;
        int from, option;
        Content dvd, old;
    } cases[] = {
        {"disc to 50", 0, 2, BOARD, MISSING},
        {"disc to 60", 0, 1, BOARD, MISSING},
        {"60 to disc", 1, 0, IMAGE, BOARD},
        {"50 to 60", 2, 1, IMAGE, BOARD},
    };
    // The rows that start from the disc come first: PrepareState with mode 0 would not remove a
    // FIRMWARE.OLD left by a forced row.
    for (const Case &c : cases) {
        PrepareState(c.from, 1);
        // Kept whole, so that the comparison covers every byte and not only the patched place.
        std::string library = Library();
        SelectCreativePlayer();
        ASSERT_EQ(c.from, FrameRateMode) << c.what;
        // Other readers are allowed, so the scan still works, but an open for writing is refused.
        // In the locked-library test even the scan is shut out.
        HANDLE reader = CreateFileA(folder_.file("CTMPGHAL.DLL").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, 0, OPEN_EXISTING, 0, 0);
        ASSERT_NE(INVALID_HANDLE_VALUE, reader);
        EXPECT_EQ(0, Change(c.option)) << c.what;
        CloseHandle(reader);
        EXPECT_EQ(kContentNames[c.dvd], kContentNames[ContentOf("DVD1.UX")]) << c.what;
        EXPECT_EQ(kContentNames[c.old], kContentNames[ContentOf("FIRMWARE.OLD")]) << c.what;
        EXPECT_TRUE(Library() == library) << c.what;
        EXPECT_EQ(c.old == MISSING ? 3u : 4u, FolderFileCount()) << c.what;
        /* Selecting the player again reads the same mode. */
        SelectCreativePlayer();
        EXPECT_EQ(c.from, FrameRateMode) << c.what;
    }
}

/* The Win32 operations on the stand-in folder, behind a table that fails
 * operation number n (a write leaves a piece of the image), or with end
 * set, that one and every later one, as if the program ended there.
 * After every operation the board's file must be whole on disk. */
struct FailingFiles {
    static FailingFiles *active;
    Dxr2Test *test;
    FailureInjector inject;
    bool board_lost = false;
    // Taken before the constructor body puts the own table in its place, so the destructor can
    // restore it.
    const Dxr2FileOps *saved = Dxr2DriverFiles;
    // Positional, so the functions must stand in the order of the members of Dxr2FileOps.
    Dxr2FileOps table = {Kind, Write, Move, Remove, Patch};

    FailingFiles(Dxr2Test *t, int n, bool e) : test(t)
    {
        inject.arm(n, e);
        active = this;
        Dxr2DriverFiles = &table;
    }
    ~FailingFiles()
    {
        Dxr2DriverFiles = saved;
        active = 0;
    }
    bool Go() { return inject.go(); }
    // Checks the disk after an operation and hands its result through unchanged.
    int Done(int ok)
    {
        if (!test->BoardKept())
            board_lost = true;
        return ok;
    }
    // Not counted and not failed: looking at a file changes nothing, so the operation numbers
    // cover only steps that can.
    static MicrocodeKind Kind(int file) { return Dxr2WindowsFiles.kind(file); }
    static int Write(int file)
    {
        // A refused write ends in one of two ways. With failing() false nothing reaches the disk,
        // as after the program's end; otherwise half an image is written and 0 is still returned,
        // as when a disk fills up.
        if (active->Go())
            return active->Done(Dxr2WindowsFiles.write_image(file));
        if (!active->inject.failing())
            return 0;
        int (*writer)(const char *) = WriteMicrocodeImage;
        // Swapped in for this one call, so that later writes in the same change or the next one
        // use the real writer again.
        WriteMicrocodeImage = CutOffWriter;
        Dxr2WindowsFiles.write_image(file);
        WriteMicrocodeImage = writer;
        return active->Done(0);
    }
    static int Move(int from, int to)
    {
        // A refused move does not touch the files; there is no half-done form of it, as there is
        // for a write.
        return active->Go() ? active->Done(Dxr2WindowsFiles.move(from, to)) : 0;
    }
    static int Remove(int file)
    {
        return active->Go() ? active->Done(Dxr2WindowsFiles.remove(file)) : 0;
    }
    static int Patch(int variant)
    {
        return active->Go() ? active->Done(Dxr2WindowsFiles.patch_library(variant)) : 0;
    }
};
FailingFiles *FailingFiles::active;

TEST_F(Dxr2Test, FailureOrEndAtEveryFileOperationKeepsTheBoardsFile)
{
    struct Start {
        const char *what;
        int mode;
        bool cut_off;  /* DVD1.UX a cut-off image next to the backup */
    } starts[] = {{"following the disc", 0, false},
                  {"image cut off next to the backup", 0, true},
                  {"50 Hz", 2, false}};
    /* Each sweep goes past the change's last operation: the last n of it
     * fails nothing, so every operation was failed once. */
    const int last = 9;
    // Two Windows kinds, three starts, three options, failure or end, and nine operation numbers
    // make 324 runs. Each ends following the disc with no backup, which the next PrepareState call
    // relies on.
    for (int windows95 = 0; windows95 < 2; ++windows95)
    for (const Start &s : starts)
        for (int option = 0; option < 3; ++option)
            for (int end = 0; end < 2; ++end)
                for (int n = 1; n <= last; ++n) {
                    std::string what = std::string(s.what) + " to " + std::to_string(option) +
                                       (end ? ", ended at " : ", failing at ") + std::to_string(n) +
                                       (windows95 ? ", without MoveFileEx" : "");
                    PrepareState(s.mode, 0);
                    if (s.cut_off) {
                        folder_.write("DVD1.UX", image_.substr(0, 30000));
                        folder_.write("FIRMWARE.OLD", BoardMicrocode());
                    }
                    // Set by hand and not through the hook, which would repair the cut-off start
                    // before the change could meet it.
                    FrameRatePatch.state = PATCH_NOT_FOUND;
                    FrameRatePatch.offset = -1;
                    FrameRateMode = s.mode;
                    int ok;
                    bool lost, struck;
                    {
                        /* Without MoveFileEx every MoveFileA and DeleteFileA
                         * inside a replacing move is checked as well. */
                        std::unique_ptr<Windows95Files> moves;
                        if (windows95)
                            moves.reset(new Windows95Files(this));
                        FailingFiles files(this, n, end);
                        BoxAnswerer answer(IDYES);
                        // Called directly and not through Change, so that the mode stays as it was
                        // and the checks can wait until the replaced functions are back.
                        ok = SetDxr2FrameRate(option);
                        lost = files.board_lost || (moves && moves->board_lost);
                        struck = files.inject.struck;
                    }
                    // At n = 9 nothing may have been struck. If a change ever gets more steps,
                    // this fails and last has to be raised, or the late steps would go untested.
                    EXPECT_FALSE(n == last && struck)
                        << what << ": the change has more operations than the sweep";
                    EXPECT_FALSE(lost) << what;
                    // Only a plain failure must leave the start state exactly. A run that ended
                    // could not undo its steps, and the cut-off start may have been repaired
                    // before the failing one.
                    if (!end && !s.cut_off && !ok) {
                        Content dvd = s.mode ? IMAGE : BOARD, old = s.mode ? BOARD : MISSING;
                        EXPECT_EQ(kContentNames[dvd], kContentNames[ContentOf("DVD1.UX")]) << what;
                        EXPECT_EQ(kContentNames[old], kContentNames[ContentOf("FIRMWARE.OLD")]) << what;
                        EXPECT_TRUE(Library() == CreativeLibraryImage(0, kVariants[s.mode])) << what;
                    }
                    /* The next start, then back to the disc, 50 Hz and back. */
                    SelectCreativePlayer();
                    ASSERT_EQ(2, FrameRateSupport) << what;
                    // A library still forced needs the change back to the disc. With mode 0 the
                    // selection above has already put the board's file back, so both paths must
                    // meet at the same files.
                    if (FrameRateMode != 0)
                        EXPECT_EQ(1, Change(0)) << what;
                    EXPECT_EQ(BOARD, ContentOf("DVD1.UX")) << what;
                    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD")) << what;
                    // Shows that the earlier failure left nothing that stands in the way of a
                    // later change in either direction.
                    EXPECT_EQ(1, Change(2)) << what;
                    EXPECT_EQ(IMAGE, ContentOf("DVD1.UX")) << what;
                    EXPECT_EQ(BOARD, ContentOf("FIRMWARE.OLD")) << what;
                    EXPECT_EQ(1, Change(0)) << what;
                    EXPECT_EQ(BOARD, ContentOf("DVD1.UX")) << what;
                    EXPECT_EQ(3u, FolderFileCount()) << what << ": nothing left behind";
                }
}

TEST_F(Dxr2Test, LibrariesTheHookCannotReadLeaveTheControlsDisabled)
{
    const std::string libraries[] = {
        CreativeLibraryImage(-1, ""),
        CreativeLibraryImage(1, LIBRARY_UNKNOWN),
        CreativeLibraryImage(0, "\xEB", 10, 0),
    };
    for (const std::string &library : libraries) {
        folder_.write("CTMPGHAL.DLL", library);
        // A leftover that looks like a valid scan. The hook must replace it, or the controls would
        // appear usable for a library it could not read.
        FrameRatePatch.state = 1;
        SelectCreativePlayer();
        EXPECT_EQ(0, FrameRateSupport);
        EXPECT_EQ(0, FrameRateMode);
        /* Forced anyway (the group is disabled, so only a caller could):
         * nothing is written into such a library. */
        FrameRatePatch.state = 1;
        EXPECT_EQ(0, Change(1));
        EXPECT_TRUE(Library() == library);
        // The result is not compared, but Change itself still checks that the board's file is
        // kept.
        Change(0);
    }
    folder_.remove("CTMPGHAL.DLL");
    SelectCreativePlayer();
    EXPECT_EQ(0, FrameRateSupport);
}

TEST_F(Dxr2Test, LibraryUpdatedSinceTheScanIsWrittenAtItsNewSite)
{
    PrepareState(0, 0);
    SelectCreativePlayer();
    // Remembered to show afterwards that the patch record was brought up to date and not used as
    // it stood; writing at the old offset would damage the new library.
    long scanned = FrameRatePatch.offset;
    /* Another version of the library arrives before the change. */
    std::string updated = CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC, 9000, 100);
    folder_.write("CTMPGHAL.DLL", updated);
    EXPECT_EQ(1, Change(2));
    EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_50HZ, 9000, 100));
    EXPECT_NE(scanned, FrameRatePatch.offset);
}

TEST_F(Dxr2Test, PatchKeepsTheLibrarysThreeFileTimes)
{
    PrepareState(0, 1);
    std::string path = folder_.file("CTMPGHAL.DLL");
    // Three different times, so that mixing up two of them would show.
    FILETIME created = {0x12340000u, 0x01B00000u}, accessed = {0x22220000u, 0x01B10000u},
             written = {0x33330000u, 0x01B20000u};
    SelectCreativePlayer();
    /* Set after the hook's scan, which reads the file. */
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, 0, OPEN_EXISTING, 0, 0);
    ASSERT_TRUE(SetFileTime(file, &created, &accessed, &written));
    FILETIME before[3];
    // Read back and not taken from the constants, because a file system may store a time more
    // coarsely than it was given.
    GetFileTime(file, &before[0], &before[1], &before[2]);
    CloseHandle(file);

    ASSERT_EQ(1, Change(1));
    file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, 0, 0);
    FILETIME after[3];
    GetFileTime(file, &after[0], &after[1], &after[2]);
    CloseHandle(file);
    // Compared only after the times were fetched, as reading the file can move its access time.
    EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_60HZ));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(before[i].dwLowDateTime, after[i].dwLowDateTime) << i;
        EXPECT_EQ(before[i].dwHighDateTime, after[i].dwHighDateTime) << i;
    }
}

TEST_F(Dxr2Test, WriteWithoutAScanOrWithAStateOutOfRangeWritesNothing)
{
    PrepareState(0, 0);
    std::string path = folder_.file("CTMPGHAL.DLL");
    PatchRecord record = FrameRatePatch;
    // The two marks for a scan without a usable result, then 3, the first number past the variants
    // 0 to 2, and one far beyond.
    const signed char states[] = {PATCH_NOT_FOUND, PATCH_UNKNOWN_VARIANT, 3, 100};
    for (signed char state : states) {
        record.state = state;
        EXPECT_EQ(0, WritePatchRecords(path.c_str(), &record, 1)) << (int)state;
        EXPECT_TRUE(Library() == CreativeLibraryImage(0, LIBRARY_FOLLOWS_DISC));
    }
    EXPECT_EQ(0, WritePatchRecords(folder_.file("NOFILE.DLL").c_str(), &record, 1));
}

TEST_F(Dxr2Test, CroppingsOnTheExamples)
{
    // Only the fourth number changes and the rest is kept: "16 8 704 480 1" with option 2 becomes
    // "16 8 704 288 1". The PAL value is built from the NTSC one, so its old text disappears. When
    // the NTSC value cannot be used, both stay as they were.
    struct Case {
        const char *ntsc_before;
        int option;
        const char *ntsc, *pal;
    } cases[] = {
        {"0 0 720 480", 0, "0 0 720 240", "0 0 720 288"},
        {"0 0 720 480", 1, "0 0 720 240", "0 0 720 240"},
        {"0 0 720 480", 2, "0 0 720 288", "0 0 720 288"},
        {"16 8 704 480 1", 2, "16 8 704 288 1", "16 8 704 288 1"},
        {"0 0 720", 2, "0 0 720", "PAL before"},            /* too few fields */
        {"0 0 720 480 a b c d e f g h i j k l m n o", 1, "0 0 720 480 a b c d e f g h i j k l m n o",
         "PAL before"},                                     /* longer than 40 bytes */
    };
    for (const Case &c : cases) {
        folder_.setCroppings(c.ntsc_before, "PAL before");
        SetCroppings(c.option);
        EXPECT_EQ(c.ntsc, folder_.cropping("MPEG_NTSC")) << c.ntsc_before << " " << c.option;
        EXPECT_EQ(c.pal, folder_.cropping("MPEG_PAL")) << c.ntsc_before << " " << c.option;
    }
    folder_.removeCroppings();
    SetCroppings(2);
    // Starts as true, so the check depends on the lookup reporting that the value is missing.
    bool found = true;
    GetRegString(HKEY_LOCAL_MACHINE, TEST_CROPPINGS_KEY, "MPEG_NTSC", &found);
    EXPECT_FALSE(found) << "a missing key is not created";
}

}  // namespace

/* "mirabeam.exe uninstall": a forced rate goes back to following the disc
 * without a player being asked about, and so does what a cut-short change
 * left; a library that cannot be written says so and keeps the board's
 * file. */
TEST_F(Dxr2Test, UninstallPutsTheDiscRateBack)
{
    for (int mode = 1; mode <= 2; ++mode) {
        SCOPED_TRACE(mode);
        PrepareState(mode, 1);
        // Called without selecting the player first, as the uninstall runs without the hook; it
        // has to find the state from the files by itself.
        EXPECT_EQ(1, Dxr2PutBackDiscRate());
        EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
        EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));
        EXPECT_TRUE(Library() == CreativeLibraryImage(1, LIBRARY_FOLLOWS_DISC));
        EXPECT_EQ(3u, FolderFileCount());
    }

    // The library already follows the disc here, so only the microcode files show that something
    // is left to undo.
    PrepareState(0, 1);
    folder_.write("FIRMWARE.OLD", BoardMicrocode());
    folder_.write("DVD1.UX", image_.substr(0, 60000));
    EXPECT_EQ(1, Dxr2PutBackDiscRate());
    EXPECT_EQ(BOARD, ContentOf("DVD1.UX"));
    EXPECT_EQ(MISSING, ContentOf("FIRMWARE.OLD"));

    PrepareState(2, 1);
    // The library can still be read but not written, so the uninstall knows that a rate is forced
    // and yet cannot undo it.
    HANDLE lock = CreateFileA(folder_.file("CTMPGHAL.DLL").c_str(), GENERIC_READ, FILE_SHARE_READ, 0,
                              OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    EXPECT_EQ(0, Dxr2PutBackDiscRate());
    CloseHandle(lock);
    EXPECT_TRUE(BoardKept());
    EXPECT_EQ(IMAGE, ContentOf("DVD1.UX")) << "the files still agree with the forced library";

    // With no library there is no driver to restore, and this counts as success, so the uninstall
    // reports no failure on such a machine.
    folder_.remove("CTMPGHAL.DLL");
    EXPECT_EQ(1, Dxr2PutBackDiscRate()) << "no Dxr2 driver: nothing to put back";
}
