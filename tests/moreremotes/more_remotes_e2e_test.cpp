/* The whole program with the remotes of this folder, against their
 * stand-ins and the WinAmp player stand-in: a key of each remote must run
 * the WinAmp function that the INI file assigns to it in the remote's own
 * key column, and nothing assigned to the same code in other columns. */
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "core/contract.h"
#include "irman_standin/irman_standin.h"
#include "keyserver/key_clients.h"
#include "lirc/lircd_server.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/standin_process.h"

namespace {

const UINT PRESS = WM_APP + 1;
const UINT FAST_MEDIA_KEY = 2054;
const unsigned WINAMP_PLAY = 40045, WINAMP_STOP = 40047, WINAMP_PAUSE = 40046;
// These are the RemoteType values of the INI file. A remote's key column is its type plus one: the
// X10 software reads Play_4, Animax Play_5, Fast Media Play_6 and the IRMan Play_7.
enum { X10 = 3, ANIMAX = 4, FAST_MEDIA = 5, IRMAN = 6 };
enum { ID_TABSHEET = 10, TAB_REMOTE = 1, MSG_GET_SELECTION = 1028, ID_ASSIGN_KEY = 101 };


class MoreRemotes : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string winamp = InstallPlayerAsInstaller(install_, files_.path(), "WINAMP.EXE");
        winamp_.reset(new StandInProcess(winamp, files_.file("winamp.log"), "Winamp v1.x"));
        ASSERT_TRUE(winamp_->window()) << "WinAmp stand-in";
    }
    /* WinAmp is selected (no decoder, position 2); the remote as given. */
    static std::string Ini(int remote_type, int port, const std::string &keys)
    {
        return "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
               "PrefPlayer=2\r\nRemoteType=" + std::to_string(remote_type) + "\r\nPort=" +
               std::to_string(port) + "\r\n[WinAmp]\r\n" + keys;
    }
    MessageSequence WinAmpCommands() const { return winamp_->log({WM_COMMAND}); }
    bool WinAmpGot(unsigned command, int timeout_ms = 5000)
    {
        return WaitFor([&] {
            for (const LoggedMessage &m : WinAmpCommands())
                if (m.wparam == command)
                    return true;
            return false;
        }, timeout_ms);
    }
    static LoggedMessage Command(unsigned id) { return {"main", WM_COMMAND, id, 0, "posted"}; }

    ScratchDir files_;
    TestInstall install_;
    std::unique_ptr<StandInProcess> winamp_;
};

TEST_F(MoreRemotes, FastMediaKeyIsDispatchedAsTwelveFromSixAndTheSoftwareSeesItReleased)
{
    StandInProcess fast_media(SupportDir() + "\\fastmedia_standin.exe", files_.file("fastmedia.log"),
                       "PBKeyWClass");
    ASSERT_TRUE(fast_media.window());
    /* Code 12 also stands in the columns of the X10 software and the IRMan. */
    Mirabeam program(Ini(FAST_MEDIA, 1, "Play_6=12\r\nStop_4=12\r\nPause_7=12\r\n"));
    ASSERT_TRUE(program.start());
    /* The release after the debounce is sent with a bounded wait. */
    const LoggedMessage release{"main", FAST_MEDIA_KEY, 0xFFFFFFFFul, 0, "sent"};
    ASSERT_TRUE(WaitFor([&] { return fast_media.log({FAST_MEDIA_KEY}).size() == 1; }))
        << "attach sends the key-release notice";

    PostMessageA(fast_media.window(), PRESS, 12, 0);
    EXPECT_TRUE(WinAmpGot(WINAMP_PLAY));
    /* After the burst the main window sends the release notice once more. */
    WaitFor([&] { return fast_media.log({FAST_MEDIA_KEY}).size() >= 3; }, 3000);
    Sleep(300);
    const LoggedMessage press{"main", FAST_MEDIA_KEY, 0x0000FFFF, 0, "posted"};
    EXPECT_SEQUENCE((MessageSequence{release, press, release}),
                    fast_media.log({FAST_MEDIA_KEY}));
    EXPECT_SEQUENCE(MessageSequence{Command(WINAMP_PLAY)}, WinAmpCommands());
    EXPECT_EQ(0, program.exitNormally());
}

TEST_F(MoreRemotes, X10KeyReachesThePlayerAndTheButtonsAreRestoredAtExit)
{
    const std::string pc = "Software\\X10\\RFMouse\\PC";
    install_.createKey(HKEY_CURRENT_USER, "Software\\X10\\RFMouse\\Settings");
    for (int i = 0; i < 40; ++i)
        install_.setString(HKEY_CURRENT_USER, pc, std::to_string(i).c_str(),
                           "KEYSTROKE \"" + std::to_string(i) + "\"");
    StandInProcess x10(SupportDir() + "\\x10_standin.exe", files_.file("x10.log"), "X10TRAY");
    ASSERT_TRUE(x10.window());
    Mirabeam program(Ini(X10, 1, "Stop_4=37\r\nPlay_6=37\r\nPause_7=37\r\n"));
    ASSERT_TRUE(program.start());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDNO, 500)) << "the X10 software runs";

    char expected[64];
    snprintf(expected, sizeof expected, "MESSAGE\"[%04x:00000025:00000000]\"",
             RegisterWindowMessageA("X10_REMOTE"));
    EXPECT_EQ(expected, GetRegString(HKEY_CURRENT_USER, pc.c_str(), "37"));

    PostMessageA(x10.window(), PRESS, 37, 0);
    EXPECT_TRUE(WinAmpGot(WINAMP_STOP));
    Sleep(300);
    EXPECT_SEQUENCE(MessageSequence{Command(WINAMP_STOP)}, WinAmpCommands());

    EXPECT_EQ(0, program.exitNormally());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ("KEYSTROKE \"" + std::to_string(i) + "\"",
                  GetRegString(HKEY_CURRENT_USER, pc.c_str(), std::to_string(i).c_str()))
            << i;
}

/* The X10 remote open, the program killed: the next start puts every value
 * back exactly before it opens the remote again (so the next exit restores
 * the X10 software's own values, not ours), and "uninstall" does the same
 * without a window. */
TEST_F(MoreRemotes, X10ValuesOfAKilledRunAreBackBeforeTheRemoteOpensAgain)
{
    const std::string pc = "Software\\X10\\RFMouse\\PC";
    const std::string binary("\x01\x00\xff", 3);
    HKEY key = install_.createKey(HKEY_CURRENT_USER, pc);
    ASSERT_NE(nullptr, key);
    for (int i = 0; i < 38; ++i) {
        std::string text = "KEYSTROKE \"" + std::to_string(i) + "\"";
        RegSetValueExA(key, std::to_string(i).c_str(), 0, REG_SZ, (const BYTE *)text.c_str(),
                       (DWORD)text.size() + 1);
    }
    RegSetValueExA(key, "38", 0, REG_BINARY, (const BYTE *)binary.data(), (DWORD)binary.size());
    RegCloseKey(key);
    auto raw = [&](int i) {
        HKEY k;
        std::string bytes = "<none>";
        if (RegOpenKeyExA(HKEY_CURRENT_USER, pc.c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS)
            return bytes;
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(k, std::to_string(i).c_str(), 0, &type, 0, &size) == ERROR_SUCCESS) {
            bytes.assign(size, '\0');
            RegQueryValueExA(k, std::to_string(i).c_str(), 0, &type, (BYTE *)&bytes[0], &size);
            bytes = std::to_string(type) + ":" + bytes;
        }
        RegCloseKey(k);
        return bytes;
    };
    std::vector<std::string> originals;
    for (int i = 0; i < 40; ++i)
        originals.push_back(raw(i));
    ASSERT_EQ("<none>", originals[39]);
    StandInProcess x10(SupportDir() + "\\x10_standin.exe", files_.file("x10.log"), "X10TRAY");
    ASSERT_TRUE(x10.window());
    Mirabeam program(Ini(X10, 1, ""));
    auto start_and_kill = [&] {
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(WaitFor([&] { return raw(39) != "<none>"; })) << "the set-up is done";
        /* Wine keeps the global hooks of a killed process, and later tests
         * would see them: the test takes them away itself. */
        HHOOK hooks[] = {(HHOOK)GetWindowLongA(program.window(), SLOT_MSG_HOOK),
                         (HHOOK)GetWindowLongA(program.window(), SLOT_CALLWND_HOOK)};
        TerminateProcess(program.process(), 1);
        WaitForSingleObject(program.process(), 5000);
        CloseHandle(program.process());
        for (HHOOK hook : hooks)
            if (hook)
                UnhookWindowsHookEx(hook);
        EXPECT_NE(originals[5], raw(5)) << "the killed run left its values";
    };
    auto expect_originals = [&](const char *when) {
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(originals[i], raw(i)) << when << ": value " << i;
    };

    start_and_kill();
    ASSERT_TRUE(program.start());
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDNO, 300));
    EXPECT_EQ(0, program.exitNormally());
    expect_originals("after a start and a normal exit");

    start_and_kill();
    HANDLE uninstall = StartProcess(program.exePath(), "uninstall /quiet");
    ASSERT_NE(nullptr, uninstall);
    EXPECT_EQ(0, WaitExit(uninstall, 10000));
    CloseHandle(uninstall);
    EXPECT_EQ(nullptr, FindWindowA("Tabs", 0)) << "no window";
    expect_originals("after uninstall");
    EXPECT_EQ(std::string::npos, program.dir().read("MIRABEAM.INI").find("[X10 Originals]"));
}

