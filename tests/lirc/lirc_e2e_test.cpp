/* The whole program with the network remote against a real lircd (private,
 * on a free port of 127.0.0.1) and the WinAmp stand-in; streams that lircd
 * never sends (cut lines, over-long lines, garbage) come from a server
 * socket of the test itself. */
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>

#include "lirc/lircd_server.h"
#include "remotepage/remote_list.h"
#include "support/harness.h"
#include "support/held_key.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/standin_process.h"
#include "support/screenshot.h"

namespace {

const unsigned WINAMP_PLAY = 40045, WINAMP_STOP = 40047, WINAMP_PAUSE = 40046, WINAMP_NEXT = 40048;
enum {
    LIRC_TYPE = 12, TAB_REMOTE = 1, ID_KEY_LIST = 100, ID_ASSIGN_KEY = 101, ID_PORT_COMBO = 103,
    ID_SERVER_ADDRESS = 105, ID_SERVER_SET = 106, ID_ASSIGN_PROMPT = 100
};
const char BAD_ADDRESS_TEXT[] =
    "The server address \"%s\" is not valid.\n\nEnter the name or the IP address of the "
    "computer that runs lircd or WinLIRC, optionally followed by a colon and the port number, "
    "for example localhost:8765 or 192.168.1.20:8765.";

/* The WinAmp stand-in with its log. */
typedef StandInProcess WinAmp;

std::string IniValue(const Mirabeam &program, const char *section, const char *key)
{
    char value[300];
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, program.iniPath().c_str());
    return value;
}

std::string Event(const std::string &button, unsigned repeat = 0, const std::string &remote = "myremote")
{
    char count[16];
    snprintf(count, sizeof count, "%02x", repeat);
    return "0000000000000001 " + std::string(count) + " " + button + " " + remote;
}

double CpuMs(HANDLE process)
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(process, &created, &ended, &kernel, &user);
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return (double)(k.QuadPart + u.QuadPart) / 10000.0;
}

class NetworkRemote : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string exe = InstallPlayerAsInstaller(install_, files_.path(), "WINAMP.EXE");
        winamp_.reset(new WinAmp(exe, files_.file("winamp.log"), "Winamp v1.x"));
        ASSERT_TRUE(winamp_->window()) << "WinAmp stand-in";
    }
    /* WinAmp selected (no decoder), the network remote open on server. */
    static std::string Ini(const std::string &server, const std::string &learned,
                           const std::string &winamp_keys, const std::string &more = "")
    {
        return "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
               "PrefPlayer=2\r\nRemoteType=12\r\nPort=1\r\n[LIRC]\r\nServer=" + server + "\r\n" +
               learned + "[WinAmp]\r\n" + winamp_keys + more;
    }
    /* Mirabeam is connected (clients: with the test's control connection). */
    static bool Connected(const LircdServer &lircd, int clients = 1, int timeout_ms = 10000)
    {
        return WaitFor([&] { return lircd.clients() >= clients; }, timeout_ms);
    }

    ScratchDir files_;
    TestInstall install_;
    std::unique_ptr<WinAmp> winamp_;
};

