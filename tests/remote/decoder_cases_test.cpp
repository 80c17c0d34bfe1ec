/* Packet decoders of the serial receivers: packets -> codes, one table per
 * protocol, with the protocol's edge cases. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "remote/remote_table.h"
#include "remote/serial_decoders.h"

namespace {

struct PacketCase {
    std::vector<unsigned char> packet;
    int code;
};

std::string Hex(const std::vector<unsigned char> &bytes)
{
    std::string out;
    char part[4];
    for (unsigned char b : bytes) {
        snprintf(part, sizeof part, "%02X ", b);
        out += part;
    }
    return out;
}

void ExpectCodes(RemoteDecodeProc decode, const std::vector<PacketCase> &cases)
{
    for (const PacketCase &c : cases)
        EXPECT_EQ(c.code, decode(c.packet.data())) << "packet " << Hex(c.packet);
}

const int NOT = DECODE_NOT_PACKET, NONE = DECODE_NO_KEY;

TEST(MiroDecoder, PacketsGiveTheirKeyByte)
{
    ExpectCodes(MiroDecode, {
        {{0x40, 0x00, 0x00, 0x05}, 5},
        {{0x40, 0x00, 0x00, 0x10}, 16},
        {{0x40, 0x00, 0x00, 0xFF}, 255},
        {{0x40, 0x00, 0x00, 0x00}, NONE},  /* release */
        {{0x40, 0x00, 0x01, 0x05}, NOT},
        {{0x40, 0x01, 0x00, 0x05}, NOT},
        {{0x41, 0x00, 0x00, 0x05}, NOT},
        {{0x00, 0x00, 0x00, 0x40}, NOT},
    });
}

/* The Silitek decoder remembers the buttons: cases run in order. */
TEST(SilitekDecoder, KeyAndMousePacketsInSequence)
{
    SilitekDecoderReset();
    ExpectCodes(SilitekDecode, {
        {{0x3F, 0x4D, 0x72}, 13},    /* Play: check byte = key XOR 3F, bit 6 set */
        {{0x3F, 0x41, 0x7E}, 1},
        {{0x3F, 0x7F, 0x40}, 63},    /* valid packet, code beyond the names */
        {{0x31, 0x4D, 0x72}, NONE},  /* "1" and "*" packets carry no key */
        {{0x2A, 0x4D, 0x72}, NONE},
        {{0x3F, 0x4D, 0x73}, NOT},   /* wrong check byte */
        {{0x3F, 0x0D, 0x32}, NOT},   /* check byte without bit 6 */
        {{0x31, 0x4D, 0x70}, NOT},
        {{0x7F, 0x00, 0x00}, 32},    /* both buttons newly pressed: L */
        {{0x7F, 0x00, 0x00}, NONE},  /* both still held: no R */
        {{0x7F, 0x05, 0x00}, 35},    /* held, moving right */
        {{0x7C, 0x00, 0x00}, NONE},  /* released */
        {{0x7D, 0x00, 0x00}, 33},    /* right alone: R */
        {{0x7E, 0x40, 0x00}, NOT},   /* invalid: buttons not taken */
        {{0x7E, 0x00, 0x40}, NOT},
        {{0x7E, 0x00, 0x00}, 32},    /* left newly pressed since 7D */
        {{0x7C, 0x04, 0x00}, NONE},  /* dead zone -4..+4 */
        {{0x7C, 0x3C, 0x00}, NONE},
        {{0x7C, 0x05, 0x00}, 35},
        {{0x7C, 0x1F, 0x00}, 35},
        {{0x7C, 0x3B, 0x00}, 34},    /* -5 */
        {{0x7C, 0x20, 0x00}, 34},    /* -32 */
        {{0x7C, 0x00, 0x05}, 37},
        {{0x7C, 0x00, 0x3B}, 36},
        {{0x7C, 0x05, 0x05}, 35},    /* X before Y */
        {{0x7C, 0x80, 0x00}, NONE},  /* bit 7 is outside the 6-bit count */
        {{0x3E, 0x00, 0x00}, NOT},
        {{0x00, 0x00, 0x00}, NOT},
    });
}

TEST(InterActDecoder, WholePatternsOnly)
{
    ExpectCodes(InterActDecode, {
        {{0x40, 0x00, 0x00, 0x00, 0x00, 0x00}, NONE},  /* idle */
        {{0x40, 0x00, 0x00, 0x00, 0x20, 0x00}, 1},
        {{0x40, 0x00, 0x00, 0x00, 0x00, 0x01}, 6},
        {{0x40, 0x00, 0x00, 0x00, 0x00, 0x08}, 9},
        {{0x40, 0x00, 0x00, 0x01, 0x00, 0x00}, 12},
        {{0x40, 0x00, 0x00, 0x00, 0x01, 0x00}, 18},
        {{0x60, 0x00, 0x00, 0x00, 0x00, 0x00}, 19},
        {{0x50, 0x00, 0x00, 0x00, 0x00, 0x00}, 20},
        {{0x40, 0x00, 0x00, 0x00, 0x00, 0x03}, NOT},   /* two keys */
        {{0x40, 0x01, 0x00, 0x00, 0x00, 0x00}, NOT},
        {{0x70, 0x00, 0x00, 0x00, 0x00, 0x00}, NOT},
        {{0x00, 0x00, 0x00, 0x00, 0x20, 0x00}, NOT},
    });
}

