/* The whole program serving its keys to LIRC clients: Tekram packets on the
 * cable come out as lircd's broadcast lines on the program's TCP port, to
 * clients of the test itself; commands, limits and the listening address. */
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <memory>
#include <string>
#include <vector>

#include "keyserver/chained_lircd.h"
#include "keyserver/key_clients.h"
#include "lirc/lircd_server.h"
#include "support/harness.h"
#include "support/null_modem.h"
#include "support/program_memory.h"

namespace {

// Message number posted to the program's window in the last test to stand for a typed key: wParam
// holds the character, and lParam the key code in its high word above a count of 1.
const unsigned MSG_KEYBOARD_KEY = 1211;
// The leading space is part of the value, so that KeyLine can put it straight after the button
// name. The LIST replies carry the remote's name without it.
const std::string TEKRAM = " Tekram_AV-100";

// Builds the broadcast line that is expected for a key: the code in 16 hex digits, the repeat
// count in two, then button and remote. KeyLine(26, 0, "Vol+") gives "000000000000001a 00 Vol+
// Tekram_AV-100". There is no LF at its end, as readLine() strips it; comparisons with readLines()
// add one for each line.
std::string KeyLine(unsigned code, unsigned repeat, const std::string &button)
{
    char text[64];
    snprintf(text, sizeof text, "%016x %02x ", code, repeat);
    return text + button + TEKRAM;
}

// Holds what every test here shares: the cable that plays the remote's bytes and one free port. A
// test builds its own program from Ini(), waits for the server with Connect() or
// ListeningAddresses(), then drives it with Press() and reads what its clients receive.
class KeyServing : public ::testing::Test {
protected:
    void SetUp() override
    {
        /* Bytes an earlier test left on the cable are not this test's keys. */
        cable_.drainNear();
        // A fatal failure in SetUp keeps the test's body from running, so the bodies can rely on
        // an open cable and a port other than 0.
        ASSERT_TRUE(cable_.open(9600, 8, 0)) << cable_.error();
        // Has to be chosen before a test calls Ini(), which writes port_ into the settings.
        port_ = FreeTcpPort();
        ASSERT_NE(0u, port_);
    }
    /* The Tekram receiver on COM1 and the server's section. */
    std::string Ini(int enabled = 1, int network = 0, const std::string &more = "") const
    {
        // The extra text lands before the [LIRC Server] header and so belongs to [Preferences]. It
        // must end with its own CRLF, or the header would be joined to its last line.
        return "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
               "PrefPlayer=0\r\nRemoteType=0\r\nPort=1\r\n" + more + "[LIRC Server]\r\nEnabled=" +
               std::to_string(enabled) + "\r\nPort=" + std::to_string(port_) +
               "\r\nNetwork=" + std::to_string(network) + "\r\n";
    }
    bool Connect(KeyClient &client, int receive_buffer = 0) const
    {
        // Tries again for up to 10 seconds, since the server may not be listening yet when a test
        // first connects. Tests call connectTo() directly once the server is known to be up.
        return WaitFor([&] { return client.connectTo(port_, receive_buffer); }, 10000);
    }
    bool Press(unsigned char code) { return cable_.play({code}); }

    NullModem cable_{1};
    unsigned port_ = 0;
};

// The watcher reads each line as it comes, while the asker lets three lines wait and reads them
// together. Broadcasts and replies share one stream, so each reply has to be read to its END
// before the next check on that client.
TEST_F(KeyServing, TekramKeysComeOutAsLircdLinesAndCommandsAreAnsweredAsLircdDoes)
{
    Mirabeam program(Ini());
    ASSERT_TRUE(program.start());
    KeyClient watcher, asker;
    ASSERT_TRUE(Connect(watcher)) << MessageBoxText(FindMessageBox(program.pid()));
    ASSERT_TRUE(Connect(asker));

    ASSERT_TRUE(Press(0x0D));
    std::string line;
    ASSERT_TRUE(watcher.readLine(&line));
    EXPECT_EQ(KeyLine(0x0D, 0, "Play/Pause"), line) << "name as the Remote page shows it";
    ASSERT_TRUE(Press(0x0B));
    ASSERT_TRUE(watcher.readLine(&line));
    EXPECT_EQ(KeyLine(0x0B, 0, "KEY_11"), line) << "a code without a name";
    // The second start is given the key in decimal; the line served for it carries the same code
    // in hex, 1a.
    ASSERT_EQ(0, program.runSecond("26"));
    ASSERT_TRUE(watcher.readLine(&line));
    EXPECT_EQ(KeyLine(26, 0, "Vol+"), line) << "a key from a second start";
    EXPECT_EQ(KeyLine(0x0D, 0, "Play/Pause") + "\n" + KeyLine(0x0B, 0, "KEY_11") + "\n" +
                  KeyLine(26, 0, "Vol+") + "\n",
              asker.readLines(3)) << "every client gets every line";

    ASSERT_TRUE(asker.send("VERSION\n"));
    // Seven lines: BEGIN, the command repeated, SUCCESS, DATA, the number of data lines, the one
    // data line and END.
    EXPECT_EQ("BEGIN\nVERSION\nSUCCESS\nDATA\n1\nMirabeam " MIRABEAM_VERSION "\nEND\n",
              asker.readLines(7));
    // Ended with CR LF on purpose: the reply must repeat the command without the CR.
    ASSERT_TRUE(asker.send("LIST\r\n"));
    EXPECT_EQ("BEGIN\nLIST\nSUCCESS\nDATA\n1\nTekram_AV-100\nEND\n", asker.readLines(7));
    ASSERT_TRUE(asker.send("LIST Tekram_AV-100\n"));
    // Five lines up to and including the count, 31 keys and END make 37 lines. A different number
    // of keys would leave this client's stream out of step for the commands that follow.
    std::string list = asker.readLines(5 + 31 + 1);
    EXPECT_EQ(0u, list.find("BEGIN\nLIST Tekram_AV-100\nSUCCESS\nDATA\n31\n"
                            "0000000000000000 0\n0000000000000001 1\n")) << list;
    EXPECT_NE(std::string::npos, list.find("\n000000000000000d Play/Pause\n")) << list;
    // Code 0x0B was broadcast as KEY_11 above, yet the list must leave it out.
    EXPECT_EQ(std::string::npos, list.find("000000000000000b")) << "no nameless code";
    // The text ends with "END" and its LF, four characters, so finding the last "END\n" at size -
    // 4 shows that nothing follows it.
    EXPECT_EQ(list.size() - 4, list.rfind("END\n"));
    ASSERT_TRUE(asker.send("SEND_ONCE Tekram_AV-100 Play/Pause\n"));
    EXPECT_EQ("BEGIN\nSEND_ONCE Tekram_AV-100 Play/Pause\nERROR\nDATA\n1\n"
              "unknown command: \"SEND_ONCE Tekram_AV-100 Play/Pause\"\nEND\n",
              asker.readLines(7));

    /* A command line over 256 bytes closes that connection only. */
    ASSERT_TRUE(asker.send(std::string(300, 'A') + "\n"));
    // The line sent is 301 bytes with its LF. The key pressed next must still reach the watcher,
    // which shows that the server itself goes on.
    EXPECT_TRUE(asker.closedByServer());
    ASSERT_TRUE(Press(0x0E));
    ASSERT_TRUE(watcher.readLine(&line));
    EXPECT_EQ(KeyLine(0x0E, 0, "Stop"), line);
    /* The remote type changed: LIST names the new one at once. */
    watcher.close();
    KeyClient lister;
    ASSERT_TRUE(Connect(lister));
    ASSERT_TRUE(ShowTab(program, 1));
    HWND types = program.control(104);
    // CB_SETCURSEL does not make a combo box notify its parent, so the CBN_SELCHANGE that a user's
    // choice would cause is sent by hand on the next line.
    SendToProgram(types, CB_SETCURSEL, 8, 0);  /* Joysticks */
    SendToProgram(program.page(), WM_COMMAND, MAKEWPARAM(104, CBN_SELCHANGE), (LPARAM)types);
    ASSERT_TRUE(lister.send("LIST\n"));
    // Asked on a connection made before the change, so the new name must reach clients that are
    // already connected.
    EXPECT_EQ("BEGIN\nLIST\nSUCCESS\nDATA\n1\nJoysticks\nEND\n", lister.readLines(7));

    /* Suspend ends the server and frees its port; resume starts it again. */
    SendToProgram(program.window(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    // Checked once and without WaitFor: the port has to be free by the time the message has been
    // handled, not some time later.
    EXPECT_TRUE(ListeningAddresses(port_).empty()) << "free when suspend has been handled";
    EXPECT_TRUE(lister.closedByServer());
    SendToProgram(program.window(), WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1"}, ListeningAddresses(port_));
    ASSERT_TRUE(Connect(watcher));

    EXPECT_EQ((HWND)0, FindMessageBox(program.pid()));
    EXPECT_EQ(0, program.exitNormally());
    /* Exit frees the port at once. */
    EXPECT_TRUE(ListeningAddresses(port_).empty());
    EXPECT_TRUE(watcher.closedByServer(1000));
}

// Runs the chain from cable to program to lircd to its clients. The configuration names two of the
// three keys pressed, so irw must show three lines while irexec leaves two marks.
TEST_F(KeyServing, DebiansLircdChainedToTheProgramHandsItsLinesToIrwAndIrexec)
{
    Mirabeam program(Ini());
    ASSERT_TRUE(program.start());
    // The server must be listening before lircd is started with its port.
    ASSERT_TRUE(WaitFor([&] { return !ListeningAddresses(port_).empty(); }));
    ChainedLircd lircd("begin\n    prog = irexec\n    remote = Tekram_AV-100\n"
                       "    button = Play/Pause\n    config = echo Play >> MARK\nend\n"
                       "begin\n    prog = irexec\n    remote = Tekram_AV-100\n"
                       "    button = Stop\n    config = echo Stop >> MARK\nend\n");
    ASSERT_TRUE(lircd.start(port_)) << lircd.error();
    KeyClient direct;
    ASSERT_TRUE(Connect(direct));

    ASSERT_TRUE(Press(0x0D));
    ASSERT_TRUE(Press(0x0B));
    ASSERT_TRUE(Press(0x0E));
    std::string expected = KeyLine(0x0D, 0, "Play/Pause") + "\n" + KeyLine(0x0B, 0, "KEY_11") +
                           "\n" + KeyLine(0x0E, 0, "Stop") + "\n";
    EXPECT_EQ(expected, direct.readLines(3)) << "a client of the program itself";
    // Compared with the very text expected from the program, so lircd must pass on code, repeat
    // count and names unchanged.
    EXPECT_TRUE(WaitFor([&] { return lircd.irwOutput() == expected; })) << lircd.irwOutput();
    /* irexec starts a shell for each, which may finish in either order. */
    EXPECT_TRUE(WaitFor([&] {
        std::string marked = lircd.marked();
        return marked == "Play\nStop\n" || marked == "Stop\nPlay\n";
    })) << lircd.marked();
    EXPECT_EQ(0, program.exitNormally());
}

/* Every packet of a held key is served, its repeat count rising, whatever
 * the function's repeat kind. */
TEST_F(KeyServing, HeldKeyCountsRiseWithEveryPacket)
{
    Mirabeam program(Ini());
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(WaitFor([&] { return !ListeningAddresses(port_).empty(); }));
    ChainedLircd lircd("begin\n    prog = irexec\n    button = 5\n    config = echo 5 >> MARK\nend\n");
    ASSERT_TRUE(lircd.start(port_)) << lircd.error();
    KeyClient client;
    ASSERT_TRUE(Connect(client));
    double at = NowMs();
    for (int i = 0; i < 6; ++i) {
        // Each packet waits for a time counted from the start, 0, 60, 120 up to 300 ms, so a late
        // one does not push back those after it and stretch the gaps of the held key.
        WaitUntilMs(at + 60.0 * i);
        ASSERT_TRUE(Press(0x05));
    }
    std::string expected;
    // Six packets give the counts 00 to 05; the first press counts as 0.
    for (unsigned i = 0; i < 6; ++i)
        expected += KeyLine(5, i, "5") + "\n";
    EXPECT_EQ(expected, client.readLines(6));
    EXPECT_TRUE(WaitFor([&] { return lircd.irwOutput() == expected; })) << lircd.irwOutput();
    EXPECT_EQ(0, program.exitNormally());
}

TEST_F(KeyServing, SixteenClientsAreServedTheSeventeenthIsTurnedAwayAndOneThatGoesIsForgotten)
{
    Mirabeam program(Ini());
    ASSERT_TRUE(program.start());
    std::vector<std::unique_ptr<KeyClient>> clients;
    for (int i = 0; i < 16; ++i) {
        clients.emplace_back(new KeyClient);
        ASSERT_TRUE(Connect(*clients.back())) << i;
    }
    /* Each of the sixteen answers, so every one has been taken. */
    for (auto &c : clients) {
        // A connection can be complete for the client before the server has accepted it. Only an
        // answer shows that the server has taken the client.
        ASSERT_TRUE(c->send("VERSION\n"));
        EXPECT_EQ("BEGIN\n", c->readLines(1));
        c->readLines(6);
    }
    KeyClient extra;
    // Connecting succeeds even for the client to be turned away, as the system completes the
    // connection; the refusal shows as a close right after it.
    ASSERT_TRUE(extra.connectTo(port_));
    EXPECT_TRUE(extra.closedByServer()) << "the seventeenth";

    ASSERT_TRUE(Press(0x05));
    for (auto &c : clients)
        EXPECT_EQ(KeyLine(5, 0, "5") + "\n", c->readLines(1));

    clients[3]->close();
    KeyClient late;
    ASSERT_TRUE(late.connectTo(port_));
    ASSERT_TRUE(WaitFor([&] {
        std::string line;
        return late.send("VERSION\n") && late.readLine(&line, 500) && line == "BEGIN";
    })) << "a gone client's place is free at once";
    // The wait above has already read BEGIN, so six lines of the seven are left. They must be gone
    // before the key line is read.
    late.readLines(6);
    ASSERT_TRUE(Press(0x06));
    EXPECT_EQ(KeyLine(6, 0, "6") + "\n", late.readLines(1));
    EXPECT_EQ(0, program.exitNormally());
}

/* Clients that send a line and hang up at once, while a fresh client asks:
 * the late events of the ones that went never end the one that asks, also
 * when it is handed a gone client's slot and handle value. */
TEST_F(KeyServing, ClientsHangingUpWhileAnotherConnectsNeverEndTheOneThatAsks)
{
    Mirabeam program(Ini());
    ASSERT_TRUE(program.start());
    KeyClient first;
    // Waits until the server is up, so that the thousands of connections below can each be made at
    // the first attempt.
    ASSERT_TRUE(Connect(first));
    first.close();
    const int rounds = 3000;
    int unanswered = 0;
    std::string which;
    DWORD from = GetTickCount();
    for (int round = 0; round < rounds; ++round) {
        // All five are connected before the four hang up, so their last events fall in the time in
        // which the fifth is asking.
        KeyClient going[4], asking;
        for (KeyClient &c : going)
            ASSERT_TRUE(c.connectTo(port_)) << round;
        ASSERT_TRUE(asking.connectTo(port_)) << round;
        for (KeyClient &c : going) {
            // The reply is never read: the line and the hang-up should reach the server close
            // together.
            c.send("VERSION\n");
            c.close();
        }
        ASSERT_TRUE(asking.send("VERSION\n"));
        std::string answer = asking.readLines(7, 3000);
        if (answer != "BEGIN\nVERSION\nSUCCESS\nDATA\n1\nMirabeam " MIRABEAM_VERSION "\nEND\n") {
            // Counted rather than asserted, so that all rounds run and the failure names each
            // round that went wrong.
            ++unanswered;
            which += std::to_string(round) + " ";
        }
    }
    printf("%d rounds of four clients hanging up beside one asking: %lu ms\n", rounds,
           (unsigned long)(GetTickCount() - from));
    EXPECT_EQ(0, unanswered) << "rounds " << which;
    EXPECT_EQ((HWND)0, FindMessageBox(program.pid()));
    EXPECT_EQ(0, program.exitNormally());
}

// Each round floods the program with keys while one client reads and another does not. It checks
// that the reader gets every line in order, that the window keeps answering, that the silent
// client is dropped, and that memory settles over the rounds.
TEST_F(KeyServing, AClientThatNeverReadsIsDroppedWithoutHoldingUpTheOthersOrTheWindow)
{
    Mirabeam program(Ini());
    ASSERT_TRUE(program.start());
    KeyClient reader;
    ASSERT_TRUE(Connect(reader));
    /* The remote is open and its keys served before the floods (6, so that
     * the first 5 of a flood is a new press). */
    ASSERT_TRUE(Press(0x06));
    ASSERT_EQ(KeyLine(6, 0, "6") + "\n", reader.readLines(1));
    /* Alternating codes are each a new press: about 960 keys a second,
     * 36 bytes each, more than 64 KB and the system's buffers per flood. */
    const int keys = 2400;
    Bytes flood;
    // Even places are 5 and odd ones 6. A flood therefore ends with 6, and the 5 that opens the
    // next round is a new press again, with repeat count 0.
    for (int i = 0; i < keys; ++i)
        flood.push_back(i % 2 ? 6 : 5);
    std::vector<size_t> memory;
    const int rounds = 8;
    for (int round = 0; round < rounds; ++round) {
        KeyClient stuck;
        // The small receive buffer makes the data back up in the server early, instead of resting
        // in the client's system buffers.
        ASSERT_TRUE(Connect(stuck, 2048));
        ASSERT_TRUE(stuck.send("VERSION\n"));  /* answered into its queue, never read */
        ASSERT_TRUE(cable_.send(flood));
        int got = 0, in_order = 0;
        DWORD slowest = 0;
        std::string line;
        while (got < keys && reader.readLine(&line, 5000)) {
            // Adds 1 when the line is the one due at this place. got is still the line's index
            // here, so it must be raised only afterwards.
            in_order += line == KeyLine(got % 2 ? 6 : 5, 0, got % 2 ? "6" : "5");
            ++got;
            // Tries the window after 500, 1000, 1500 and 2000 lines, that is, while the flood is
            // still running.
            if (got % 500 == 0) {
                DWORD before = GetTickCount();
                DWORD_PTR result = 0;
                EXPECT_TRUE(SendMessageTimeoutA(program.window(), WM_NULL, 0, 0, SMTO_NORMAL, 2000,
                                                &result));
                slowest = std::max(slowest, GetTickCount() - before);
            }
        }
        EXPECT_EQ(keys, got) << "round " << round;
        EXPECT_EQ(keys, in_order) << "round " << round;
        EXPECT_LT(slowest, 500u) << "the window answers during the flood";
        EXPECT_TRUE(stuck.closedByServer()) << "more than 64 KB waited: dropped";
        // Measured after the silent client has been dropped, so that memory still held for its
        // queue would show in the later rounds.
        memory.push_back(ProgramMemory(program.process()));
        ASSERT_FALSE(HasFailure()) << "round " << round;
    }
    /* Wine's heap takes one step of about 300 KB during the first floods
     * (not always the first); the later half grows the program by nothing. */
    std::string sizes;
    for (size_t m : memory)
        sizes += std::to_string(m) + " ";
    printf("whole program, memory after each flood with a client that never reads: %s\n",
           sizes.c_str());
    // Compares the eighth flood with the fourth. The 64 KB allowed are less than one flood's 86400
    // bytes; the wider limit below leaves room for the heap's step.
    EXPECT_LE(memory[rounds - 1], memory[rounds / 2 - 1] + 64 * 1024) << sizes;
    EXPECT_LE(memory[rounds - 1], memory[0] + 512 * 1024) << sizes;
    EXPECT_EQ((HWND)0, FindMessageBox(program.pid()));
    EXPECT_EQ(0, program.exitNormally());
}

TEST_F(KeyServing, ListensOnLoopbackOnlyOnEveryAddressOrNotAtAllAsSet)
{
    struct Case {
        int enabled, network;
        std::vector<std::string> listening;
    } cases[] = {
        {1, 0, {"127.0.0.1"}},
        {1, 1, {"0.0.0.0"}},
        {0, 1, {}},
    };
    // All three programs use the same port, so each has to free it on exit for the next.
    for (const Case &c : cases) {
        Mirabeam program(Ini(c.enabled, c.network));
        ASSERT_TRUE(program.start());
        KeyClient client;
        if (c.enabled)
            ASSERT_TRUE(Connect(client));
        else
            EXPECT_FALSE(client.connectTo(port_));
        EXPECT_EQ(c.listening, ListeningAddresses(port_)) << c.enabled << c.network;
        EXPECT_EQ(0, program.exitNormally());
    }
}

TEST_F(KeyServing, KeyboardAndNetworkRemoteKeysAreNeverServed)
{
    {
        Mirabeam program(Ini(1, 0, "KeyboardEnable=1\r\n"));
        ASSERT_TRUE(program.start());
        KeyClient client;
        ASSERT_TRUE(Connect(client));
        /* s typed: the key path takes it as keyboard key 31. */
        PostMessageA(program.window(), MSG_KEYBOARD_KEY, 'S', 31 << 16 | 1);
        // The typed key was posted before this press. Were it served, its line would come first
        // and the comparison below would fail.
        ASSERT_TRUE(Press(0x07));
        std::string line;
        ASSERT_TRUE(client.readLine(&line));
        EXPECT_EQ(KeyLine(7, 0, "7"), line) << "the first line is the remote's";
        EXPECT_EQ(0, program.exitNormally());
    }
    FakeLircServer lirc;
    // Written out in full because Ini() fixes RemoteType to 0, while this part needs the network
    // remote, type 12.
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=0\r\nRemoteType=12\r\nPort=1\r\n[LIRC]\r\nServer=" +
                     lirc.address() + "\r\n[LIRC Server]\r\nEnabled=1\r\nPort=" +
                     std::to_string(port_) + "\r\n");
    ASSERT_TRUE(program.start());
    KeyClient client;
    ASSERT_TRUE(Connect(client));
    ASSERT_TRUE(lirc.accept());
    ASSERT_TRUE(lirc.send("0000000000000001 00 KEY_OK far\n"));
    char learned[64] = "";
    // Once the name is stored as KEY_0, the program has handled the network key, and key 0 has a
    // meaning for the second start below.
    ASSERT_TRUE(WaitFor([&] {
        GetPrivateProfileStringA("LIRC", "KEY_0", "", learned, sizeof learned,
                                 program.iniPath().c_str());
        return std::string(learned) == "KEY_OK far";
    }));
    ASSERT_EQ(0, program.runSecond("0"));
    // An absence can only be shown by waiting: for half a second, neither the received key nor key
    // 0 may come out.
    EXPECT_TRUE(client.linesWithin(500).empty()) << "nothing goes back to the network";
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace
