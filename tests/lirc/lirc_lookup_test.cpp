/* The network remote's reader in-process with a scripted Windows Sockets:
 * a name lookup that was cancelled and finishes later writes into a buffer
 * of its own, never into the next lookup's. */
#include <gtest/gtest.h>
#include <windows.h>
#include <winsock.h>
#include <string.h>
#include <vector>

#include "remote/lirc_reader.h"
#include "remote/lirc_winsock.h"
#include "support/harness.h"

namespace {

/* What the scripted sockets saw; written on the reader's thread. */
struct Script {
    volatile LONG lookups;
    char *buffers[8];
    int lengths[8];
    HWND windows[8];
    UINT messages[8];
    volatile LONG connects;
    unsigned char connected_to[4];
};
Script script;

struct hostent *Entry(char *buffer, const unsigned char address[4])
{
    /* A hostent with its list and address inside the buffer, as Winsock fills it. */
    struct hostent *entry = (struct hostent *)buffer;
    char **list = (char **)(buffer + sizeof *entry);
    char *bytes = (char *)(list + 2);
    memcpy(bytes, address, 4);
    list[0] = bytes;
    list[1] = 0;
    entry->h_name = 0;
    entry->h_aliases = 0;
    entry->h_addrtype = AF_INET;
    entry->h_length = 4;
    entry->h_addr_list = list;
    return entry;
}

int PASCAL Startup(WORD, LPWSADATA) { return 0; }
int PASCAL Cleanup(void) { return 0; }
SOCKET PASCAL OpenSocket(int, int, int) { return 77; }
int PASCAL CloseSocket(SOCKET) { return 0; }
int PASCAL Connect(SOCKET, const struct sockaddr *name, int)
{
    memcpy(script.connected_to, &((const struct sockaddr_in *)name)->sin_addr, 4);
    InterlockedIncrement((LONG *)&script.connects);
    return SOCKET_ERROR;
}
int PASCAL Receive(SOCKET, char *, int, int) { return 0; }
int PASCAL AsyncSelect(SOCKET, HWND, u_int, long) { return 0; }
int PASCAL LastError(void) { return WSAECONNREFUSED; }
int PASCAL Cancel(HANDLE) { return 0; }

/* The first lookup never answers; the second answers 127.0.0.1, but only
 * after the first one's late result has been written into its buffer. */
HANDLE PASCAL Lookup(HWND window, u_int message, const char *, char *buffer, int length)
{
    LONG n = InterlockedIncrement((LONG *)&script.lookups);
    if (n > 8)
        return 0;
    script.buffers[n - 1] = buffer;
    script.lengths[n - 1] = length;
    script.windows[n - 1] = window;
    script.messages[n - 1] = message;
    if (n >= 2) {
        static const unsigned char loopback[4] = {127, 0, 0, 1};
        static const unsigned char late[4] = {10, 9, 8, 7};
        Entry(buffer, loopback);
        Entry(script.buffers[0], late);
        PostMessageA(window, message, (WPARAM)n, MAKELPARAM(0, 0));
    }
    return (HANDLE)(INT_PTR)n;
}

const LircSocketApi scripted = {Startup, Cleanup,     OpenSocket, CloseSocket, Connect,
                                Receive, AsyncSelect, Lookup,     Cancel,      LastError};

TEST(LircLookup, ACancelledLookupThatFinishesLaterNeverWritesIntoTheNextOne)
{
    memset(&script, 0, sizeof script);
    ASSERT_TRUE(StartLircReader(&scripted, "media-pc", 8765));
    ASSERT_TRUE(WaitFor([] { return script.lookups >= 1; }));
    /* Closed while the lookup waits: it is cancelled, its buffer still Winsock's. */
    EXPECT_TRUE(StopLircReader());
    ASSERT_TRUE(StartLircReader(&scripted, "media-pc", 8765));
    ASSERT_TRUE(WaitFor([] { return script.connects >= 1; })) << "the second lookup answered";
    EXPECT_TRUE(StopLircReader());
    ASSERT_GE(script.lookups, 2);
    EXPECT_NE(script.buffers[0], script.buffers[1]);
    EXPECT_GE(script.lengths[1], (int)MAXGETHOSTSTRUCT);
    const unsigned char loopback[4] = {127, 0, 0, 1};
    EXPECT_EQ(0, memcmp(loopback, script.connected_to, 4))
        << "connected to " << (int)script.connected_to[0] << "." << (int)script.connected_to[1] << "."
        << (int)script.connected_to[2] << "." << (int)script.connected_to[3];
}

}  // namespace
