/* The table of remote types: the rows' fixed description in type order and
 * the key names by type. */
#include <gtest/gtest.h>

#include "remote/remote_table.h"

namespace {

struct RowCase {
    const char *name;
    unsigned baud, bits, parity;
    int packet_length, key_count, port_count;
    const char *first_port;
};

/* The type numbers are the RemoteType setting and the key map's columns. */
TEST(RemoteTable, RowsInTypeOrder)
{
    // The position in this list is the type number, so inserting or reordering rows in the table
    // fails here even if each row is right in itself.
    const RowCase rows[REMOTE_TYPE_COUNT] = {
        {"Tekram AV-100", 9600, 8, 0, 1, 32, 4, "COM1"},
        {"Miro MediaRemote", 1200, 7, 0, 4, 17, 4, "COM1"},
        {"Silitek SM-1000", 1200, 7, 1, 3, 38, 4, "COM1"},
        {"X10 MouseRemote", 0, 0, 0, 0, 40, 5, "PC"},
        {"Animax Multimedia Magic", 0, 0, 0, 0, 27, 1, "AUX2"},
        {"Packard Bell Fast Media", 0, 0, 0, 0, 28, 1, "Enabled"},
        {"Universal IR Receiver", 9600, 8, 0, 6, 0, 4, "COM1"},
        {"InterAct Web Remote", 2400, 7, 0, 6, 21, 4, "COM1"},
        {"Joysticks", 0, 0, 0, 0, 0, 2, "Joystick 1"},
        {"Logitech AST Remote", 1200, 8, 2, 1, 40, 4, "COM1"},
        {"RealMagic Remote Control", 1200, 8, 0, 3, 40, 4, "COM1"},
        {"X10 MouseRemote (Native)", 1200, 7, 0, 3, 40, 4, "COM1"},
        {"LIRC network (lircd, WinLIRC)", 0, 0, 0, 0, 0, 1, "localhost:8765"},
    };
    for (int t = 0; t < REMOTE_TYPE_COUNT; ++t) {
        const RemoteEntry &row = RemoteTable[t];
        SCOPED_TRACE(rows[t].name);
        EXPECT_STREQ(rows[t].name, row.name);
        EXPECT_EQ(rows[t].baud, row.baud_rate);
        EXPECT_EQ(rows[t].bits, row.byte_size);
        EXPECT_EQ(rows[t].parity, row.parity);
        EXPECT_EQ(rows[t].packet_length, row.packet_length);
        EXPECT_EQ(rows[t].key_count, row.key_count);
        EXPECT_EQ(rows[t].port_count, RemotePortCount(row.ports));
        EXPECT_STREQ(rows[t].first_port, row.ports[0]);
        // Holds only while no remote is open, so a test that opens one of these types has to close
        // it before this one runs in the same process.
        const RemoteState &state = RemoteStates[t];
        EXPECT_TRUE(state.handle == 0 && state.stop_event == 0 && state.thread == 0);
    }
    // Checks the far end of two port lists as well: type 3 has five ports, so index 4 is its last.
    EXPECT_STREQ("CD", RemoteTable[3].ports[4]);
    EXPECT_STREQ("COM4", RemoteTable[0].ports[3]);
}

struct NameCase {
    int type, code;
    const char *name;
};

TEST(RemoteKeyName, TablesAndOutOfRangeCodes)
{
    // The codes sit on both sides of each limit: type 0 has 32 keys, so 31 still has a name and 32
    // gives an empty one. A code within the range can be nameless too, such as 11 of type 0 or 4
    // of type 10. Type 12 has a row in the table but a key count of 0, so even code 0 has no name.
    const NameCase cases[] = {
        {0, 13, "Play/Pause"}, {0, 11, ""}, {0, 31, "TK-"}, {0, 32, ""}, {0, 255, ""},
        {0, -1, ""}, {1, 16, "OK"}, {1, 17, ""}, {1, 63, ""}, {2, 32, "L"}, {2, 37, "Down"},
        {2, 38, ""}, {7, 20, "Right Button"}, {9, 35, "Cancel"}, {9, 0, ""},
        {10, 8, "Power"}, {10, 4, ""}, {11, 39, "Right Button"}, {3, 39, "Pause"},
        {4, 26, "Clock"}, {5, 27, "Aux3"}, {5, 28, ""},
        {-1, 0, ""}, {12, 0, ""},    /* no such type */
    };
    // The comparison is by text and a null pointer does not equal "", so a code without a name
    // must yield an empty string that callers can use directly.
    for (const NameCase &c : cases)
        EXPECT_STREQ(c.name, RemoteKeyName(c.type, c.code)) << "type " << c.type << " code " << c.code;
}

}  // namespace
