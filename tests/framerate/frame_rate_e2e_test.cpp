/* The whole program with the Dxr2 stand-ins (the ctencore.vxd driver in
 * Windows 98 mode, the "Encore" driver folder) and the Creative player
 * stand-in running: "50Hz" on the Video page asks to stop the player, swaps
 * the microcode, patches the library, sets the croppings and starts the
 * player again; "Disc Type" puts the board's own microcode back (these run
 * the tests' variant of the program, which carries a made-up image). The
 * program as built, without an image, withholds "60Hz" and "50Hz". With the
 * Dxr3 the TV Mode page works the running player's Configuration dialog.
 * With the Mpact2 the Video tab is the Entertainment Center page. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>

#include "support/encore_driver_folder.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"

namespace {

enum {
    ID_TABSHEET = 10, TAB_VIDEO = 3, ID_FRAME_RATE = 300, MSG_GET_SELECTION = 1028,
    MSG_SET_SELECTION = 1029
};
const char kPlayerTitle[] = "Creative PC-DVD Player";
const char kAskStop[] =
    "The DVD Player has to be stopped to\nchange the frame rate.\n\n"
    "Do you want to stop and restart the player now?";

void EndPlayers()
{
    for (HWND w; (w = FindWindowA(0, kPlayerTitle)) != 0;) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (!p)
            return;
        TerminateProcess(p, 1);
        WaitForSingleObject(p, 5000);
        CloseHandle(p);
        WaitFor([&] { return !IsWindow(w); }, 2000);
    }
}

class FrameRateProgramTest : public ::testing::Test {
protected:
    FrameRateProgramTest()
        : program_("[Preferences]\r\nSplashScreen=0\r\nDetectDecoder=0\r\nPrefDecoder=1\r\n"
                   "DetectPlayer=0\r\nPrefPlayer=1\r\nRestartPlayer=1\r\nStartupPlayer=0\r\n"),
          folder_(install_, program_.dir().file("encore"))
    {
        EndPlayers();  /* none of an earlier test may stand in for ours */
        UseWindows98For(install_, "MIRABEAM.EXE");
        InstallVxdStandIn(install_, program_.dir().path(), "ctencore.vxd");
        SetEnvironmentVariableA("MIRABEAM_BOARD_MEMORY", program_.dir().file("memory.bin").c_str());
        player_ = InstallPlayerAsInstaller(install_, program_.dir().file("creative"), "CTDVDPLY.EXE");
    }
    ~FrameRateProgramTest() override
    {
        EndPlayers();
        SetEnvironmentVariableA("MIRABEAM_BOARD_MEMORY", 0);
    }
    /* Picks item of the TV Frame Rate group as a click does, answers the
     * stop question with Yes and waits for the player to run again. */
    void Choose(int item, HWND *player, const std::string &error = "", int shown = -1)
    {
        HWND group = GetDlgItem(program_.page(), ID_FRAME_RATE);
        ASSERT_NE(nullptr, group);
        HWND button = GetDlgItem(group, item);
        ASSERT_TRUE(IsWindowEnabled(button));
        PostMessageA(button, BM_CLICK, 0, 0);
        EXPECT_EQ(kAskStop, ExpectMessageBox(program_.pid(), IDYES, 10000));
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(*player); })) << "the player was closed";
        HWND again = 0;
        EXPECT_TRUE(WaitFor([&] { return (again = FindWindowA(0, kPlayerTitle)) != 0; }))
            << "the player was started again";
        *player = again;
        EXPECT_EQ(error, ExpectMessageBox(program_.pid(), IDOK, error.empty() ? 300 : 10000));
        int selection = shown < 0 ? item : shown;
        EXPECT_TRUE(WaitFor([&] {
            return (int)SendToProgram(group, MSG_GET_SELECTION, 0, 0) == selection;
        })) << "the group shows " << selection;
    }
    /* Starts the player stand-in and the program, and shows the Video tab. */
    void StartWithPlayer(HWND *player)
    {
        ASSERT_TRUE(CopyFileA(TestImageProgramPath().c_str(), program_.exePath().c_str(), FALSE));
        HANDLE started = StartProcess(player_, "");
        ASSERT_NE(nullptr, started);
        CloseHandle(started);
        ASSERT_TRUE(WaitFor([&] { return (*player = FindWindowA(0, kPlayerTitle)) != 0; }));
        ASSERT_TRUE(program_.start());
        ASSERT_TRUE(ShowTab(program_, TAB_VIDEO));
        HWND group = GetDlgItem(program_.page(), ID_FRAME_RATE);
        ASSERT_NE(nullptr, group) << "the TV encoder page";
        EXPECT_TRUE(IsWindowEnabled(group)) << "the library's variant was read";
    }
    bool Exists(const char *name)
    {
        bool exists = false;
        folder_.read(name, &exists);
        return exists;
    }

    TestInstall install_;
    Mirabeam program_;
    EncoreDriverFolder folder_;
    std::string player_;
};

TEST_F(FrameRateProgramTest, FiftyHertzAndBackToTheDisc)
{
    ASSERT_TRUE(CopyFileA(TestImageProgramPath().c_str(), program_.exePath().c_str(), FALSE));
    HANDLE started = StartProcess(player_, "");
    ASSERT_NE(nullptr, started);
    CloseHandle(started);
    HWND player = 0;
    ASSERT_TRUE(WaitFor([&] { return (player = FindWindowA(0, kPlayerTitle)) != 0; }));

    ASSERT_TRUE(program_.start());
    ASSERT_TRUE(ShowTab(program_, TAB_VIDEO));
    HWND group = GetDlgItem(program_.page(), ID_FRAME_RATE);
    ASSERT_NE(nullptr, group) << "the TV encoder page";
    EXPECT_TRUE(IsWindowEnabled(group)) << "the library's variant was read";
    EXPECT_EQ(0, (int)SendToProgram(group, MSG_GET_SELECTION, 0, 0));

    Choose(2, &player);
    EXPECT_TRUE(LooksLikeMicrocodeImage(folder_.read("DVD1.UX")));
    EXPECT_EQ(BoardMicrocode(), folder_.read("FIRMWARE.OLD"));
    EXPECT_TRUE(folder_.read("CTMPGHAL.DLL") == CreativeLibraryImage(0, LIBRARY_50HZ));
    EXPECT_EQ("0 0 720 288", folder_.cropping("MPEG_NTSC"));
    EXPECT_EQ("0 0 720 288", folder_.cropping("MPEG_PAL"));

    Choose(0, &player);
    EXPECT_EQ(BoardMicrocode(), folder_.read("DVD1.UX"));
    bool old = true;
    folder_.read("FIRMWARE.OLD", &old);
    EXPECT_FALSE(old);
    EXPECT_TRUE(folder_.read("CTMPGHAL.DLL") == CreativeLibraryImage(0, LIBRARY_FOLLOWS_DISC));
    EXPECT_EQ("0 0 720 240", folder_.cropping("MPEG_NTSC"));
    EXPECT_EQ("0 0 720 288", folder_.cropping("MPEG_PAL"));

    EXPECT_EQ(0, program_.exitNormally());
}

/* What a change cut short (by an earlier copy of the program, or the end
 * of this one) can leave: "DVD1.UX" the start of the image, or missing with
 * the new image beside it, or the whole image with the library not yet
 * patched; "FIRMWARE.OLD" holds the board's own file and the library still
 * follows the disc. The board's file is back when the player is selected,
 * and forcing a rate then keeps it. */
struct CutShort {
    const char *what;
    long dvd_bytes;    /* first bytes of the image in DVD1.UX, -1: none */
    bool new_image;    /* MIRABEAM.UX holds the whole image */
};
class CutShortProgramTest : public FrameRateProgramTest,
                            public ::testing::WithParamInterface<CutShort> {};

void PrintTo(const CutShort &state, std::ostream *out)
{
    *out << state.what;
}

TEST_P(CutShortProgramTest, BoardsFileIsBackAndNeverGivesWayToTheImage)
{
    const CutShort &c = GetParam();
#ifdef MIRABEAM_REAL_MICROCODE
    if (c.dvd_bytes >= 0 && c.dvd_bytes < TEST_MICROCODE_SIZE)
        GTEST_SKIP() << "a piece of the made-up image is no piece of the real one built in";
#endif
    if (c.dvd_bytes < 0)
        folder_.remove("DVD1.UX");
    else
        folder_.write("DVD1.UX", TestMicrocodeImage().substr(0, (size_t)c.dvd_bytes));
    if (c.new_image)
        folder_.write("MIRABEAM.UX", TestMicrocodeImage());
    folder_.write("FIRMWARE.OLD", BoardMicrocode());
    HWND player = 0;
    StartWithPlayer(&player);
    EXPECT_EQ(0, (int)SendToProgram(GetDlgItem(program_.page(), ID_FRAME_RATE), MSG_GET_SELECTION, 0, 0));
    EXPECT_TRUE(folder_.read("DVD1.UX") == BoardMicrocode()) << "put back at the player's selection";
    EXPECT_FALSE(Exists("FIRMWARE.OLD"));
    EXPECT_FALSE(Exists("MIRABEAM.UX"));

    Choose(2, &player);
    EXPECT_TRUE(LooksLikeMicrocodeImage(folder_.read("DVD1.UX")));
    EXPECT_TRUE(folder_.read("FIRMWARE.OLD") == BoardMicrocode());
    EXPECT_TRUE(folder_.read("CTMPGHAL.DLL") == CreativeLibraryImage(0, LIBRARY_50HZ));

    Choose(0, &player);
    EXPECT_TRUE(folder_.read("DVD1.UX") == BoardMicrocode());
    EXPECT_FALSE(Exists("FIRMWARE.OLD"));
    EXPECT_FALSE(Exists("MIRABEAM.UX"));
    EXPECT_EQ(0, program_.exitNormally());
}

INSTANTIATE_TEST_SUITE_P(
    States, CutShortProgramTest,
    ::testing::Values(CutShort{"image cut off during its write", 70000, false},
                      CutShort{"no DVD1.UX, the new image beside it", -1, true},
                      CutShort{"whole image, library not patched", 141378, false}),
    [](const ::testing::TestParamInfo<CutShort> &info) { return "state" + std::to_string(info.index); });

/* The image cannot be written (a folder stands in the new image's name):
 * 50Hz fails with the message and nothing is changed. */
TEST_F(FrameRateProgramTest, ImageThatCannotBeWrittenFailsAndChangesNothing)
{
    ASSERT_TRUE(CreateDirectoryA(folder_.file("MIRABEAM.UX").c_str(), 0));
    struct Removed {
        std::string path;
        ~Removed() { RemoveDirectoryA(path.c_str()); }
    } removed{folder_.file("MIRABEAM.UX")};
    const std::string library = folder_.read("CTMPGHAL.DLL");
    HWND player = 0;
    StartWithPlayer(&player);
    Choose(2, &player, "Unable to change the framerate", 0);
    EXPECT_TRUE(folder_.read("DVD1.UX") == BoardMicrocode());
    EXPECT_FALSE(Exists("FIRMWARE.OLD"));
    EXPECT_TRUE(folder_.read("CTMPGHAL.DLL") == library);
    EXPECT_EQ(0, program_.exitNormally());
}

/* A driver library that cannot be opened for writing (another program
 * holds it open, as a read-only file would be): 50Hz fails with the
 * message, and the board's microcode is back in place, as "Disc Type"
 * still shown says. */
TEST_F(FrameRateProgramTest, LibraryThatCannotBeWrittenFailsAndLeavesTheBoardsMicrocode)
{
    const std::string library = folder_.read("CTMPGHAL.DLL");
    HWND player = 0;
    StartWithPlayer(&player);
    HANDLE reader = CreateFileA(folder_.file("CTMPGHAL.DLL").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                0, OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    Choose(2, &player, "Unable to change the framerate", 0);
    CloseHandle(reader);
    EXPECT_TRUE(folder_.read("DVD1.UX") == BoardMicrocode());
    EXPECT_FALSE(Exists("FIRMWARE.OLD"));
    EXPECT_TRUE(folder_.read("CTMPGHAL.DLL") == library);
    EXPECT_EQ("0 0 720 480", folder_.cropping("MPEG_NTSC"));

    /* Free again: the same choice works. */
    Choose(2, &player);
    EXPECT_TRUE(LooksLikeMicrocodeImage(folder_.read("DVD1.UX")));
    EXPECT_TRUE(folder_.read("FIRMWARE.OLD") == BoardMicrocode());
    Choose(0, &player);
    EXPECT_TRUE(folder_.read("DVD1.UX") == BoardMicrocode());
    EXPECT_EQ(0, program_.exitNormally());
}

TEST_F(FrameRateProgramTest, BuiltWithoutAnImageTheForcedRatesAreWithheld)
{
    ASSERT_TRUE(program_.start());
    ASSERT_TRUE(ShowTab(program_, TAB_VIDEO));
    HWND group = GetDlgItem(program_.page(), ID_FRAME_RATE);
    ASSERT_NE(nullptr, group);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(group, 0))) << "Disc Type";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(group, 1))) << "60Hz";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(group, 2))) << "50Hz";
    EXPECT_EQ(BoardMicrocode(), folder_.read("DVD1.UX"));
    EXPECT_EQ(0, program_.exitNormally());
}

TEST(Dxr3Program, TvModeThroughTheRunningPlayersDialog)
{
    const char kPlayerKey[] = "Software\\Creative Tech\\PC-DVD\\DVDScr";
    EndPlayers();
    TestInstall install;
    Mirabeam program("[Preferences]\r\nSplashScreen=0\r\nDetectDecoder=0\r\nPrefDecoder=2\r\n"
                     "DetectPlayer=0\r\nPrefPlayer=1\r\nRestartPlayer=1\r\nStartupPlayer=0\r\n");
    InstallCreativeDriverSet(install, "Encore2", program.dir().file("encore2"), true);
    std::string player =
        InstallPlayerAsInstaller(install, program.dir().file("creative"), "CTDVDPLY.EXE");
    RegCloseKey(install.createKey(HKEY_CURRENT_USER, kPlayerKey));
    SetRegDword(HKEY_CURRENT_USER, kPlayerKey, "TVFormat", 3); /* NTSC 60Hz */
    std::string log = program.dir().file("player.log");
    struct PlayersEnded {
        ~PlayersEnded() { EndPlayers(); }
    } players_ended;
    HANDLE started = StartProcess(player, "\"" + log + "\"");
    ASSERT_NE(nullptr, started);
    CloseHandle(started);
    ASSERT_TRUE(WaitFor([&] { return FindWindowA(0, kPlayerTitle) != 0; }));

    ASSERT_TRUE(program.start());
    ASSERT_TRUE(ShowTab(program, TAB_VIDEO));
    HWND group = GetDlgItem(program.page(), ID_FRAME_RATE);
    ASSERT_NE(nullptr, group) << "the TV Mode page";
    /* The program reads the mode through the player's dialog at the player
     * selection; while it waits for the dialog's answers it answers the
     * test's messages, so the tab may be shown before the reading is done. */
    EXPECT_TRUE(WaitFor([&] {
        return IsWindowEnabled(group) && SendToProgram(group, MSG_GET_SELECTION, 0, 0) == 1;
    })) << "the player's mode, NTSC 60Hz, was read";

    PostMessageA(GetDlgItem(group, 3), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return SendToProgram(group, MSG_GET_SELECTION, 0, 0) == 3; }));
    auto oks = [&] {
        MessageSequence out;
        for (const LoggedMessage &m : ReadMessageLog(log))
            if (m.window == "config:ok")
                out.push_back(m);
        return out;
    };
    EXPECT_TRUE(WaitFor([&] { return oks().size() == 2; }));
    EXPECT_SEQUENCE((MessageSequence{{"config:ok", WM_COMMAND, IDOK, 1},
                                     {"config:ok", WM_COMMAND, IDOK, 3}}),
                    oks());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDNO, 500)) << "no stop asked, no error";
    EXPECT_NE(nullptr, FindWindowA(0, kPlayerTitle));
    EXPECT_EQ(0, program.exitNormally());
}

/* The Entertainment Center page of the Mpact2 in the whole program: it
 * shows the registry, writes each choice at once, and turns back a choice
 * whose key is gone, with its message. */
TEST(CenterProgram, VideoTabReadsAndWritesTheMpactSettings)
{
    const char kSpecial[] = "Software\\Software Dynamics\\ECENTER\\Special";
    const char kAllModes[] = "Software\\Chromatic Research\\Mpact 2 Mediaware\\PlayAllModes";
    TestInstall install;
    InstallMpact2Server(install, "Both");
    RegCloseKey(install.createKey(HKEY_CURRENT_USER, kSpecial));
    SetRegDword(HKEY_CURRENT_USER, kSpecial, "NO720", 1);
    struct MachineKeyRemoved {
        ~MachineKeyRemoved() { DeleteRegTree(HKEY_LOCAL_MACHINE, "Software\\Chromatic Research"); }
    } machine_key_removed;
    Mirabeam program("[Preferences]\r\nSplashScreen=0\r\nDetectDecoder=0\r\nPrefDecoder=6\r\n"
                     "DetectPlayer=0\r\nPrefPlayer=0\r\nStartupPlayer=0\r\n");
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(ShowTab(program, TAB_VIDEO));
    HWND full_screen = GetDlgItem(program.page(), 10), color_depth = GetDlgItem(program.page(), 20);
    ASSERT_NE(nullptr, full_screen) << "the Entertainment Center page";
    ASSERT_NE(nullptr, color_depth);
    EXPECT_EQ(1, (int)SendToProgram(full_screen, MSG_GET_SELECTION, 0, 0));
    EXPECT_EQ(0, (int)SendToProgram(color_depth, MSG_GET_SELECTION, 0, 0));

    auto no720 = [&] {
        HKEY key;
        DWORD v = 7, size = sizeof v;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kSpecial, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return -1;
        LONG rc = RegQueryValueExA(key, "NO720", 0, 0, (BYTE *)&v, &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS ? (int)v : -1;
    };
    auto all_modes = [&] {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAllModes, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    };
    PostMessageA(GetDlgItem(full_screen, 0), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return no720() == 0; }));
    PostMessageA(GetDlgItem(color_depth, 1), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return all_modes(); }));
    PostMessageA(GetDlgItem(color_depth, 0), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !all_modes(); }));

    DeleteRegTree(HKEY_CURRENT_USER, kSpecial);
    PostMessageA(GetDlgItem(full_screen, 1), BM_CLICK, 0, 0);
    EXPECT_EQ("Unable to change Full Screen mode.", ExpectMessageBox(program.pid(), IDOK));
    EXPECT_TRUE(WaitFor([&] { return SendToProgram(full_screen, MSG_GET_SELECTION, 0, 0) == 0; }))
        << "the choice turned back";
    EXPECT_EQ(-1, no720()) << "the key is not created";
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace
