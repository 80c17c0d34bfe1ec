/* The whole program's TV output in Windows 98 mode, against the board
 * stand-ins on the simulated I2C bus: LS-220 detection by its encoder
 * probe, the Video page writing the encoder, the LS-220 frame rate in the
 * board memory with the LuxSonor player stopped and started again, the
 * general functions by remote key, and the automatic refresh after a
 * Creative player's burst of state signals on the Dxr2. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ctype.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"

namespace {

enum {
    ID_TABSHEET = 10,
    DECODER_COMBO = 11,
    PLAYER_COMBO = 12,
    TAB_PROGRAM = 0,
    TAB_VIDEO = 3,
    MSG_GET_SELECTION = 1028,
    FRAME_RATE = 300,
    COLOR_SIGNAL = 302,
    IRE_SETUP = 303,
    SLOT_MSG_HOOK = 4
};

typedef std::vector<std::string> Lines;

/* Radio item of a group on the shown page. */
HWND Item(const Mirabeam &program, int group, int item)
{
    return GetDlgItem(program.control(group), item);
}

int Selection(const Mirabeam &program, int group)
{
    return (int)SendToProgram(program.control(group), MSG_GET_SELECTION, 0, 0);
}

/* The board stand-ins' log and memory for one test, handed to them through
 * the environment that the program inherits. */
class Board {
public:
    explicit Board(const char *encoder = "")
    {
        SetEnvironmentVariableA("MIRABEAM_BOARD_LOG", dir_.file("board.log").c_str());
        SetEnvironmentVariableA("MIRABEAM_BOARD_MEMORY", dir_.file("memory.bin").c_str());
        SetEnvironmentVariableA("MIRABEAM_BOARD_ENCODER", encoder);
    }
    ~Board()
    {
        SetEnvironmentVariableA("MIRABEAM_BOARD_LOG", 0);
        SetEnvironmentVariableA("MIRABEAM_BOARD_MEMORY", 0);
        SetEnvironmentVariableA("MIRABEAM_BOARD_ENCODER", 0);
    }
    /* Every "write", "read" and "fault" line so far. */
    Lines transfers() const
    {
        Lines lines;
        std::string text = dir_.read("board.log");
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                break;
            std::string line = text.substr(at, end - at);
            if (line.compare(0, 5, "write") == 0 || line.compare(0, 4, "read") == 0 ||
                line.compare(0, 5, "fault") == 0)
                lines.push_back(line);
            at = end + 1;
        }
        return lines;
    }
    std::string log() const { return dir_.read("board.log"); }
    /* Waits until at least count transfer lines are there. */
    bool waitTransfers(size_t count) const
    {
        return WaitFor([&] { return transfers().size() >= count; });
    }
    int memory(int reg) const
    {
        std::string bytes = dir_.read("memory.bin");
        return reg < (int)bytes.size() ? (unsigned char)bytes[reg] : -1;
    }

private:
    ScratchDir dir_;
};

/* Closes the player stand-ins of this title that a test leaves running,
 * also when it stops at a failed assertion. */
class ClosePlayersAtEnd {
public:
    explicit ClosePlayersAtEnd(const char *title) : title_(title) {}
    ~ClosePlayersAtEnd()
    {
        for (int i = 0; i < 5; ++i) {
            HWND window = FindWindowA(0, title_);
            if (!window)
                return;
            SendToProgram(window, WM_CLOSE, 0, 0);
            WaitFor([&] { return !IsWindow(window); }, 5000);
        }
    }

private:
    const char *title_;
};

Lines After(const Lines &lines, size_t from)
{
    return Lines(lines.begin() + (long)std::min(from, lines.size()), lines.end());
}

void InstallLuxDriver(TestInstall &install, const Mirabeam &program)
{
    install.copyFile(SupportFile("LUXDVD.VXD"), program.dir().file("LUXDVD.VXD"));
}

std::string Name(const char *what)
{
    std::string name;
    for (const char *p = what; *p; ++p)
        if (isalnum((unsigned char)*p))
            name += *p;
    return name;
}

struct ProbeCase {
    const char *what;
    const char *encoder;
    int decoder;
    const char *window;  /* MIRABEAM_BOARD_WINDOW: "" the simulated window */
};

class LuxDetection : public ::testing::TestWithParam<ProbeCase> {};

/* The open probes the encoder; a board whose encoder does not answer is not
 * detected, nor one whose driver gives a register window that is not
 * memory to read and write (never touched). The player selection writes
 * the TV mode once. */
TEST_P(LuxDetection, OpenProbesTheEncoder)
{
    const ProbeCase &c = GetParam();
    Board board(c.encoder);
    SetEnvironmentVariableA("MIRABEAM_BOARD_WINDOW", c.window);
    struct WindowReset {
        ~WindowReset() { SetEnvironmentVariableA("MIRABEAM_BOARD_WINDOW", 0); }
    } window_reset;
    TestInstall install;
    UseWindows98For(install, "MIRABEAM.EXE");
    Mirabeam program("[Preferences]\r\nDetectPlayer=0\r\nTVSystem=2\r\nDiscSystem=1\r\n");
    InstallLuxDriver(install, program);
    ASSERT_TRUE(program.start());
    EXPECT_EQ(c.decoder, (int)SendToProgram(program.control(DECODER_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(!*c.window, board.log().find("setup 00A6031F") != std::string::npos) << board.log();
    if (c.decoder == 3) {
        ASSERT_TRUE(board.waitTransfers(2));
        EXPECT_EQ((Lines{"write 8A CC E4", "write 8A CE 82"}), board.transfers());
        ASSERT_TRUE(ShowTab(program, TAB_VIDEO));
        EXPECT_NE(nullptr, program.control(FRAME_RATE)) << "the encoder page";
    } else {
        EXPECT_EQ(Lines{}, board.transfers());
    }
    EXPECT_EQ(0, program.exitNormally());
}

INSTANTIATE_TEST_SUITE_P(Encoders, LuxDetection,
                         ::testing::Values(ProbeCase{"encoder answers", "", 3, ""},
                                           ProbeCase{"no encoder", "absent", 0, ""},
                                           ProbeCase{"encoder never acknowledges", "deaf", 0, ""},
                                           ProbeCase{"window unmapped", "", 0, "unmapped"},
                                           ProbeCase{"window too short", "", 0, "short"},
                                           ProbeCase{"window read only", "", 0, "readonly"}),
                         [](const ::testing::TestParamInfo<ProbeCase> &info) {
                             return Name(info.param.what);
                         });

TEST(LuxVideoPage, GroupClicksWriteTheEncoderAtOnce)
{
    Board board;
    TestInstall install;
    UseWindows98For(install, "MIRABEAM.EXE");
    Mirabeam program("[Preferences]\r\nDetectPlayer=0\r\nTVSystem=0\r\nDiscSystem=0\r\nIRE75=0\r\n");
    InstallLuxDriver(install, program);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(board.waitTransfers(2));
    ASSERT_TRUE(ShowTab(program, TAB_VIDEO));

    struct Step {
        int group, item;
        Lines writes;
    } steps[] = {
        {COLOR_SIGNAL, 2, {"write 8A CC E0", "write 8A CE 8A"}},  /* PAL Europe     */
        {301, 1, {"write 8A CC E4", "write 8A CE 82"}},           /* Disc Type PAL  */
        {IRE_SETUP, 1, {"write 8A CC A4", "write 8A CE 82"}},     /* set-up ON      */
    };
    for (const Step &step : steps) {
        size_t before = board.transfers().size();
        HWND item = Item(program, step.group, step.item);
        ASSERT_NE(nullptr, item);
        SendToProgram(item, BM_CLICK, 0, 0);
        ASSERT_TRUE(board.waitTransfers(before + 2)) << board.log();
        EXPECT_EQ(step.writes, After(board.transfers(), before));
    }
    EXPECT_EQ(0, program.exitNormally());
    EXPECT_NE(std::string::npos, program.dir().read("MIRABEAM.INI").find("TVSystem=2"));
}

/* "50Hz" on the LS-220 while the LuxSonor player runs: the program asks to
 * stop it, writes the board memory, starts it again. The memory keeps the
 * rate for the next run. */
TEST(LuxFrameRate, FiftyHertzStopsThePlayerWritesTheMemoryAndRestartsIt)
{
    Board board;
    TestInstall install;
    UseWindows98For(install, "MIRABEAM.EXE");
    const std::string ini = "[Preferences]\r\nDetectPlayer=0\r\nPrefPlayer=2\r\nTVSystem=1\r\n"
                            "IRE75=1\r\n";
    ClosePlayersAtEnd players("LuxSonor DVD player");
    Mirabeam program(ini);
    InstallLuxDriver(install, program);
    std::string player = InstallPlayerAsInstaller(install, program.dir().file("lux"), "VIEWDVD.EXE");
    DWORD first_pid = 0;
    HANDLE first = StartProcess(player, "", &first_pid);
    ASSERT_NE(nullptr, first);
    ASSERT_TRUE(WaitFor([] { return FindWindowA(0, "LuxSonor DVD player") != 0; }));

    ASSERT_TRUE(program.start());
    ASSERT_TRUE(board.waitTransfers(3));
    /* The hook read the memory (0: 60 Hz), then the encoder was written. */
    EXPECT_EQ((Lines{"read A1 0C 00", "write 8A CC 80", "write 8A CE 82"}), board.transfers());
    ASSERT_TRUE(ShowTab(program, TAB_VIDEO));
    EXPECT_EQ(1, Selection(program, FRAME_RATE));
    EXPECT_FALSE(IsWindowEnabled(Item(program, FRAME_RATE, 0))) << "no Disc Type on the LS-220";

    size_t before = board.transfers().size();
    PostMessageA(Item(program, FRAME_RATE, 2), BM_CLICK, 0, 0);
    EXPECT_EQ("The DVD Player has to be stopped to\nchange the frame rate.\n\n"
              "Do you want to stop and restart the player now?",
              ExpectMessageBox(program.pid(), IDYES, 10000));
    ASSERT_TRUE(board.waitTransfers(before + 3)) << board.log();
    EXPECT_EQ((Lines{"write A0 0C 01", "write 8A CC 84", "write 8A CE 82"}),
              After(board.transfers(), before));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(first, 5000)) << "the first player was stopped";
    CloseHandle(first);
    HWND again = 0;
    ASSERT_TRUE(WaitFor([&] { return (again = FindWindowA(0, "LuxSonor DVD player")) != 0; }));
    DWORD again_pid = 0;
    GetWindowThreadProcessId(again, &again_pid);
    EXPECT_NE(first_pid, again_pid) << "started again";
    EXPECT_EQ(1, board.memory(0x0C));
    EXPECT_EQ(2, Selection(program, FRAME_RATE));
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 200)) << "no failure shown";
    EXPECT_EQ(0, program.exitNormally());

    /* The next run finds 50 Hz in the board memory. */
    Mirabeam next(ini);
    InstallLuxDriver(install, next);
    ASSERT_TRUE(next.start());
    ASSERT_TRUE(ShowTab(next, TAB_VIDEO));
    EXPECT_EQ(2, Selection(next, FRAME_RATE));
    EXPECT_EQ(0, next.exitNormally());
    EXPECT_EQ(std::string::npos, board.log().find("fault")) << board.log();
}

/* Remote keys for the general functions, with the player "None". */
TEST(LuxGeneralFunctions, RefreshAndToggleByRemoteKey)
{
    Board board;
    TestInstall install;
    UseWindows98For(install, "MIRABEAM.EXE");
    Mirabeam program("[Preferences]\r\nDetectPlayer=0\r\nPrefPlayer=0\r\nTVSystem=2\r\n"
                     "IRE75=0\r\n[None]\r\nRefresh Video_1=41\r\nToggle 7.5 IRE_1=42\r\n");
    InstallLuxDriver(install, program);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(board.waitTransfers(2));
    const Lines set_up_off = {"write 8A CC E0", "write 8A CE 8A"};
    const Lines set_up_on = {"write 8A CC A0", "write 8A CE 8A"};
    EXPECT_EQ(set_up_off, board.transfers());

    EXPECT_EQ(0, program.runSecond("41"));
    ASSERT_TRUE(board.waitTransfers(4));
    EXPECT_EQ(set_up_off, After(board.transfers(), 2));

    /* The Program tab is shown: the setting flips and is written. */
    EXPECT_EQ(0, program.runSecond("42"));
    ASSERT_TRUE(board.waitTransfers(6));
    EXPECT_EQ(set_up_on, After(board.transfers(), 4));
    ASSERT_TRUE(ShowTab(program, TAB_VIDEO));
    EXPECT_EQ(1, Selection(program, IRE_SETUP)) << "the page shows the new value";

    /* With the Video tab shown, the group follows at once. A key of no
     * function first, so that 42 again is a new press, not 42 held. */
    EXPECT_EQ(0, program.runSecond("99"));
    EXPECT_EQ(0, program.runSecond("42"));
    ASSERT_TRUE(board.waitTransfers(8));
    EXPECT_EQ(set_up_off, After(board.transfers(), 6));
    EXPECT_EQ(0, Selection(program, IRE_SETUP));
    EXPECT_EQ(0, program.exitNormally());
    EXPECT_NE(std::string::npos, program.dir().read("MIRABEAM.INI").find("IRE75=0"));
}

/* A Creative Encore player's burst of state signals on the Dxr2 rewrites
 * the encoder once, 500 to 1000 ms after the last signal. */
TEST(Dxr2AutomaticRefresh, BurstOfStateSignalsRewritesOnceAfterTheLast)
{
    Board board;
    TestInstall install;
    UseWindows98For(install, "MIRABEAM.EXE");
    ClosePlayersAtEnd players("Creative PC-DVD Player");
    Mirabeam program("[Preferences]\r\nDetectPlayer=0\r\nPrefPlayer=1\r\nTVSystem=1\r\n"
                     "IRE75=1\r\nAutoRefresh=1\r\n");
    InstallVxdStandIn(install, program.dir().path(), "ctencore.vxd");
    InstallCreativeDriverSet(install, "Encore", program.dir().file("encore"), true);
    std::string player =
        InstallPlayerAsInstaller(install, program.dir().file("encore"), "CTDVDPLY.EXE");
    HANDLE process = StartProcess(player, "");
    ASSERT_NE(nullptr, process);
    HWND encore = 0;
    ASSERT_TRUE(WaitFor([&] { return (encore = FindWindowA(0, "Creative PC-DVD Player")) != 0; }));

    ASSERT_TRUE(program.start());
    EXPECT_EQ(1, (int)SendToProgram(program.control(DECODER_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(1, (int)SendToProgram(program.control(PLAYER_COMBO), CB_GETCURSEL, 0, 0));
    ASSERT_TRUE(board.waitTransfers(2));
    const Lines mode = {"write 8A CC 80", "write 8A CE 82"};
    EXPECT_EQ(mode, board.transfers());

    /* Once the message hook is set, the player's process takes the hook
     * library with its next message. Six state changes 200 ms apart, each
     * re-arming the refresh. */
    ASSERT_TRUE(WaitFor([&] { return GetWindowLongA(program.window(), SLOT_MSG_HOOK) != 0; }));
    UINT signal = RegisterWindowMessageA("WM_DVDSCR_SIGNAL");
    DWORD last = 0;
    for (int i = 0; i < 6; ++i) {
        PostMessageA(encore, signal, 3, 0);
        last = GetTickCount();
        WaitFor([] { return false; }, 200);
        EXPECT_EQ(2u, board.transfers().size()) << "no refresh while the burst goes on";
    }
    ASSERT_TRUE(board.waitTransfers(4));
    DWORD after = GetTickCount() - last;
    EXPECT_EQ(mode, After(board.transfers(), 2));
    EXPECT_GE(after, 480u) << "refresh after the last signal";
    EXPECT_LE(after, 1250u) << "refresh after the last signal";
    /* Once: nothing follows within the next full period. */
    WaitFor([] { return false; }, 1500);
    EXPECT_EQ(4u, board.transfers().size()) << board.log();
    EXPECT_EQ(std::string::npos, board.log().find("fault")) << board.log();
    EXPECT_EQ(0, program.exitNormally());
    SendToProgram(encore, WM_CLOSE, 0, 0);
    WaitExit(process);
    CloseHandle(process);
}

}  // namespace