/* Nowhere to keep the X10 software's originals (the INI file held open
 * without write sharing, the originals' file name taken by a folder): the
 * user is told, the remote does not open, and no button value is replaced,
 * so a crash could lose none. */
TEST_F(MoreRemotes, X10WithNowhereToKeepTheOriginalsReplacesNothing)
{
    const std::string pc = "Software\\X10\\RFMouse\\PC";
    install_.createKey(HKEY_CURRENT_USER, "Software\\X10\\RFMouse\\Settings");
    for (int i = 0; i < 40; ++i)
        install_.setString(HKEY_CURRENT_USER, pc, std::to_string(i).c_str(),
                           "KEYSTROKE \"" + std::to_string(i) + "\"");
    StandInProcess x10(SupportDir() + "\\x10_standin.exe", files_.file("x10.log"), "X10TRAY");
    ASSERT_TRUE(x10.window());
    Mirabeam program(Ini(X10, 1, ""));
    ASSERT_TRUE(CreateDirectoryA(program.dir().file("MIRABEAM.X10").c_str(), 0));
    HANDLE held = CreateFileA(program.iniPath().c_str(), GENERIC_READ, FILE_SHARE_READ, 0,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ASSERT_TRUE(program.launch());
    const std::string notice = ExpectMessageBox(program.pid(), IDOK, 10000);
    EXPECT_EQ(0u, notice.find("Unable to write the settings file '")) << notice;
    EXPECT_EQ("Unable to open remote X10 MouseRemote", ExpectMessageBox(program.pid(), IDOK, 5000));
    ASSERT_TRUE(program.waitWindow());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ("KEYSTROKE \"" + std::to_string(i) + "\"",
                  GetRegString(HKEY_CURRENT_USER, pc.c_str(), std::to_string(i).c_str()))
            << "button " << i << " replaced without its original kept";
    CloseHandle(held);
    EXPECT_EQ(0, program.exitNormally());
    RemoveDirectoryA(program.dir().file("MIRABEAM.X10").c_str());
}

TEST_F(MoreRemotes, AnimaxKeyRunsTheProgramWithTheCodeAfterTheSwitchToItsSettings)
{
    std::string animax = install_.makeDir(files_.file("ANIMAX"));
    std::string settings = install_.makeDir(animax + "\\SETTINGS");
    install_.writeFile(animax + "\\ANIRPLAY.INI",
                       "[General]\r\nStartupSettingsName=" + settings + "\\default.AIR\r\n");
    install_.writeFile(settings + "\\default.AIR", "[CD]\r\nActionMain=Program Open C:\\CD.EXE\r\n");
    install_.copyFile(SupportDir() + "\\animax_standin.exe", animax + "\\APLAY32.EXE");
    WriteProfileStringA("AnIR", "Directory", (animax + "\\").c_str());
    struct WinIniEntry {
        ~WinIniEntry() { WriteProfileStringA("AnIR", 0, 0); }
    } win_ini_entry;
    StandInProcess player(animax + "\\APLAY32.EXE", files_.file("animax.log"), "TAnimaXPlayer");
    ASSERT_TRUE(player.window());

    Mirabeam program(Ini(ANIMAX, 1, "Play_5=13\r\nStop_6=13\r\n"));
    ASSERT_TRUE(program.launch());
    EXPECT_EQ("The Animax software must be restarted before the remote support can be used for "
              "the first time.\n\nRestart the Animax software now?",
              ExpectMessageBox(program.pid(), IDNO, 10000));
    ASSERT_TRUE(program.waitWindow());

    PostMessageA(player.window(), PRESS, 27, 0);  /* AUX2: to mirabeam.AIR */
    PostMessageA(player.window(), PRESS, 13, 0);  /* Play/Pause */
    EXPECT_TRUE(WinAmpGot(WINAMP_PLAY, 10000));
    MessageSequence presses;
    for (const LoggedMessage &m : player.log({}))
        if (m.window == "press")
            presses.push_back(m);
    /* AUX2 switched the settings file, Play/Pause ran the program. */
    EXPECT_SEQUENCE((MessageSequence{{"press", 27, 1, 0}, {"press", 13, 2, 0}}), presses);
    EXPECT_EQ(0, program.exitNormally());
}

std::string FileText(const std::string &path)
{
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return "(missing)";
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    fclose(f);
    return out;
}

/* The INI file cannot be written (held open without write sharing while
 * the program runs): the Animax set-up tells the user once and leaves the
 * user's own AUX2 action alone, and "uninstall" afterwards still finds it
 * there; a file without AUX2 is switched and given back exactly. */
TEST_F(MoreRemotes, AnimaxWithAnUnwritableIniLeavesTheUsersActionAlone)
{
    std::string animax = install_.makeDir(files_.file("ANIMAX"));
    std::string settings = install_.makeDir(animax + "\\SETTINGS");
    install_.writeFile(animax + "\\ANIRPLAY.INI",
                       "[General]\r\nStartupSettingsName=" + settings + "\\default.AIR\r\n");
    const std::string users = "[AUX2]\r\nActionMain=NewSettings Open MINE.AIR\r\n[CD]\r\nREMOTEKEYS=1\r\n";
    const std::string plain = "[CD]\r\nActionMain=Program Open C:\\CD.EXE\r\n";
    install_.writeFile(settings + "\\default.AIR", users);
    install_.writeFile(settings + "\\plain.AIR", plain);
    WriteProfileStringA("AnIR", "Directory", (animax + "\\").c_str());
    struct WinIniEntry {
        ~WinIniEntry() { WriteProfileStringA("AnIR", 0, 0); }
    } win_ini_entry;

    Mirabeam program(Ini(ANIMAX, 1, ""));
    HANDLE held = CreateFileA(program.iniPath().c_str(), GENERIC_READ, FILE_SHARE_READ, 0,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ASSERT_TRUE(program.launch());
    const std::string notice = ExpectMessageBox(program.pid(), IDOK, 10000);
    EXPECT_EQ(0u, notice.find("Unable to write the settings file '")) << notice;
    EXPECT_EQ("The Animax software must be loaded for the remote support.\n\nStart the Animax "
              "software now?",
              ExpectMessageBox(program.pid(), IDNO, 10000));
    ASSERT_TRUE(program.waitWindow());
    EXPECT_EQ(users, FileText(settings + "\\default.AIR")) << "the user's action is left alone";
    EXPECT_NE(plain, FileText(settings + "\\plain.AIR")) << "switched";
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 300)) << "told once";
    CloseHandle(held);  /* else the exit would say that it cannot save */
    EXPECT_EQ(0, program.exitNormally());

    HANDLE uninstall = StartProcess(program.exePath(), "uninstall /quiet");
    ASSERT_NE(nullptr, uninstall);
    EXPECT_EQ(0, WaitExit(uninstall, 10000));
    CloseHandle(uninstall);
    EXPECT_EQ(users, FileText(settings + "\\default.AIR")) << "the user's AUX2 action stays";
    EXPECT_EQ(plain, FileText(settings + "\\plain.AIR"));
}

/* A settings file copied from one that was set up holds the switch to
 * mirabeam.AIR already: that is no original, so "uninstall" takes the
 * switch out instead of writing it back to point at a removed file. */
TEST_F(MoreRemotes, AnimaxCopiedSwitchIsTakenOutByUninstall)
{
    std::string animax = install_.makeDir(files_.file("ANIMAX"));
    std::string settings = install_.makeDir(animax + "\\SETTINGS");
    install_.writeFile(animax + "\\ANIRPLAY.INI",
                       "[General]\r\nStartupSettingsName=" + settings + "\\default.AIR\r\n");
    const std::string plain = "[CD]\r\nREMOTEKEYS=1\r\n";
    const std::string copied = plain + "[AUX2]\r\nActionMain=NewSettings Open MIRABEAM.AIR NoBar  \"\"\r\n";
    install_.writeFile(settings + "\\default.AIR", plain);
    install_.writeFile(settings + "\\copied.AIR", copied);
    WriteProfileStringA("AnIR", "Directory", (animax + "\\").c_str());
    struct WinIniEntry {
        ~WinIniEntry() { WriteProfileStringA("AnIR", 0, 0); }
    } win_ini_entry;

    Mirabeam program(Ini(ANIMAX, 1, ""));
    ASSERT_TRUE(program.launch());
    EXPECT_EQ("The Animax software must be loaded for the remote support.\n\nStart the Animax "
              "software now?",
              ExpectMessageBox(program.pid(), IDNO, 10000));
    ASSERT_TRUE(program.waitWindow());
    EXPECT_EQ(copied, FileText(settings + "\\copied.AIR"));
    EXPECT_EQ(0, program.exitNormally());

    HANDLE uninstall = StartProcess(program.exePath(), "uninstall /quiet");
    ASSERT_NE(nullptr, uninstall);
    EXPECT_EQ(0, WaitExit(uninstall, 10000));
    CloseHandle(uninstall);
    EXPECT_EQ(plain, FileText(settings + "\\copied.AIR")) << "no switch to a removed file";
    EXPECT_EQ(plain, FileText(settings + "\\default.AIR"));
    EXPECT_EQ("(missing)", FileText(settings + "\\mirabeam.AIR"));
}

/* Originals that "uninstall" cannot put back (their X10 mode key cannot be
 * opened) stay kept, and its exit code says so; once they are back it is 0. */
TEST_F(MoreRemotes, UninstallSaysWhenOriginalsStayKept)
{
    Mirabeam program("[Preferences]\r\nPort=0\r\n");
    const std::string kept = "[X10 Originals]\r\nMode=DVD\r\n0=1:4100\r\n";
    program.dir().write("MIRABEAM.X10", kept);
    auto uninstall = [&] {
        HANDLE process = StartProcess(program.exePath(), "uninstall /quiet");
        int code = process ? WaitExit(process, 10000) : -1;
        if (process)
            CloseHandle(process);
        return code;
    };
    EXPECT_EQ(2, uninstall()) << "no key DVD";
    EXPECT_EQ(kept, program.dir().read("MIRABEAM.X10"));

    install_.setString(HKEY_CURRENT_USER, "Software\\X10\\RFMouse\\DVD", "0",
                       "MESSAGE\"[c1a2:00000000:00000000]\"");
    EXPECT_EQ(0, uninstall());
    EXPECT_EQ("A", GetRegString(HKEY_CURRENT_USER, "Software\\X10\\RFMouse\\DVD", "0"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(program.dir().file("MIRABEAM.X10").c_str()));
}

std::string IniValue(const Mirabeam &program, const char *section, const char *key)
{
    char value[64];
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, program.iniPath().c_str());
    return value;
}

TEST_F(MoreRemotes, LearnedCodeAssignedInTheAssignWindowDrivesThePlayerAfterARestart)
{
    IrmanStandIn receiver(1);
    ASSERT_TRUE(receiver.start(IrmanAnswer::Ok)) << receiver.error();
    /* The key server tells the test of every key the key path has handled. */
    const unsigned port = FreeTcpPort();
    ASSERT_NE(0u, port);
    Mirabeam program(Ini(IRMAN, 1, "[LIRC Server]\r\nEnabled=1\r\nPort=" + std::to_string(port) +
                                       "\r\n"));
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(WaitFor([&] { return receiver.handshakes() == 1; })) << receiver.received();
    KeyClient keys;
    ASSERT_TRUE(WaitFor([&] { return keys.connectTo(port); }));

    /* A first code is learned into slot 0 and stays unassigned; it has been
     * handled (not only learned) before the Assign window opens, as a user
     * presses a key before clicking. */
    receiver.sendCode({0x11, 0x22, 0x30, 0, 0, 0});
    ASSERT_TRUE(WaitFor([&] { return IniValue(program, "IRMAN", "KEY_0") == "11223"; }));
    std::string line;
    ASSERT_TRUE(keys.readLine(&line, 10000)) << "the first code is handled";
    EXPECT_EQ(0u, line.find("0000000000000000 00 ")) << line;

    /* Play is the first row of the Remote page's list, selected at start. */
    ASSERT_TRUE(ShowTab(program, TAB_REMOTE));
    HWND page = program.page();
    ASSERT_TRUE(page);
    SendToProgram(GetDlgItem(page, ID_ASSIGN_KEY), BM_CLICK, 0, 0);
    HWND assign = 0;
    ASSERT_TRUE(WaitFor([&] { return (assign = FindWindowA(0, "Assign Remote Key")) != 0; }));
    receiver.sendCode({0xAB, 0xCD, 0xEF, 0x01, 0, 0});
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(assign); })) << "assigned, the window closes";
    EXPECT_EQ("1", IniValue(program, "WinAmp", "Play_7"));
    EXPECT_EQ("ABCDEF01", IniValue(program, "IRMAN", "KEY_1"));
    EXPECT_TRUE(WinAmpCommands().empty()) << "a key being assigned is not run";

    EXPECT_EQ(0, program.exitNormally());
    EXPECT_EQ("(none)", IniValue(program, "IRMAN", "KEY_0")) << "forgotten at close";
    EXPECT_EQ("ABCDEF01", IniValue(program, "IRMAN", "KEY_1"));

    ASSERT_TRUE(program.start());
    ASSERT_TRUE(WaitFor([&] { return receiver.handshakes() == 2; }));
    receiver.sendCode({0xAB, 0xCD, 0xEF, 0x01, 0, 0});
    EXPECT_TRUE(WinAmpGot(WINAMP_PLAY));
    EXPECT_EQ("(none)", IniValue(program, "IRMAN", "KEY_0")) << "a known code learns nothing";
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace

namespace {

/* Run by a person, "uninstall" says in a box what it found. Another
 * profile's X10 originals belong in that user's own settings: they stay
 * kept, and the box and the exit code say where. */
TEST_F(MoreRemotes, UninstallNamesAnotherUsersKeptX10Originals)
{
    if (PrefixIsWindows9x())
        return;  /* one user: only the file beside the program counts */
    char profile[MAX_PATH] = "";
    ASSERT_TRUE(GetEnvironmentVariableA("USERPROFILE", profile, sizeof profile));
    std::string folder = profile;
    folder = folder.substr(0, folder.rfind('\\')) + "\\mbother";
    std::string user_dir = folder;
    for (const char *part : {"", "\\AppData", "\\AppData\\Roaming", "\\AppData\\Roaming\\Mirabeam"})
        install_.makeDir(user_dir + part);
    const std::string kept = user_dir + "\\AppData\\Roaming\\Mirabeam\\MIRABEAM.X10";
    const std::string records = "[X10 Originals]\r\nMode=PC\r\n0=1:4100\r\n";
    install_.writeFile(kept, records);
    Mirabeam program("[Preferences]\r\nPort=0\r\n");
    DWORD pid = 0;
    HANDLE process = StartProcess(program.exePath(), "uninstall", &pid);
    ASSERT_NE(nullptr, process);
    const std::string told = ExpectMessageBox(pid, IDOK, 10000);
    EXPECT_EQ(2, WaitExit(process, 10000));
    CloseHandle(process);
    EXPECT_EQ(0u, told.find("Mirabeam could not put back everything")) << told;
    EXPECT_NE(std::string::npos, told.find("X10 button settings are still kept in " + kept)) << told;
    FILE *f = fopen(kept.c_str(), "rb");
    ASSERT_TRUE(f) << "kept";
    fclose(f);
}

}  // namespace
