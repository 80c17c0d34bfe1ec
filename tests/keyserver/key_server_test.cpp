/* The key server in-process: without Windows Sockets it says why, a busy
 * port is refused with its error, and a stop frees the port before it
 * returns; lines handed over reach a client in order; a hung-up client's
 * late events never end the client that took its place. */
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "keyserver/key_clients.h"
#include "keyserver/key_server.h"
#include "keyserver/server_winsock.h"
#include "lirc/lircd_server.h"
#include "support/harness.h"

namespace {

bool CanBind(unsigned port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((u_short)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool bound = bind(s, (sockaddr *)&address, sizeof address) == 0;
    closesocket(s);
    return bound;
}

TEST(KeyServer, WithoutWindowsSocketsOrOnABusyPortTheStartSaysWhy)
{
    serverSocketLibrary = "no-such-wsock.dll";
    int error = 0;
    EXPECT_FALSE(StartKeyServer(FreeTcpPort(), 0, &error));
    EXPECT_EQ(KEY_SERVER_NO_SOCKETS, error);
    serverSocketLibrary = "wsock32.dll";

    unsigned port = FreeTcpPort();
    ASSERT_TRUE(StartKeyServer(port, 0, &error)) << error;
    EXPECT_FALSE(CanBind(port));
    int second = 0;
    /* A second start restarts on the same port. */
    EXPECT_TRUE(StartKeyServer(port, 0, &second)) << second;
    DWORD from = GetTickCount();
    StopKeyServer();
    EXPECT_LT(GetTickCount() - from, 1000u);
    EXPECT_TRUE(CanBind(port)) << "free when the stop returns";
    EXPECT_FALSE(KeyServerRunning());

    SOCKET holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((u_short)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(holder, (sockaddr *)&address, sizeof address));
    ASSERT_EQ(0, listen(holder, 1));
    EXPECT_FALSE(StartKeyServer(port, 0, &error));
    EXPECT_EQ(WSAEADDRINUSE, error);
    closesocket(holder);
}

TEST(KeyServer, LinesReachAClientInOrderAndNothingIsSentWhileStopped)
{
    unsigned port = FreeTcpPort();
    KeyServerSendLine("stopped\n", 8);
    int error = 0;
    ASSERT_TRUE(StartKeyServer(port, 0, &error)) << error;
    KeyClient client;
    ASSERT_TRUE(client.connectTo(port));
    ASSERT_TRUE(client.send("VERSION\n"));  /* answered: the client has been taken */
    client.readLines(7);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        std::string line = "line " + std::to_string(i) + "\n";
        KeyServerSendLine(line.data(), (int)line.size());
        expected += line;
    }
    EXPECT_EQ(expected, client.readLines(200));
    StopKeyServer();
    EXPECT_TRUE(client.closedByServer());
}

/* The server thread's socket messages as its window takes them (a
 * WH_GETMESSAGE hook on that thread); while holding, the FD_CLOSE of one
 * socket is kept back instead of handled, to be posted again later. */
struct SocketEvents {
    CRITICAL_SECTION lock;
    HWND window = 0;
    SOCKET hold_for = INVALID_SOCKET;
    bool held = false;
    MSG held_message = {};
    std::vector<MSG> seen;
} events;

LRESULT CALLBACK TakeSocketMessage(int code, WPARAM removal, LPARAM lparam)
{
    MSG *msg = (MSG *)lparam;
    if (code == HC_ACTION && removal == PM_REMOVE && msg->hwnd == events.window &&
        msg->message >= WM_APP && msg->message < 0xC000) {
        EnterCriticalSection(&events.lock);
        events.seen.push_back(*msg);
        if (WSAGETSELECTEVENT(msg->lParam) == FD_CLOSE && (SOCKET)msg->wParam == events.hold_for &&
            !events.held) {
            events.held = true;
            events.held_message = *msg;
            msg->message = WM_NULL;
        }
        LeaveCriticalSection(&events.lock);
    }
    return CallNextHookEx(0, code, removal, lparam);
}

/* The socket that the server's latest client event named. */
SOCKET LatestClientSocket()
{
    EnterCriticalSection(&events.lock);
    SOCKET s = INVALID_SOCKET;
    for (const MSG &m : events.seen)
        if (WSAGETSELECTEVENT(m.lParam) != FD_ACCEPT)
            s = (SOCKET)m.wParam;
    LeaveCriticalSection(&events.lock);
    return s;
}

bool HasSeenClose(SOCKET s)
{
    EnterCriticalSection(&events.lock);
    bool found = false;
    for (const MSG &m : events.seen)
        found |= WSAGETSELECTEVENT(m.lParam) == FD_CLOSE && (SOCKET)m.wParam == s;
    LeaveCriticalSection(&events.lock);
    return found;
}

BOOL CALLBACK FindServerWindow(HWND window, LPARAM found)
{
    char name[64];
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId() && GetClassNameA(window, name, sizeof name) &&
        strcmp(name, "MirabeamKeyServer") == 0) {
        *(HWND *)found = window;
        return FALSE;
    }
    return TRUE;
}

bool Answers(KeyClient &client)
{
    if (!client.send("VERSION\n"))
        return false;
    std::string answer = client.readLines(7, 2000);
    return answer.compare(0, 6, "BEGIN\n") == 0 && answer.size() > 10 &&
           answer.compare(answer.size() - 4, 4, "END\n") == 0;
}

/* Client A sends a line and hangs up: the FD_READ that takes the line finds
 * the end and drops A, B is taken into the same slot, and only then A's
 * FD_CLOSE is handled (kept back and posted again). Wine often hands B the
 * handle value that A had. */
TEST(KeyServer, AHungUpClientsLateCloseNeverEndsTheClientInItsPlace)
{
    InitializeCriticalSection(&events.lock);
    unsigned port = FreeTcpPort();
    int error = 0;
    ASSERT_TRUE(StartKeyServer(port, 0, &error)) << error;
    {
        KeyClient first;
        ASSERT_TRUE(first.connectTo(port));
        ASSERT_TRUE(Answers(first));
    }
    HWND window = 0;
    EnumWindows(FindServerWindow, (LPARAM)&window);
    ASSERT_NE((HWND)0, window);
    events.window = window;
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, TakeSocketMessage, 0,
                                   GetWindowThreadProcessId(window, 0));
    ASSERT_NE((HHOOK)0, hook);

    int reused = 0, rounds = 0;
    std::string failures;
    for (; rounds < 40 && reused < 4; ++rounds) {
        KeyClient a, b;
        ASSERT_TRUE(a.connectTo(port));
        ASSERT_TRUE(a.send("VERSION\n"));
        ASSERT_EQ("BEGIN\n", a.readLines(1));
        a.readLines(6);
        SOCKET a_socket = LatestClientSocket();
        EnterCriticalSection(&events.lock);
        events.hold_for = a_socket;
        events.held = false;
        LeaveCriticalSection(&events.lock);
        /* A line and the hang-up at once: the read that takes the line
         * finds the end and drops A. */
        ASSERT_TRUE(a.send("VERSION\n"));
        a.close();
        ASSERT_TRUE(WaitFor([&] {
            EnterCriticalSection(&events.lock);
            bool held = events.held;
            LeaveCriticalSection(&events.lock);
            return held;
        })) << "round " << rounds;

        ASSERT_TRUE(b.connectTo(port));
        ASSERT_TRUE(b.send("VERSION\n"));
        ASSERT_EQ("BEGIN\n", b.readLines(1)) << "round " << rounds;
        b.readLines(6);
        SOCKET b_socket = LatestClientSocket();
        EnterCriticalSection(&events.lock);
        events.hold_for = INVALID_SOCKET;
        MSG late = events.held_message;
        LeaveCriticalSection(&events.lock);
        /* A's close, late: handled after B's answer. */
        PostMessageA(window, late.message, late.wParam, late.lParam);
        reused += b_socket == a_socket;
        if (!Answers(b))
            failures += "round " + std::to_string(rounds) +
                        (b_socket == a_socket ? " (same handle)" : "") + "; ";
        b.close();
        ASSERT_TRUE(WaitFor([&] { return HasSeenClose(b_socket); })) << "round " << rounds;
    }
    UnhookWindowsHookEx(hook);
    StopKeyServer();
    events.window = 0;
    DeleteCriticalSection(&events.lock);
    printf("%d rounds, %d with the hung-up client's handle value\n", rounds, reused);
    EXPECT_EQ("", failures) << "B ended by A's late close";
    EXPECT_GT(reused, 0) << "no round gave B the handle value A had";
}

}  // namespace
