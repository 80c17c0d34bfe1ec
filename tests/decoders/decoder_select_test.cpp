/* Decoder detection and selection against the decoder makers' registry
 * entries, files and libraries, in this process (Windows NT mode: the VxD
 * drivers never open here; the whole-program test covers them). */
#include <gtest/gtest.h>
#include <windows.h>
#include <ctype.h>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/selection.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/device_access.h"
#include "players/catalogue.h"
#include "support/installers.h"
#include "support/product_window.h"

namespace {

typedef std::vector<std::string> Names;

// The player lists expected for each decoder, in combo box order. Position 0 is "None" in each of
// them, and a saved player position is an index into such a list.
const Names kNonePlayers = {"None", "Creative PlayCenter", "WinAmp"};
const Names kDxr2NewerPlayers = {"None", "Creative Encore V3.x/V4.x", "Creative PlayCenter"};
// Copies the constant above, so it must stay below it: within one source file, globals are
// initialised in order.
const Names kDxr3Players = kDxr2NewerPlayers;
const Names kHollywoodPlayers = {"None", "DVD Station"};
const Names kCineMasterPlayers = {"None", "CineMaster"};
const Names kMpact2Players = {"None", "Entertainment Center"};

// Single bits, so that a case can combine several installations with |.
enum Env : unsigned {
    ENCORE = 1,            /* "Encore" set, navigator library present   */
    ENCORE_NO_NAV = 2,     /* "Encore" set, navigator library missing   */
    ENCORE2 = 4,           /* "Encore2" set, navigator library present  */
    HOLLYWOOD = 8,         /* sdudf.dll on the search path              */
    CINEMASTER = 16,
    MPACT2 = 32,           /* server key with its value                 */
    MPACT2_NO_VALUE = 64,  /* server key without the value              */
    MPACT2_LONG = 128      /* value longer than the 8-byte read         */
};

// Gives each test a main window, a scratch folder as the current directory and a record of what
// was installed. A test first calls Prepare, then selects a decoder, and reads the result from the
// globals and the window's combo boxes.
class DecoderTest : public ::testing::Test {
protected:
    DecoderTest()
    {
        GetCurrentDirectoryA(sizeof savedDir_, savedDir_);
        folder_ = main_.dir().path();
        // The current directory is on the library search path, which is how the Hollywood+ library
        // placed there is found.
        SetCurrentDirectoryA(folder_.c_str());
        // Tests start without player detection and with a known page kind, whatever an earlier
        // test left in these globals.
        DetectPlayer = 0;
        VideoPageKind = 0;
    }
    ~DecoderTest() override
    {
        // Runs before the members are destroyed: the decoder is closed while its window and
        // installation still exist. The current directory is moved away because Windows does not
        // remove a folder that is in use as one.
        CloseDecoder();
        SetCurrentDirectoryA(savedDir_);
    }
    void Prepare(unsigned env)
    {
        // Both flags install the same set; the last argument, true only for ENCORE, adds the
        // navigator library.
        if (env & (ENCORE | ENCORE_NO_NAV))
            InstallCreativeDriverSet(install_, "Encore", folder_ + "\\encore", env & ENCORE);
        if (env & ENCORE2)
            InstallCreativeDriverSet(install_, "Encore2", folder_ + "\\encore2", true);
        if (env & HOLLYWOOD)
            InstallHollywoodLibrary(install_, folder_);
        if (env & CINEMASTER)
            InstallCineMasterEngine(install_);
        if (env & MPACT2)
            InstallMpact2Server(install_, "Both");
        if (env & MPACT2_NO_VALUE)
            InstallMpact2Server(install_, "");
        // "Apartment" takes 10 bytes with its zero and so exceeds the 8-byte read, while "Both"
        // takes 5 and fits.
        if (env & MPACT2_LONG)
            InstallMpact2Server(install_, "Apartment");
    }

    ProductWindow main_;
    TestInstall install_;
    std::string folder_;
    char savedDir_[MAX_PATH];
};

// An environment, and the decoder row, video page and player list that detection must arrive at.
struct DetectCase {
    const char *what;
    unsigned env;
    int row;
    int page_kind;
    Names players;
};

// Takes the parameter interface alone, because TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class DetectionTest : public DecoderTest, public ::testing::WithParamInterface<DetectCase> {};

// Decoder -1 asks for detection, which tries the rows in table order. The result must agree in the
// selected row, the saved preference, the page kind and both combo boxes.
TEST_P(DetectionTest, FirstRowThatOpensIsSelected)
{
    const DetectCase &c = GetParam();
    Prepare(c.env);
    // Neither value is the right result of its own accord: 3 is not an expected row and 99 not a
    // page kind, so both must be overwritten.
    PrefDecoder = 3;
    VideoPageKind = 99;
    std::vector<std::string> boxes;
    {
        // The answerer lives only for this block, so its texts are copied out before it ends.
        BoxAnswerer answer(IDOK);
        SelectDecoder(-1, 0);
        boxes = answer.texts();
    }
    // The message after << is evaluated only on failure, when boxes[0] exists.
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(c.row, SelectedDecoderIndex());
    EXPECT_EQ(c.row, PrefDecoder);
    EXPECT_EQ(c.page_kind, VideoPageKind);
    EXPECT_EQ(c.row, main_.comboSelection(ID_DECODER_COMBO));
    EXPECT_EQ(c.players, main_.comboItems(ID_PLAYER_COMBO));
    EXPECT_EQ(0, main_.comboSelection(ID_PLAYER_COMBO));
    EXPECT_EQ(PLAYER_NONE, SelectedPlayer);
}

// The single installations show what each decoder needs, and the combined ones fix the order:
// Dxr2, Dxr3, Hollywood+, CineMaster, Mpact2. "None" and CineMaster share VIDEO_PAGE_NONE, so the
// row and the player list have to tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Environments, DetectionTest,
    ::testing::Values(
        DetectCase{"nothing installed", 0, DECODER_NONE, VIDEO_PAGE_NONE, kNonePlayers},
        DetectCase{"Encore with navigator, no driver", ENCORE, DECODER_DXR2, VIDEO_PAGE_DXR2_FILES,
                   kDxr2NewerPlayers},
        DetectCase{"Encore without navigator or driver", ENCORE_NO_NAV, DECODER_NONE,
                   VIDEO_PAGE_NONE, kNonePlayers},
        DetectCase{"Encore2", ENCORE2, DECODER_DXR3, VIDEO_PAGE_DXR3, kDxr3Players},
        DetectCase{"both Creative sets: Dxr2 first", ENCORE | ENCORE2, DECODER_DXR2,
                   VIDEO_PAGE_DXR2_FILES, kDxr2NewerPlayers},
        DetectCase{"Hollywood+", HOLLYWOOD, DECODER_HOLLYWOOD, VIDEO_PAGE_HOLLYWOOD,
                   kHollywoodPlayers},
        DetectCase{"CineMaster", CINEMASTER, DECODER_CINEMASTER, VIDEO_PAGE_NONE,
                   kCineMasterPlayers},
        DetectCase{"Mpact2", MPACT2, DECODER_MPACT2, VIDEO_PAGE_ENTERTAINMENT, kMpact2Players},
        DetectCase{"Mpact2 key without its value", MPACT2_NO_VALUE, DECODER_NONE, VIDEO_PAGE_NONE,
                   kNonePlayers},
        DetectCase{"Mpact2 value longer than 8 bytes", MPACT2_LONG, DECODER_NONE,
                   VIDEO_PAGE_NONE, kNonePlayers},
        DetectCase{"Encore2 before Hollywood+", ENCORE2 | HOLLYWOOD, DECODER_DXR3,
                   VIDEO_PAGE_DXR3, kDxr3Players},
        DetectCase{"Hollywood+ before CineMaster", HOLLYWOOD | CINEMASTER | MPACT2,
                   DECODER_HOLLYWOOD, VIDEO_PAGE_HOLLYWOOD, kHollywoodPlayers},
        DetectCase{"CineMaster before Mpact2", CINEMASTER | MPACT2, DECODER_CINEMASTER,
                   VIDEO_PAGE_NONE, kCineMasterPlayers}),
    [](const ::testing::TestParamInfo<DetectCase> &info) {
        // Test names may hold only letters, digits and underscores. The descriptions must still
        // differ once spaces and signs are dropped.
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            if (isalnum((unsigned char)*p))
                name += *p;
        return name;
    });

TEST_F(DecoderTest, FailedOpensLeaveThePageKindAndRowsDecideTheirOwnLists)
{
    Prepare(ENCORE_NO_NAV | MPACT2_NO_VALUE);
    // Row 0 is "None" and is left out, as this test is about opens that fail.
    for (int row = 1; row < DECODER_COUNT; ++row) {
        // Set again for each row, so that a change is reported against the row that made it.
        VideoPageKind = 77;
        EXPECT_EQ(0, DecoderTable[row].open()) << DecoderName(row);
        EXPECT_EQ(77, VideoPageKind) << DecoderName(row);
    }
    /* The Dxr2 open chose the older software's list and keeps it. */
    const int *list = DecoderTable[DECODER_DXR2].players;
    // A list holds player numbers, starts with 0 for "None" and ends with -1.
    EXPECT_EQ(0, list[0]);
    EXPECT_EQ(PLAYER_ENCORE_V1, list[1]);
    EXPECT_EQ(-1, list[2]);
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreativeDriverHandle);
}

TEST_F(DecoderTest, NavigatorFileThatCannotBeReadDoesNotCount)
{
    Prepare(ENCORE);
    std::string navigator = folder_ + "\\encore\\CTDVDNAV.DLL";
    // Share mode 0 keeps everyone else from opening the file. It still exists, so a check for mere
    // existence would select the Dxr2, as the same installation does when unlocked.
    HANDLE locked = CreateFileA(navigator.c_str(), GENERIC_READ, 0, 0, OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    SelectDecoder(-1, 0);
    CloseHandle(locked);
    EXPECT_EQ(DECODER_NONE, SelectedDecoderIndex());
}

TEST_F(DecoderTest, ChosenDecoderThatDoesNotOpenFallsBackWithAWarning)
{
    // A nonzero position from before, so that the reset to 0 can be seen.
    PrefPlayer = 2;
    std::vector<std::string> boxes;
    {
        BoxAnswerer answer(IDOK);
        // Nothing was installed, so this open must fail. The player position 1 passed along
        // belongs to the Hollywood+ list and must not be applied to the list of "None".
        SelectDecoder(DECODER_HOLLYWOOD, 1);
        boxes = answer.texts();
    }
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Unable to find decoder 'RealMagic Hollywood+'", boxes[0]);
    EXPECT_EQ(DECODER_NONE, SelectedDecoderIndex());
    EXPECT_EQ(0, PrefDecoder);
    EXPECT_EQ(0, PrefPlayer) << "the player position was reset with the decoder";
    EXPECT_EQ(kNonePlayers, main_.comboItems(ID_PLAYER_COMBO));
}

TEST_F(DecoderTest, DecoderOutsideTheTableIsNoneWithoutAMessage)
{
    // One number just past the table, one below it and one far outside. -1 is missing here because
    // it asks for detection.
    for (int d : {7, -2, 1000000}) {
        PrefDecoder = 5;
        std::vector<std::string> boxes;
        {
            BoxAnswerer answer(IDOK);
            SelectDecoder(d, 2);
            boxes = answer.texts();
        }
        EXPECT_TRUE(boxes.empty()) << d << ": " << boxes[0];
        EXPECT_EQ(DECODER_NONE, SelectedDecoderIndex()) << d;
        EXPECT_EQ(0, PrefDecoder) << d;
        EXPECT_EQ(0, main_.comboSelection(ID_PLAYER_COMBO)) << d;
        // Each round starts with no decoder selected.
        CloseDecoder();
    }
}

TEST_F(DecoderTest, HollywoodLibraryIsReleasedAgain)
{
    Prepare(HOLLYWOOD);
    SelectDecoder(DECODER_HOLLYWOOD, 0);
    EXPECT_EQ(DECODER_HOLLYWOOD, SelectedDecoderIndex());
    // The row stays selected although its library is no longer loaded: the open needs it only for
    // a short time.
    EXPECT_EQ(nullptr, GetModuleHandleA("sdudf.dll"));
    std::string library = folder_ + "\\sdudf.dll";
    EXPECT_TRUE(DeleteFileA(library.c_str())) << "a loaded library could not be deleted";
    install_.removeFile(library);
}

TEST_F(DecoderTest, CloseReleasesTheRowAndRunsOnce)
{
    Prepare(CINEMASTER);
    SelectDecoder(DECODER_CINEMASTER, 0);
    ASSERT_EQ(DECODER_CINEMASTER, SelectedDecoderIndex());
    CloseDecoder();
    // A closed state is -1 with a null SelectedDecoder, which differs from the selected row "None"
    // at 0.
    EXPECT_EQ(-1, SelectedDecoderIndex());
    // A second close finds no selected row and must leave that state as it is.
    CloseDecoder();
    EXPECT_EQ(nullptr, SelectedDecoder);
    /* The key can be opened again by a new selection. */
    SelectDecoder(DECODER_CINEMASTER, 0);
    EXPECT_EQ(DECODER_CINEMASTER, SelectedDecoderIndex());
}

TEST_F(DecoderTest, ChangingTheDecoderDetectsOrResetsThePlayer)
{
    /* WinAmp is installed, PlayCenter is not: detection takes WinAmp. */
    std::string winamp = InstallPlayerProgram(install_, folder_ + "\\winamp", "WINAMP.EXE");
    RegisterAppPath(install_, "WINAMP.EXE", winamp);

    // The player position 0 passed here gives way to detection. WinAmp is third in the list of
    // "None", hence position 2 below, which is an index and not the player's number.
    DetectPlayer = 1;
    SelectDecoder(DECODER_NONE, 0);
    EXPECT_EQ(PLAYER_WINAMP, SelectedPlayer);
    EXPECT_EQ(2, PrefPlayer);
    EXPECT_EQ(2, main_.comboSelection(ID_PLAYER_COMBO));

    CloseDecoder();
    // With detection off the same call resets the player to "None", although WinAmp is still
    // installed.
    DetectPlayer = 0;
    SelectDecoder(DECODER_NONE, 0);
    EXPECT_EQ(PLAYER_NONE, SelectedPlayer);
    EXPECT_EQ(0, main_.comboSelection(ID_PLAYER_COMBO));

    CloseDecoder();
    SelectDecoder(DECODER_NONE, 2);
    EXPECT_EQ(PLAYER_WINAMP, SelectedPlayer) << "a given position is a position in the list";
}

// The open picks between the older and the newer Dxr2 list, so the position can be looked up only
// afterwards. With the navigator present, position 1 is the V3 player; in the older list it would
// be V1.
TEST_F(DecoderTest, PlayerPositionFollowsTheListTheDxr2OpenChose)
{
    Prepare(ENCORE);
    std::string player = InstallPlayerProgram(install_, folder_ + "\\ctdvd", "CTDVDPLY.EXE");
    RegisterAppPath(install_, "CTDVDPLY.EXE", player);
    SelectDecoder(DECODER_DXR2, 1);
    EXPECT_EQ(DECODER_DXR2, SelectedDecoderIndex());
    EXPECT_EQ(PLAYER_ENCORE_V3, SelectedPlayer);
}

}  // namespace