TEST_F(NetworkRemote, LearnedKeyRunsPlayNewButtonIsLearnedHeldPlayRunsOnceSighupChangesNothing)
{
    LircdServer lircd;
    ASSERT_TRUE(lircd.start()) << lircd.error();
    /* Slot 0 also stands in the X10 native column: only column 14 counts. */
    Mirabeam program(Ini(lircd.address(), "KEY_0=KEY_SELECT myremote\r\nKEY_2=BTN_BACK myremote\r\n",
                         "Play_13=0\r\nStop_13=2\r\nPause_12=0\r\n"));
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(Connected(lircd)) << "Mirabeam connects to lircd";

    ASSERT_TRUE(lircd.press("KEY_SELECT", "myremote")) << lircd.error();
    EXPECT_TRUE(winamp_->waitCount(WINAMP_PLAY, 1));

    /* A new button takes the lowest free slot, written at once. */
    ASSERT_TRUE(lircd.press("KEY_RED", "myremote")) << lircd.error();
    EXPECT_TRUE(WaitFor([&] { return IniValue(program, "LIRC", "KEY_1") == "KEY_RED myremote"; }));

    ASSERT_TRUE(lircd.hangUp()) << lircd.error();
    ASSERT_TRUE(lircd.press("KEY_SELECT", "myremote")) << lircd.error();
    EXPECT_TRUE(winamp_->waitCount(WINAMP_PLAY, 2)) << "a key after the SIGHUP block";

    /* Held for a second, repeating every 100 ms: Play runs at the press
     * only, then a new press (repeat count 0) at once. */
    for (unsigned repeat = 0; repeat <= 10; ++repeat) {
        if (repeat > 0)
            Sleep(100);
        ASSERT_TRUE(lircd.simulate({Event("KEY_SELECT", repeat)})) << lircd.error();
    }
    ASSERT_TRUE(lircd.press("KEY_SELECT", "myremote")) << lircd.error();
    ASSERT_TRUE(lircd.press("BTN_BACK", "myremote")) << lircd.error();
    ASSERT_TRUE(winamp_->waitCount(WINAMP_STOP, 1)) << "every key before it has been handled";
    size_t plays = winamp_->count(WINAMP_PLAY);
    EXPECT_EQ(2u + 1 + 1, plays);
    EXPECT_EQ(1u, winamp_->count(WINAMP_STOP));
    EXPECT_EQ(plays + 1, winamp_->commands().size()) << "nothing but Play and the one Stop";

    EXPECT_EQ((HWND)0, FindMessageBox(program.pid()));
    EXPECT_EQ(0, program.exitNormally());
    EXPECT_EQ("(none)", IniValue(program, "LIRC", "KEY_1")) << "unassigned: forgotten at close";
    EXPECT_EQ("KEY_SELECT myremote", IniValue(program, "LIRC", "KEY_0"));
    EXPECT_EQ("BTN_BACK myremote", IniValue(program, "LIRC", "KEY_2"));
    EXPECT_EQ(lircd.address(), IniValue(program, "LIRC", "Server"));
}

std::string ReadFileText(const std::string &path)
{
    std::string text;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    fclose(file);
    return text;
}

bool WriteFileText(const std::string &path, const std::string &text)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && ok;
}

/* Held keys through the real lircd, which counts a held key's packets
 * itself: Volume Up runs while held, Play/Pause once, a new press (count 0)
 * at once; the ready-made KEY_PLAYPAUSE default pauses a playing WinAmp. A
 * default the user cleared does not come back when the button is learned
 * again. */
TEST_F(NetworkRemote, HeldKeysByRepeatCountAndDefaultsThatStayCleared)
{
    const unsigned WINAMP_VOLUME_UP = 40058;
    LircdServer lircd;
    ASSERT_TRUE(lircd.start()) << lircd.error();
    std::string ini = Ini(lircd.address(), "", "");
    {
        Mirabeam program(ini);
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(Connected(lircd));
        ASSERT_TRUE(lircd.press("KEY_NEXTSONG", "myremote")) << lircd.error();
        ASSERT_TRUE(winamp_->waitCount(WINAMP_NEXT, 1)) << "a default of the added names";
        /* KEY_VOLUMEUP held 2 s, lircd's 110 ms pace: the press and from
         * 400 ms on every packet (16 of 19 when they go out on time). */
        KeyPace pace;
        for (unsigned repeat = 0; repeat <= 18; ++repeat) {
            pace.wait(repeat * 110.0);
            ASSERT_TRUE(lircd.simulate({Event("KEY_VOLUMEUP", repeat)})) << lircd.error();
        }
        const int most = MostHeldRuns(pace.sent());
        /* KEY_PLAYPAUSE held 2 s, then two presses 300 ms apart. */
        for (unsigned repeat = 0; repeat <= 18; ++repeat) {
            if (repeat > 0)
                Sleep(110);
            ASSERT_TRUE(lircd.simulate({Event("KEY_PLAYPAUSE", repeat)})) << lircd.error();
        }
        ASSERT_TRUE(lircd.press("KEY_PLAYPAUSE", "myremote"));
        Sleep(300);
        ASSERT_TRUE(lircd.press("KEY_PLAYPAUSE", "myremote"));
        ASSERT_TRUE(lircd.press("KEY_NEXTSONG", "myremote"));
        ASSERT_TRUE(winamp_->waitCount(WINAMP_NEXT, 2)) << "every key before it has been handled";
        size_t volume = winamp_->count(WINAMP_VOLUME_UP);
        printf("KEY_VOLUMEUP held 2 s through lircd: %u Volume Up, the rule allows %d\n",
               (unsigned)volume, most);
        EXPECT_GE(volume, 12u);
        EXPECT_LE(volume, (size_t)most);
        EXPECT_EQ(3u, winamp_->count(WINAMP_PLAY)) << "held once, then two presses";

        /* Playing: the Play/Pause button on Play pauses. */
        HWND window = FindWindowA("Winamp v1.x", 0);
        ASSERT_TRUE(window != 0);
        SendMessageA(window, WM_APP + 1 /* the stand-in's state */, 1, 0);
        ASSERT_TRUE(lircd.press("KEY_PLAYPAUSE", "myremote"));
        EXPECT_TRUE(winamp_->waitCount(WINAMP_PAUSE, 1));
        EXPECT_EQ(3u, winamp_->count(WINAMP_PLAY));
        SendMessageA(window, WM_APP + 1, 0, 0);
        EXPECT_EQ(0, program.exitNormally());
        EXPECT_EQ("KEY_NEXTSONG myremote", IniValue(program, "LIRC", "KEY_0"));
        EXPECT_NE("(none)", IniValue(program, "WinAmp", "Next_13"));

        /* The user clears every network key of every player. */
        std::string text = ReadFileText(program.iniPath()), kept;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            std::string line = text.substr(at, end - at);
            if (line.find("_13=") == std::string::npos)
                kept += line;
            at = end;
        }
        ASSERT_TRUE(WriteFileText(program.iniPath(), kept));
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(Connected(lircd));
        /* Connected again once a new button is learned (pressed until then). */
        EXPECT_TRUE(WaitFor([&] {
            return lircd.press("KEY_RED", "myremote") &&
                   WaitFor([&] { return IniValue(program, "LIRC", "KEY_0") == "KEY_RED myremote"; },
                           200);
        }, 10000));
        /* Learned again as new (its slot was forgotten at the open), but its
         * defaults are not given twice. */
        ASSERT_TRUE(lircd.press("KEY_NEXTSONG", "myremote"));
        ASSERT_TRUE(lircd.press("KEY_BLUE", "myremote"));
        EXPECT_TRUE(WaitFor([&] { return IniValue(program, "LIRC", "KEY_2") == "KEY_BLUE myremote"; }));
        EXPECT_EQ("KEY_NEXTSONG myremote", IniValue(program, "LIRC", "KEY_1"));
        EXPECT_EQ("(none)", IniValue(program, "WinAmp", "Next_13")) << "the cleared default stays cleared";
        EXPECT_EQ(2u, winamp_->count(WINAMP_NEXT));
        EXPECT_EQ(0, program.exitNormally());
    }
}

/* Presses button until WinAmp has run function n times, bounded: a way to
 * see the connection back without waiting a fixed time. */
bool PressUntil(LircdServer &lircd, const WinAmp &winamp, const std::string &button, unsigned id,
                size_t n, int timeout_ms)
{
    return WaitFor([&] { return lircd.press(button, "myremote") && winamp.waitCount(id, n, 200); },
                   timeout_ms);
}

TEST_F(NetworkRemote, ServerStartedAfterMirabeamStoppedAndStartedAgainKeysComeBackWithoutABox)
{
    LircdServer lircd;  /* its port chosen, not running yet */
    Mirabeam program(Ini(lircd.address(), "KEY_0=KEY_SELECT myremote\r\n", "Play_13=0\r\n"));
    ASSERT_TRUE(program.start());
    /* Trying again every few seconds without spinning. */
    double cpu = CpuMs(program.process());
    DWORD from = GetTickCount();
    Sleep(2000);
    double away_share = (CpuMs(program.process()) - cpu) / (double)(GetTickCount() - from);
    EXPECT_LT(away_share, 0.05) << "CPU share while the server is away";

    ASSERT_TRUE(lircd.start()) << lircd.error();
    DWORD started = GetTickCount();
    EXPECT_TRUE(Connected(lircd, 1, 6000)) << "connected within a few seconds";
    EXPECT_LE(GetTickCount() - started, 4500u) << "tries at least every 3 s";
    EXPECT_TRUE(PressUntil(lircd, *winamp_, "KEY_SELECT", WINAMP_PLAY, 1, 6000));

    ASSERT_TRUE(lircd.stop()) << lircd.error();
    ASSERT_TRUE(lircd.start()) << lircd.error();
    started = GetTickCount();
    EXPECT_TRUE(Connected(lircd, 1, 6000)) << "back after about a second";
    EXPECT_LE(GetTickCount() - started, 4500u) << "tries at least every 3 s";
    EXPECT_TRUE(PressUntil(lircd, *winamp_, "KEY_SELECT", WINAMP_PLAY, 2, 6000));

    EXPECT_EQ((HWND)0, FindMessageBox(program.pid())) << "the user asked for nothing";
    EXPECT_EQ(0, program.exitNormally());
}

TEST_F(NetworkRemote, BurstOfAThousandKeysArrivesOnceEachInOrder)
{
    LircdServer lircd;
    ASSERT_TRUE(lircd.start()) << lircd.error();
    Mirabeam program(Ini(lircd.address(),
                         "KEY_0=BTN_A myremote\r\nKEY_1=BTN_B myremote\r\nKEY_2=BTN_C myremote\r\n"
                         "KEY_3=BTN_D myremote\r\n",
                         "Play_13=0\r\nStop_13=1\r\nPause_13=2\r\nNext_13=3\r\n"));
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(Connected(lircd));
    const char *const buttons[] = {"BTN_A", "BTN_B", "BTN_C", "BTN_D"};
    const unsigned ids[] = {WINAMP_PLAY, WINAMP_STOP, WINAMP_PAUSE, WINAMP_NEXT};
    std::vector<std::string> events;
    std::vector<unsigned> expected;
    unsigned state = 12345;
    for (int i = 0; i < 1000; ++i) {
        state = state * 1103515245u + 12345u;
        int k = (int)((state >> 16) % 4);
        events.push_back(Event(buttons[k]));
        expected.push_back(ids[k]);
    }
    ASSERT_TRUE(lircd.simulate(events)) << lircd.error();
    EXPECT_TRUE(WaitFor([&] { return winamp_->commands().size() >= 1000; }, 30000));
    EXPECT_EQ(expected, winamp_->commands());
    EXPECT_EQ(0, program.exitNormally());
}

void Power(const Mirabeam &program, WPARAM event)
{
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(program.window(), WM_POWERBROADCAST, event, 0, SMTO_ABORTIFHUNG,
                                    10000, &result));
}

std::string WindowText(HWND window)
{
    char text[300] = "";
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, 0);
    return text;
}

/* Types text into the server entry and clicks Set (posted: a box may come). */
void SetServer(const Mirabeam &program, const std::string &text)
{
    SendToProgram(program.control(ID_SERVER_ADDRESS), WM_SETTEXT, 0, (LPARAM)text.c_str());
    PostMessageA(program.control(ID_SERVER_SET), BM_CLICK, 0, 0);
}

HWND FindAssignWindow(DWORD pid)
{
    for (HWND w = FindWindowExA(0, 0, 0, "Assign Remote Key"); w;
         w = FindWindowExA(0, w, 0, "Assign Remote Key")) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid)
            return w;
    }
    return 0;
}

TEST_F(NetworkRemote, StandardButtonWorksAtOnceAssignWindowAndNamesAndTheServerEntry)
{
    LircdServer lircd;
    ASSERT_TRUE(lircd.start()) << lircd.error();
    /* CineMaster's Play/Pause has a network key already: it keeps it. */
    Mirabeam program(Ini(lircd.address(), "", "", "[CineMaster]\r\nPlay/Pause_13=9\r\n"));
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(Connected(lircd));

    ASSERT_TRUE(lircd.press("KEY_PLAY", "myremote")) << lircd.error();
    EXPECT_TRUE(winamp_->waitCount(WINAMP_PLAY, 1)) << "a learned KEY_PLAY drives Play at once";
    EXPECT_EQ("KEY_PLAY myremote", IniValue(program, "LIRC", "KEY_0"));
    EXPECT_EQ("0", IniValue(program, "WinAmp", "Play_13"));
    EXPECT_EQ("0", IniValue(program, "Creative PlayCenter", "Play_13"));
    EXPECT_EQ("(none)", IniValue(program, "Creative PlayCenter", "Pause_13"));
    EXPECT_EQ("9", IniValue(program, "CineMaster", "Play/Pause_13"));

    ASSERT_TRUE(ShowTab(program, TAB_REMOTE));
    RemoteList list(program.control(ID_KEY_LIST));
    ASSERT_TRUE(list.ready());
    EXPECT_TRUE(WaitFor([&] { return list.text(0, 2) == "KEY_PLAY"; })) << list.text(0, 2);

    /* Assigned by hand in the window: a standard name gets no defaults. */
    ASSERT_TRUE(list.select(2));  /* Pause */
    SendToProgram(program.control(ID_ASSIGN_KEY), BM_CLICK, 0, 0);
    HWND assign = 0;
    ASSERT_TRUE(WaitFor([&] { return (assign = FindAssignWindow(program.pid())) != 0; }));
    ASSERT_TRUE(lircd.press("KEY_STOP", "tv")) << lircd.error();
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(assign); })) << "assigned, the window closes";
    EXPECT_EQ("1", IniValue(program, "WinAmp", "Pause_13"));
    EXPECT_EQ("(none)", IniValue(program, "WinAmp", "Stop_13"));
    EXPECT_EQ("(none)", IniValue(program, "Creative PlayCenter", "Stop_13"));
    EXPECT_EQ("KEY_STOP tv", IniValue(program, "LIRC", "KEY_1"));
    EXPECT_EQ(1u, winamp_->commands().size()) << "a key being assigned is not run";

    /* Two remotes with a KEY_PLAY: the column names the remote. */
    ASSERT_TRUE(lircd.press("KEY_PLAY", "tv")) << lircd.error();
    EXPECT_TRUE(WaitFor([&] { return list.text(0, 2) == "KEY_PLAY (myremote)"; })) << list.text(0, 2);
    EXPECT_EQ("KEY_STOP", list.text(2, 2));
    EXPECT_EQ("", list.text(1, 2));

    /* The Assign Remote Key window names the function's button now. */
    ASSERT_TRUE(list.select(0));
    SendToProgram(program.control(ID_ASSIGN_KEY), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return (assign = FindAssignWindow(program.pid())) != 0; }));
    EXPECT_EQ("Press the key on the keyboard or remote control you want to assign to the function "
              "\"Play\"\nAssigned now: KEY_PLAY (myremote)",
              WindowText(GetDlgItem(assign, ID_ASSIGN_PROMPT)));
    SaveWindowPng(assign, "lirc_assign_key.png");
    SendToProgram(GetDlgItem(assign, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(assign); }));

    /* The server entry: a bad address is refused and not stored. */
    HWND entry = program.control(ID_SERVER_ADDRESS);
    EXPECT_TRUE(IsWindowVisible(entry));
    EXPECT_EQ(lircd.address(), WindowText(entry));
    SaveWindowPng(program.window(), "lirc_remote_tab.png");
    SetServer(program, "media pc:8765");
    char expected[600];
    snprintf(expected, sizeof expected, BAD_ADDRESS_TEXT, "media pc:8765");
    EXPECT_EQ(expected, ExpectMessageBox(program.pid(), IDOK));
    EXPECT_EQ(lircd.address(), IniValue(program, "LIRC", "Server"));
    EXPECT_TRUE(WaitFor([&] { return WindowText(entry) == lircd.address(); }));

    /* A name that does not resolve: no box, the reader keeps trying; a
     * change of address while it looks the name up ends the lookup. */
    SetServer(program, "no-such-host.invalid");
    EXPECT_TRUE(WaitFor([&] { return IniValue(program, "LIRC", "Server") == "no-such-host.invalid:8765"; }));
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 1500));

    /* A good one is stored and the remote reopens on it; the name is
     * looked up on the reader thread. */
    FakeLircServer other;
    const std::string other_address = "localhost:" + std::to_string(other.port());
    SetServer(program, " " + other_address + " ");
    EXPECT_TRUE(other.accept()) << "reopened on the new address";
    EXPECT_EQ(other_address, IniValue(program, "LIRC", "Server"));
    ASSERT_TRUE(other.send(Event("KEY_PLAY") + "\n"));
    EXPECT_TRUE(winamp_->waitCount(WINAMP_PLAY, 2));
    EXPECT_EQ((HWND)0, FindMessageBox(program.pid()));
    EXPECT_EQ(0, program.exitNormally());
}

TEST_F(NetworkRemote, StreamsLircdNeverSendsSuspendAndResumeAndCloseWhileAConnectWaits)
{
    FakeLircServer server;
    Mirabeam program(Ini(server.address(), "KEY_0=KEY_SELECT myremote\r\nKEY_1=BTN_BACK myremote\r\n",
                         "Play_13=0\r\nStop_13=1\r\n"));
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(server.accept());
    const std::string select = Event("KEY_SELECT") + "\n", back = Event("BTN_BACK") + "\n";

    /* A line cut across reads. */
    for (size_t at = 0; at < select.size(); at += 7) {
        ASSERT_TRUE(server.send(select.substr(at, 7)));
        Sleep(20);
    }
    EXPECT_TRUE(winamp_->waitCount(WINAMP_PLAY, 1));

    /* A 300-byte line and binary garbage: nothing but the key after them. */
    std::string garbage;
    for (int i = 0; i < 512; ++i)
        garbage += (char)((i * 37 + 11) & 0xFF);
    ASSERT_TRUE(server.send("0000000000000001 00 KEY_SELECT " + std::string(300, 'x') + "\n"));
    ASSERT_TRUE(server.send(garbage + "\n" + std::string("\0\x01\xff\r\n", 5)));
    ASSERT_TRUE(server.send(back));
    EXPECT_TRUE(winamp_->waitCount(WINAMP_STOP, 1));
    EXPECT_EQ(1u, winamp_->count(WINAMP_PLAY));
    EXPECT_EQ("(none)", IniValue(program, "LIRC", "KEY_2")) << "nothing learned from them";

    /* A line without its LF, then the connection's end: no key, and the
     * half line is not joined to the next connection's first. */
    ASSERT_TRUE(server.send(Event("KEY_SELECT")));
    server.hangUp();
    ASSERT_TRUE(server.accept(5000)) << "connected again after about a second";
    ASSERT_TRUE(server.send(back));
    EXPECT_TRUE(winamp_->waitCount(WINAMP_STOP, 2));
    EXPECT_EQ(1u, winamp_->count(WINAMP_PLAY));

    /* Suspend closes the connection, resume opens it again. */
    Power(program, PBT_APMSUSPEND);
    EXPECT_TRUE(server.peerClosed(3000));
    Power(program, PBT_APMRESUMESUSPEND);
    ASSERT_TRUE(server.accept(5000));
    ASSERT_TRUE(server.send(select));
    EXPECT_TRUE(winamp_->waitCount(WINAMP_PLAY, 2));

    /* A server whose queue is full answers no connect: closing the remote
     * while the connect waits ends it at once. */
    FakeLircServer deaf(0);
    std::vector<SOCKET> fillers;
    for (int i = 0; i < 3; ++i) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        u_long on = 1;
        ioctlsocket(s, FIONBIO, &on);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons((u_short)deaf.port());
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(s, (sockaddr *)&to, sizeof to);
        fillers.push_back(s);
    }
    ASSERT_TRUE(ShowTab(program, TAB_REMOTE));
    SetServer(program, deaf.address());
    EXPECT_TRUE(WaitFor([&] { return IniValue(program, "LIRC", "Server") == deaf.address(); }));
    Sleep(300);  /* the reader's first connect is under way */
    HWND port = program.control(ID_PORT_COMBO);
    SendToProgram(port, CB_SETCURSEL, 0, 0);
    DWORD from = GetTickCount();
    SendToProgram(program.page(), WM_COMMAND, MAKEWPARAM(ID_PORT_COMBO, CBN_SELCHANGE), (LPARAM)port);
    EXPECT_LT(GetTickCount() - from, 1000u) << "closed while the connect waited";
    for (SOCKET s : fillers)
        closesocket(s);

    EXPECT_EQ((HWND)0, FindMessageBox(program.pid()));
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace
