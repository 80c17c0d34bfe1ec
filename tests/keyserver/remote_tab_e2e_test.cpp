/* The Remote tab of the whole program: the key server's settings stored at
 * once, a port that cannot be opened, the network remote's state line and
 * labels, and the COM port of the status display refused for a remote. */
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <string>

#include "keyserver/key_clients.h"
#include "lirc/lircd_server.h"
#include "support/harness.h"
#include "support/screenshot.h"

namespace {

enum {
    // The tab's index and the control numbers that the program uses on its Remote tab. The tests
    // find the controls by them, so they must change together with the program's.
    TAB_REMOTE = 1, ID_PORT_COMBO = 103, ID_REMOTE_COMBO = 104, ID_SERVER_ADDRESS = 105,
    ID_REMOTE_LABEL = 107, ID_PORT_LABEL = 108, ID_SERVER_LABEL = 109, ID_NETWORK_STATE = 110,
    ID_KEY_SERVER_ENABLE = 111, ID_KEY_SERVER_PORT = 113, ID_KEY_SERVER_NETWORK = 114
};

// Ends inside [Preferences], so a test can append further keys of that section directly or begin a
// new section.
const char NONE_SELECTED[] =
    "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=0\r\n";

// Reads the program's settings file anew at each call, so it can be polled. "(none)" tells a
// missing key from one with an empty value.
std::string Ini(const Mirabeam &program, const char *section, const char *key)
{
    char value[300];
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, program.iniPath().c_str());
    return value;
}

// Asks the control itself with a limit of 5 seconds. If the program does not answer, the text
// stays empty and the comparison fails instead of the test hanging.
std::string Text(HWND window)
{
    char text[512] = "";
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL, 5000, 0);
    return text;
}

bool Checked(HWND button)
{
    return SendToProgram(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

/* A click as the user makes it; posted, so that a box it brings up does
 * not hold the test. */
void Click(HWND button)
{
    PostMessageA(button, BM_CLICK, 0, 0);
}

// Goes through the settings in the order a user might: enable, open to the network, disable, then
// choose a port that is taken. Clicks are posted, so their effects are waited for; what follows a
// sent message is checked at once.
TEST(RemoteTab, ServerSettingsAreStoredAtOnceAndABusyPortSaysSoOnceAndStaysUnticked)
{
    unsigned port = FreeTcpPort();
    Mirabeam program(std::string(NONE_SELECTED) + "[LIRC Server]\r\nPort=" + std::to_string(port) +
                     "\r\n");
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(ShowTab(program, TAB_REMOTE));
    HWND enable = program.control(ID_KEY_SERVER_ENABLE);
    HWND network = program.control(ID_KEY_SERVER_NETWORK);
    HWND port_entry = program.control(ID_KEY_SERVER_PORT);
    ASSERT_TRUE(enable && network && port_entry);
    EXPECT_EQ("&Enable", Text(enable));
    EXPECT_EQ("Allo&w other computers", Text(network));
    EXPECT_EQ(std::to_string(port), Text(port_entry));
    EXPECT_FALSE(Checked(enable));

    Click(enable);
    EXPECT_TRUE(WaitFor([&] { return Ini(program, "LIRC Server", "Enabled") == "1"; }));
    KeyClient client;
    EXPECT_TRUE(WaitFor([&] { return client.connectTo(port); }));
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1"}, ListeningAddresses(port));
    Click(network);
    EXPECT_TRUE(WaitFor([&] { return Ini(program, "LIRC Server", "Network") == "1"; }));
    EXPECT_TRUE(WaitFor([&] { return ListeningAddresses(port) == std::vector<std::string>{"0.0.0.0"}; }))
        << "a change starts the server again on every address";
    EXPECT_TRUE(client.closedByServer()) << "the old server's clients go with it";
    Click(enable);
    EXPECT_TRUE(WaitFor([&] { return Ini(program, "LIRC Server", "Enabled") == "0"; }));
    EXPECT_TRUE(WaitFor([&] { return ListeningAddresses(port).empty(); })) << "the port is free";

    /* Another program holds the new port. */
    SOCKET holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // The port is left at 0, so the system picks a free one, which getsockname() reads back below.
    // Holding it on every address makes it busy for the server whichever address that would use.
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(0, bind(holder, (sockaddr *)&address, sizeof address));
    ASSERT_EQ(0, listen(holder, 1));
    int length = sizeof address;
    getsockname(holder, (sockaddr *)&address, &length);
    unsigned busy = ntohs(address.sin_port);
    // WM_SETTEXT alone does not say that the user has left the entry, so the EN_KILLFOCUS that
    // goes with leaving it is sent by hand.
    SendToProgram(port_entry, WM_SETTEXT, 0, (LPARAM) "99999");
    SendToProgram(program.page(), WM_COMMAND, MAKEWPARAM(ID_KEY_SERVER_PORT, EN_KILLFOCUS),
                  (LPARAM)port_entry);
    EXPECT_EQ(std::to_string(port), Text(port_entry)) << "a port above 65535 is refused";
    SendToProgram(port_entry, WM_SETTEXT, 0, (LPARAM)std::to_string(busy).c_str());
    SendToProgram(program.page(), WM_COMMAND, MAKEWPARAM(ID_KEY_SERVER_PORT, EN_KILLFOCUS),
                  (LPARAM)port_entry);
    // The server is disabled at this point, so the busy port is stored without a complaint; the
    // message is due only when Enable is ticked.
    EXPECT_EQ(std::to_string(busy), Ini(program, "LIRC Server", "Port")) << "stored at once";
    Click(enable);
    EXPECT_EQ("Serving keys to LIRC clients (Remote tab) cannot use port " + std::to_string(busy) +
                  ": another program uses it.\n\nChoose another port and tick \"Enable\" under "
                  "\"Serve keys to LIRC clients\" again.",
              ExpectMessageBox(program.pid(), IDOK));
    // The tick is taken back after the message has been answered, so it is waited for.
    EXPECT_TRUE(WaitFor([&] { return !Checked(enable); }));
    // Gives a second box half a second to appear; an empty text means that none came.
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 500)) << "one message";
    EXPECT_EQ("0", Ini(program, "LIRC Server", "Enabled"));
    closesocket(holder);
    EXPECT_EQ(0, program.exitNormally());
    // Read again after the exit, as a program that saved its settings on closing could have
    // written a 1 back.
    EXPECT_EQ("0", Ini(program, "LIRC Server", "Enabled"));
}

// Runs the program once for each outcome of a connection. The first case stops the fake server at
// its end, which the other two do not need.
TEST(RemoteTab, StateLineSaysConnectedRefusedOrNameNotFoundUnderTheLabels)
{
    FakeLircServer server;
    // A port on which nothing listens, so that connecting to it is refused.
    unsigned nobody = FreeTcpPort();
    struct Case {
        std::string address, line;
        bool accept;
    } cases[] = {
        {server.address(), "Network remote: connected to " + server.address(), true},
        {"127.0.0.1:" + std::to_string(nobody),
         "Network remote: trying 127.0.0.1:" + std::to_string(nobody) + " (refused)", false},
        {"no-such-host.invalid:8765", "Network remote: trying no-such-host.invalid:8765 (name not found)",
         false},
    };
    for (const Case &c : cases) {
        Mirabeam program(std::string(NONE_SELECTED) + "RemoteType=12\r\nPort=1\r\n[LIRC]\r\nServer=" +
                         c.address + "\r\n");
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(ShowTab(program, TAB_REMOTE));
        if (c.accept)
            ASSERT_TRUE(server.accept());
        HWND state = program.control(ID_NETWORK_STATE);
        ASSERT_TRUE(state);
        EXPECT_TRUE(IsWindowVisible(state));
        std::string shown;
        // Allows 15 seconds for the lookup or connection. The text is kept in shown at each try,
        // so that a failure prints the last one seen.
        EXPECT_TRUE(WaitFor([&] { return (shown = Text(state)) == c.line; }, 15000)) << shown;
        if (c.accept) {
            EXPECT_EQ("&Remote:", Text(program.control(ID_REMOTE_LABEL)));
            EXPECT_EQ("&Port:", Text(program.control(ID_PORT_LABEL)));
            EXPECT_EQ("Ser&ver (computer:port):", Text(program.control(ID_SERVER_LABEL)));
            RECT entry;
            GetWindowRect(program.control(ID_SERVER_ADDRESS), &entry);
            EXPECT_LE(entry.bottom - entry.top, 22) << "one line high";
            EXPECT_TRUE(SaveWindowPng(program.window(), "keyserver_remote_tab.png"));
            /* The server goes: the line says so. Hanging up alone would
             * let the program connect again at once, so that "trying"
             * might show too briefly to be seen. */
            server.stop();
            // rfind() from position 0 tests only the beginning, so the reason that may follow in
            // brackets does not matter.
            EXPECT_TRUE(WaitFor([&] { return Text(state).rfind("Network remote: trying ", 0) == 0; }))
                << Text(state);
        }
        EXPECT_EQ((HWND)0, FindMessageBox(program.pid()));
        EXPECT_EQ(0, program.exitNormally());
    }
}

// The display holds COM3, DisplayPort=6 in the settings, before the remote asks for it. The choice
// must be refused with a message, the list must go back to its first entry, and the stored port
// must stay 0.
TEST(RemoteTab, TheStatusDisplaysComPortIsRefusedForASerialRemote)
{
    Mirabeam program(std::string(NONE_SELECTED) + "RemoteType=0\r\nPort=0\r\nDisplayPort=6\r\n");
    ASSERT_TRUE(program.start());
    /* Every session has COM1 to COM8: the display opens COM3 without a word. */
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 1000));
    ASSERT_TRUE(ShowTab(program, TAB_REMOTE));
    HWND ports = program.control(ID_PORT_COMBO);
    SendToProgram(ports, CB_SETCURSEL, 3, 0);  /* COM3 */
    // Posted, not sent: handling it brings up a message box, and a sent message would not return
    // until that box was answered.
    PostMessageA(program.page(), WM_COMMAND, MAKEWPARAM(ID_PORT_COMBO, CBN_SELCHANGE), (LPARAM)ports);
    EXPECT_EQ("COM3 is used by the status display.\nChoose another port for the remote, or another "
              "port for the display on the Display tab first.",
              ExpectMessageBox(program.pid(), IDOK));
    // Index 3 is COM3, so index 0 is the entry before COM1 and agrees with the Port=0 that the
    // program started with.
    EXPECT_TRUE(WaitFor([&] { return SendToProgram(ports, CB_GETCURSEL, 0, 0) == 0; }));
    EXPECT_EQ(0, program.exitNormally());
    // Checked after the exit, so that neither the refused choice nor the saving at the end may
    // have stored COM3.
    EXPECT_EQ("0", Ini(program, "Preferences", "Port"));
}

}  // namespace