TEST(LogitechDecoder, OneByteEvents)
{
    ExpectCodes(LogitechDecode, {
        {{0x39}, 33}, {{0x3A}, 34},                  /* buttons */
        {{0x4F}, 36}, {{0x40}, 36}, {{0x42}, 36},    /* sixteen directions in four sectors */
        {{0x43}, 37}, {{0x46}, 37}, {{0x47}, 38}, {{0x4A}, 38},
        {{0x4B}, 39}, {{0x4E}, 39}, {{0xC3}, 37}, {{0xFF}, 36},
        {{0x38}, NONE}, {{0xA0}, NONE}, {{0xAA}, NONE},
        {{0x00}, 0}, {{0x0F}, 15}, {{0x1F}, 31}, {{0x23}, 35},
        {{0x20}, NOT}, {{0x24}, NOT}, {{0x3B}, NOT}, {{0x80}, NOT}, {{0xA1}, NOT},
    });
}

TEST(RealMagicDecoder, RepeatedKeyByte)
{
    ExpectCodes(RealMagicDecode, {
        {{0x83, 0x0D, 0x0D}, 0}, {{0x83, 0x11, 0x11}, 1}, {{0x83, 0x15, 0x15}, 2},
        {{0x83, 0x19, 0x19}, 3}, {{0x83, 0x21, 0x21}, 5}, {{0x83, 0x25, 0x25}, 6},
        {{0x83, 0xBE, 0xBE}, 7}, {{0x83, 0x8D, 0x8D}, 8}, {{0x83, 0xAC, 0xAC}, 39},
        {{0x83, 0x1D, 0x1D}, NONE}, {{0x83, 0x8C, 0x8C}, NONE}, {{0x83, 0xAD, 0xAD}, NONE},
        {{0x83, 0x8D, 0x8E}, NOT}, {{0x82, 0x8D, 0x8D}, NOT}, {{0x8D, 0x8D, 0x83}, NOT},
    });
}

TEST(X10NativeDecoder, KeysAndMouse)
{
    ExpectCodes(X10NativeDecode, {
        {{0x44, 0x0F, 0x3F}, 0},     /* Y = 7F: key byte 0F, Power */
        {{0x46, 0x2B, 0x3F}, 2},     /* key byte AB */
        {{0x47, 0x3F, 0x3F}, 31},    /* key byte FF */
        {{0x45, 0x0F, 0x3F}, 33},    /* key byte 4F, the last */
        {{0x64, 0x0F, 0x3F}, 0},     /* a key packet ignores the button bits */
        {{0x44, 0x01, 0x3F}, NONE},  /* key byte not in the table */
        {{0x40, 0x00, 0x00}, NONE},  /* no movement, no button */
        {{0x60, 0x00, 0x00}, 38},
        {{0x50, 0x00, 0x00}, 39},
        {{0x70, 0x01, 0x01}, 38},    /* buttons before movement */
        {{0x43, 0x3F, 0x00}, 34},    /* X = -1 */
        {{0x40, 0x01, 0x00}, 35},
        {{0x40, 0x01, 0x3F}, 35},    /* X before Y */
        {{0x4C, 0x00, 0x3F}, 36},    /* Y = -1 */
        {{0x40, 0x00, 0x01}, 37},
        {{0x04, 0x0F, 0x3F}, NOT},   /* first byte without bit 6 */
        {{0x44, 0x4F, 0x3F}, NOT},
        {{0x44, 0x0F, 0x7F}, NOT},
    });
}

struct NameCase {
    int type, code;
    const char *name;
};

TEST(RemoteKeyName, TablesAndOutOfRangeCodes)
{
    const NameCase cases[] = {
        {0, 13, "Play/Pause"}, {0, 11, ""}, {0, 31, "TK-"}, {0, 32, ""}, {0, 255, ""},
        {0, -1, ""}, {1, 16, "OK"}, {1, 17, ""}, {1, 63, ""}, {2, 32, "L"}, {2, 37, "Down"},
        {2, 38, ""}, {7, 20, "Right Button"}, {9, 35, "Cancel"}, {9, 0, ""},
        {10, 8, "Power"}, {10, 4, ""}, {11, 39, "Right Button"}, {3, 39, "Pause"},
        {4, 26, "Clock"}, {5, 27, "Aux3"}, {5, 28, ""},
        {-1, 0, ""}, {12, 0, ""},    /* no such type */
    };
    for (const NameCase &c : cases)
        EXPECT_STREQ(c.name, RemoteKeyName(c.type, c.code)) << "type " << c.type << " code " << c.code;
}

struct RowCase {
    const char *name;
    unsigned baud, bits, parity;
    int packet_length, key_count, port_count;
    const char *first_port;
};

/* The type numbers are the RemoteType setting and the key map's columns. */
TEST(RemoteTable, RowsInTypeOrder)
{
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
        EXPECT_TRUE(row.handle == 0 && row.stop_event == 0 && row.thread == 0);
    }
    EXPECT_STREQ("CD", RemoteTable[3].ports[4]);
    EXPECT_STREQ("COM4", RemoteTable[0].ports[3]);
}

}  // namespace
