/* The network remote in-process: opening without Windows Sockets or with a
 * stored address that cannot be used (a clear message, Port back to 0),
 * the fourteenth key-map column beside the old ones, and the learned
 * buttons' slots and names. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "core/settings.h"
#include "keys/key_map.h"
#include "players/catalogue.h"
#include "remote/lirc_codes.h"
#include "remote/lirc_winsock.h"
#include "remote/remote.h"
#include "remote/remote_slots.h"
#include "support/product_window.h"

namespace {

// Each test writes a whole MIRABEAM.INI, loads it into the program's globals and calls the
// remote's functions directly. No lircd is needed, since the cases stop at a failed open or work
// on the key tables alone.
class NetworkRemoteOpen : public ::testing::Test {
protected:
    void Load(const std::string &ini)
    {
        main_.dir().write("MIRABEAM.INI", ini);
        // A call with three nulls flushes Windows' cached copy of the file, so the reads that
        // follow see the text just written.
        WritePrivateProfileStringA(0, 0, 0, iniPath);
        LoadKeyMaps();
    }
    // The library name and the loaded settings are globals that outlive a test, so both go back to
    // their defaults for the next one.
    void TearDown() override
    {
        lircSocketLibrary = "wsock32.dll";
        Load("");
    }
    // Reads the file and not the tables in memory. A missing key gives "(none)", which tells it
    // apart from a key stored empty.
    std::string Value(const char *section, const char *key)
    {
        char value[300];
        GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, iniPath);
        return value;
    }
    ProductWindow main_;
};

// Each case breaks one thing: the first has a usable address but no such library, the second the
// real library but a space in the host name. Two texts are expected per open, the particular
// reason and then the general failure.
TEST_F(NetworkRemoteOpen, WithoutWindowsSocketsOrWithABadAddressTheOpenFailsWithAClearMessage)
{
    struct Case {
        const char *ini, *library;
        std::vector<std::string> texts;
    } cases[] = {
        {"[LIRC]\r\nServer=localhost:8765\r\n", "nosuchsock.dll",
         {"Windows Sockets (nosuchsock.dll) cannot be used: networking is not installed on this "
          "computer.",
          "Unable to open remote LIRC network (lircd, WinLIRC)"}},
        {"[LIRC]\r\nServer=media pc\r\n", "wsock32.dll",
         {"The server address \"media pc\" is not valid.\n\nEnter the name or the IP address of the "
          "computer that runs lircd or WinLIRC, optionally followed by a colon and the port number, "
          "for example localhost:8765 or 192.168.1.20:8765.",
          "Unable to open remote LIRC network (lircd, WinLIRC)"}},
    };
    for (const Case &c : cases) {
        Load(c.ini);
        lircSocketLibrary = c.library;
        RemoteType = LIRC_REMOTE_TYPE;
        // Port starts at 1 so that the check for 0 below proves that the failed open reset it.
        Port = 1;
        BoxAnswerer answerer(IDOK);
        EXPECT_EQ(0, OpenRemote(LIRC_REMOTE_TYPE, 1)) << c.ini;
        EXPECT_EQ(c.texts, answerer.texts()) << c.ini;
        EXPECT_EQ(0, Port);
        CloseRemote(LIRC_REMOTE_TYPE);  /* harmless after a failed open */
    }
}

TEST_F(NetworkRemoteOpen, FourteenthColumnIsReadBesideTheOldOnesAndTheDefaultServer)
{
    Load("[WinAmp]\r\nPlay_12=3\r\nPlay_13=4\r\nStop_13=-2\r\n[LIRC]\r\nKEY_4=KEY_OK tv\r\n");
    const PlayerEntry &winamp = PlayerCatalogue[PLAYER_WINAMP];
    EXPECT_EQ(3, winamp.key_map[0][12]);
    EXPECT_EQ(4, winamp.key_map[0][LIRC_KEY_SOURCE]);
    // Stop_13=-2 is out of range and is read as -1.
    EXPECT_EQ(-1, winamp.key_map[1][LIRC_KEY_SOURCE]);
    EXPECT_STREQ(LIRC_DEFAULT_SERVER, LircServerText);
    EXPECT_STREQ("KEY_OK", RemoteKeyName(LIRC_REMOTE_TYPE, 4));
    EXPECT_STREQ("", RemoteKeyName(LIRC_REMOTE_TYPE, 5));
    EXPECT_STREQ("", RemoteKeyName(LIRC_REMOTE_TYPE, 256));
}

// KEY_1 is taken from the start, so "KEY_UP tv" gets slot 0 and "KEY_UP dvd" skips to 2. The same
// button name on another remote is a button of its own.
TEST_F(NetworkRemoteOpen, ButtonsTakeTheLowestFreeSlotAndUnassignedOnesAreForgotten)
{
    Load("[WinAmp]\r\nPlay_13=1\r\n[LIRC]\r\nKEY_1=KEY_OK tv\r\n");
    int learned = -1;
    EXPECT_EQ(1, LircKeyCode("KEY_OK tv", &learned));
    EXPECT_EQ(0, learned) << "known, not new";
    EXPECT_EQ(0, LircKeyCode("KEY_UP tv", &learned));
    EXPECT_EQ(1, learned);
    EXPECT_EQ(2, LircKeyCode("KEY_UP dvd", &learned));
    EXPECT_EQ(1, learned);
    EXPECT_EQ(2, LircKeyCode("KEY_UP dvd", &learned));
    EXPECT_EQ(0, learned) << "once";
    EXPECT_EQ("KEY_UP tv", Value("LIRC", "KEY_0"));
    EXPECT_STREQ("KEY_UP (dvd)", RemoteKeyName(LIRC_REMOTE_TYPE, 2));
    // Play_13=1 uses slot 1, so that one stays while 0 and 2 leave the file too.
    ForgetUnassignedLircKeys();
    EXPECT_EQ("(none)", Value("LIRC", "KEY_0"));
    EXPECT_EQ("(none)", Value("LIRC", "KEY_2"));
    EXPECT_EQ("KEY_OK tv", Value("LIRC", "KEY_1"));
}

TEST_F(NetworkRemoteOpen, AFullTableForgetsUnassignedButtonsFirstThenHasNoRoom)
{
    Load("[WinAmp]\r\nPlay_13=7\r\n");
    for (int i = 0; i < LIRC_SLOT_COUNT; ++i)
        ASSERT_EQ(i, LircKeyCode(("B" + std::to_string(i) + " r").c_str(), 0));
    EXPECT_EQ(0, LircKeyCode("NEW r", 0)) << "the unassigned slots are freed, the lowest taken";
    EXPECT_EQ(7, LircKeyCode("B7 r", 0)) << "the assigned one stays";
    // NEW holds slot 0 and B7 slot 7; the C buttons fill the rest, which makes the table full
    // again.
    for (int i = 1; i < LIRC_SLOT_COUNT; ++i)
        if (i != 7)
            ASSERT_EQ(i, LircKeyCode(("C" + std::to_string(i) + " r").c_str(), 0));
    /* Full, and every slot in use: no room, and nothing is lost. */
    int (*in_use)(int, int) = RemoteHooks.code_in_use;
    // The hook now reports every code as in use, so no slot can be freed and the next new button
    // gets -2. The real hook is put back before the file is checked.
    RemoteHooks.code_in_use = [](int, int) { return 1; };
    EXPECT_EQ(-2, LircKeyCode("LATE r", 0));
    RemoteHooks.code_in_use = in_use;
    EXPECT_EQ("C255 r", Value("LIRC", "KEY_255"));
    EXPECT_EQ("NEW r", Value("LIRC", "KEY_0"));
}

}  // namespace
