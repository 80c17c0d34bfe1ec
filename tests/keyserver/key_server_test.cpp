/* The key server in-process: without Windows Sockets it says why, a busy
 * port is refused with its error, and a stop frees the port before it
 * returns; lines handed over reach a client in order. */
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <string>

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

}  // namespace
