/* "Start Player" and "Stop Player" of the whole program, triggered by remote
 * keys, against player stand-ins found through their installers' entries. */
#include <gtest/gtest.h>
#include <windows.h>
#include <ctype.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"

namespace {

enum Registration { APP_PATHS, OWN_INSTALLER };

// One row of the parameter table. A null window_class or window_title means "any", so a row must
// give at least one of them, or every top-level window would count as the player.
struct PlayerCase {
    const char *what;
    int decoder;
    // Written as PrefPlayer. Its meaning depends on the decoder: position 1 is PlayCenter with
    // decoder 0, DVD Station with 4 and Entertainment Center with 6.
    int position;
    const char *section; /* the player's name */
    const char *file_name;
    Registration registration;
    const char *window_class;
    const char *window_title;
    LoggedMessage close;
};

/* The close request is sent, so that the stop waits (bounded) for the player. */
const LoggedMessage kWmClose = {"main", WM_CLOSE, 0, 0, "sent"};
// 0xF060 is the value of SC_CLOSE, but here it travels in a WM_COMMAND, not in a WM_SYSCOMMAND.
const LoggedMessage kCloseCommand = {"main", WM_COMMAND, 0xF060, 0, "sent"};

/* Top-level windows matching class and title (null matches any). */
std::vector<HWND> PlayerWindows(const char *window_class, const char *title)
{
    std::vector<HWND> found;
    // Each hit is passed back as the window to continue after, so the search moves on through the
    // z-order until nothing is left.
    for (HWND w = FindWindowExA(0, 0, window_class, title); w;
         w = FindWindowExA(0, w, window_class, title))
        found.push_back(w);
    return found;
}

void EndProcessOf(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // If the window is already gone, pid is still 0, OpenProcess fails and nothing is ended.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (process) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

/* Stand-ins started by the program log to the file this variable names. */
class StandInLog {
public:
    explicit StandInLog(const std::string &path) : path_(path)
    {
        // A child process gets its environment when it is created, so this object has to exist
        // before the program starts. The program inherits the variable and passes it on to the
        // player.
        SetEnvironmentVariableA("MIRABEAM_STANDIN_LOG", path.c_str());
    }
    // A null value removes the variable, so processes started by later tests do not write to this
    // log.
    ~StandInLog() { SetEnvironmentVariableA("MIRABEAM_STANDIN_LOG", 0); }
    MessageSequence closes() const
    {
        // Only the two kinds of close request are kept. Start-up and painting messages do not
        // disturb the comparison, while a second close request would still show up in it.
        return FilterMessages(ReadMessageLog(path_), {WM_CLOSE, WM_COMMAND});
    }
    bool exists() const { return GetFileAttributesA(path_.c_str()) != INVALID_FILE_ATTRIBUTES; }

private:
    std::string path_;
};

std::string Ini(int decoder, int position, const std::string &extra)
{
    // extra comes last, directly behind the [Preferences] keys. It can open a section of its own,
    // or simply continue [Preferences] as StartupPlayer=1 does below.
    return "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=" + std::to_string(decoder) +
           "\r\nDetectPlayer=0\r\nPrefPlayer=" + std::to_string(position) +
           "\r\nRemoteType=0\r\n" + extra;
}

/* What each decoder row needs to open beside the program. */
void PrepareDecoder(TestInstall &install, const Mirabeam &program, int decoder)
{
    // Decoders other than 4 and 6 need nothing here. The library goes into the program's own
    // folder, so the Mirabeam object must exist already, but the program must not have been
    // started.
    if (decoder == 4)
        InstallHollywoodLibrary(install, program.dir().path());
    if (decoder == 6)
        InstallMpact2Server(install, "Both");
}

class StartStopTest : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(StartStopTest, GeneralFunctionsStartAndCloseThePlayer)
{
    const PlayerCase &c = GetParam();
    // The keys are bound in the section named after the player: remote key 7 starts it and key 8
    // stops it.
    Mirabeam program(Ini(c.decoder, c.position,
                         std::string("[") + c.section + "]\r\nStart Player_1=7\r\nStop Player_1=8\r\n"));
    TestInstall install;
    PrepareDecoder(install, program, c.decoder);
    std::string folder = program.dir().file("player");
    if (c.registration == APP_PATHS)
        RegisterAppPath(install, c.file_name, InstallPlayerProgram(install, folder, c.file_name));
    else
        InstallPlayerAsInstaller(install, folder, c.file_name);
    StandInLog log(program.dir().file("player.log"));

    ASSERT_TRUE(program.start());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 300)) << "decoder and player are found";
    // A window left from an earlier run would be taken for the started player, and the wait below
    // would succeed at once.
    ASSERT_TRUE(PlayerWindows(c.window_class, c.window_title).empty());

    EXPECT_EQ(0, program.runSecond("7"));
    HWND window = 0;
    // The lambda also keeps the first window found, because the stop is later judged by that very
    // handle.
    ASSERT_TRUE(WaitFor([&] {
        std::vector<HWND> w = PlayerWindows(c.window_class, c.window_title);
        return !w.empty() && (window = w[0]) != 0;
    }, 10000)) << "the player did not start";
    EXPECT_TRUE(WaitFor([&] { return log.exists(); })) << "started with the program's environment";

    EXPECT_EQ(0, program.runSecond("7"));
    // A wrongly started second copy needs time to show its window; counting at once would miss it.
    Sleep(500);
    EXPECT_EQ(1u, PlayerWindows(c.window_class, c.window_title).size())
        << "a running player is not started again";

    EXPECT_EQ(0, program.runSecond("8"));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }, 5000)) << "the player did not close";
    EXPECT_SEQUENCE(MessageSequence{c.close}, log.closes());
    EXPECT_EQ(0, program.exitNormally());
    // Finds nothing after a successful stop. After a failed one it ends the player, so that the
    // next row does not meet its window.
    for (HWND left : PlayerWindows(c.window_class, c.window_title))
        EndProcessOf(left);
}

INSTANTIATE_TEST_SUITE_P(
    Players, StartStopTest,
    ::testing::Values(
        PlayerCase{"WinAmp by App Paths", 0, 2, "WinAmp", "WINAMP.EXE", APP_PATHS, "Winamp v1.x",
                   nullptr, kWmClose},
        PlayerCase{"WinAmp by its open command", 0, 2, "WinAmp", "WINAMP.EXE", OWN_INSTALLER,
                   "Winamp v1.x", nullptr, kWmClose},
        PlayerCase{"PlayCenter", 0, 1, "Creative PlayCenter", "CTPLAY.EXE", APP_PATHS, nullptr,
                   "Creative PlayCenter", kCloseCommand},
        PlayerCase{"Entertainment Center by its uninstall entry", 6, 1, "Entertainment Center",
                   "ECENTER.EXE", OWN_INSTALLER, nullptr, "Entertainment Center", kCloseCommand},
        PlayerCase{"DVD Station by its setup program", 4, 1, "DVD Station", "STATION.EXE",
                   OWN_INSTALLER, "Detached", nullptr, kWmClose}),
    [](const ::testing::TestParamInfo<PlayerCase> &info) {
        std::string name;
        // Test names may not contain spaces or punctuation, so "WinAmp by App Paths" becomes
        // "WinAmpbyAppPaths". The descriptions must still differ after this. The cast keeps
        // negative char values away from isalnum.
        for (const char *p = info.param.what; *p; ++p)
            if (isalnum((unsigned char)*p))
                name += *p;
        return name;
    });

TEST(StartupPlayer, SelectedPlayerStartsWithTheProgram)
{
    // Position 2 with decoder 0 is WinAmp. The appended key falls into [Preferences], since no
    // other section has been opened.
    Mirabeam program(Ini(0, 2, "") + "StartupPlayer=1\r\n");
    TestInstall install;
    RegisterAppPath(install, "WINAMP.EXE",
                    InstallPlayerProgram(install, program.dir().file("player"), "WINAMP.EXE"));
    StandInLog log(program.dir().file("player.log"));
    ASSERT_TRUE(program.start());
    HWND window = 0;
    EXPECT_TRUE(WaitFor([&] { return (window = FindWindowA("Winamp v1.x", 0)) != 0; }, 10000));
    EXPECT_EQ(0, program.exitNormally());
    EXPECT_TRUE(IsWindow(window)) << "ending the program leaves the player running";
    // The player outlives the program here, so the test has to end it itself.
    if (window)
        EndProcessOf(window);
}

}  // namespace
