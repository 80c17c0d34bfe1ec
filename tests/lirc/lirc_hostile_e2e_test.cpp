/* The network remote against a hostile server of the test's own: random
 * bytes, a 1 MB line, NULs, a BEGIN block that never ends, a line one byte
 * at a time, and a server that accepts and closes in a loop. Keys work
 * afterwards, the program does not grow, no box comes up, and the waits
 * between tries grow as they should. */
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "lirc/lircd_server.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/program_memory.h"
#include "support/running_player.h"

namespace {

const unsigned WINAMP_PLAY = 40045;


TEST(HostileServer, KeysWorkAfterEveryBadStreamMemoryStaysFlatAndRetriesSlowDown)
{
    ScratchDir files;
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.startInstalled(files.path()));
    FakeLircServer server;
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=2\r\nRemoteType=12\r\nPort=1\r\n[LIRC]\r\nServer=" +
                     server.address() + "\r\nKEY_0=KEY_SELECT myremote\r\n[WinAmp]\r\nPlay_13=0\r\n");
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(server.accept());
    const std::string select = "0000000000000001 00 KEY_SELECT myremote\n";
    size_t plays = 0;
    auto key_works = [&](const char *after) {
        EXPECT_TRUE(server.send(select)) << after;
        ++plays;
        EXPECT_TRUE(WaitFor([&] { return winamp.commands(WINAMP_PLAY) >= plays; })) << "a key after " << after;
    };
    key_works("the start");

    std::string random;
    unsigned state = 99;
    for (int i = 0; i < 65536; ++i) {
        state = state * 1103515245u + 12345u;
        random += (char)(state >> 24);
    }
    ASSERT_TRUE(server.send(random + "\n"));
    key_works("64 KB of random bytes");

    /* The streams twice: what the first pass makes Wine's heap take, the
     * second takes no more of. */
    size_t memory[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(server.send("0000000000000001 00 KEY_SELECT " + std::string(1 << 20, 'x') + "\n"));
            key_works("a 1 MB line");
        }
        ASSERT_TRUE(server.send(std::string(4096, '\0') + "\n" + std::string("KEY\0SELECT\n", 11)));
        key_works("NULs");
        std::string block = "BEGIN\nLIST\n";
        for (int i = 0; i < 2000; ++i)
            block += select;  /* inside a block: never keys */
        ASSERT_TRUE(server.send(block));
        /* The block gives up after 1024 lines; the lines after it count. */
        EXPECT_TRUE(WaitFor([&] { return winamp.commands(WINAMP_PLAY) >= plays + 2000 - 1024 - 2; }))
            << winamp.commands(WINAMP_PLAY) - plays << " of the lines after the block's limit";
        plays = winamp.commands(WINAMP_PLAY);
        key_works("a BEGIN block that never ends");
        for (char c : select) {
            ASSERT_TRUE(server.send(std::string(1, c)));
            Sleep(5);
        }
        ++plays;
        EXPECT_TRUE(WaitFor([&] { return winamp.commands(WINAMP_PLAY) >= plays; })) << "a line one byte at a time";
        memory[pass] = ProgramMemory(program.process());
    }
    EXPECT_LE(memory[1], memory[0] + 64 * 1024) << memory[0] << " -> " << memory[1];

    /* Accept and close at once, again and again: after a connection that
     * brought lines, the next try comes in about a second; after one that
     * brought none, every three seconds. */
    server.hangUp();
    std::vector<DWORD> at = {GetTickCount()};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(server.accept(10000)) << i;
        at.push_back(GetTickCount());
        server.hangUp();
    }
    EXPECT_LT(at[1] - at[0], 2500u) << "the first wait, after a connection that brought lines";
    for (size_t i = 2; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], 2500u) << "wait " << i;
    ASSERT_TRUE(server.accept(10000));
    key_works("accept and close in a loop");
    EXPECT_EQ((HWND)0, FindMessageBox(program.pid()));
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace
