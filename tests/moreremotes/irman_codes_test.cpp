/* The universal IR receiver's table of learned codes:
 * learning, repeats, forgetting, a full table, the INI section. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string>

#include "core/settings.h"
#include "keys/key_map.h"
#include "players/catalogue.h"
#include "remote/irman.h"
#include "remote/irman_codes.h"
#include "remote/remote.h"
#include "support/product_window.h"

namespace {

/* A packet whose code text is the given hexadecimal digits. */
struct Packet {
    unsigned char bytes[6];
    explicit Packet(unsigned long long digits48)
    {
        for (int i = 0; i < 6; ++i)
            bytes[i] = (unsigned char)(digits48 >> (8 * (5 - i)));
    }
};

class LearnedCodes : public ::testing::Test {
protected:
    void SetUp() override { Reload(""); }
    void TearDown() override { Reload(""); }

    /* A new INI file, then the start-up loads: key maps and learned codes. */
    void Reload(const std::string &ini)
    {
        main_.dir().write("MIRABEAM.INI", ini);
        WritePrivateProfileStringA(0, 0, 0, iniPath);
        LoadKeyMaps();
        LoadLearnedCodes();
    }
    /* The value of an IRMAN key as the file on disk holds it, or "(none)". */
    std::string OnDisk(int slot)
    {
        std::string text = main_.iniText();
        size_t at = text.find("[IRMAN]");
        if (at == std::string::npos)
            return "(none)";
        size_t end = text.find("\n[", at + 1);
        std::string body = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::string key = "\nKEY_" + std::to_string(slot) + "=";
        size_t line = body.find(key);
        if (line == std::string::npos)
            return "(none)";
        size_t value = line + key.size();
        return body.substr(value, body.find_first_of("\r\n", value) - value);
    }
    void Assign(int player, int function, int code)
    {
        PlayerCatalogue[player].key_map[function][IRMAN_KEY_SOURCE] = code;
    }

    ProductWindow main_;
};

TEST_F(LearnedCodes, NewCodeTakesSlotZeroAndIsOnDiskAtOnceRepeatWritesNothing)
{
    EXPECT_EQ(0, IrmanDecode(Packet(0x123400000000ull).bytes));
    EXPECT_EQ("1234", OnDisk(0));
    EXPECT_STREQ("1234", RemoteKeyName(IRMAN_REMOTE_TYPE, 0));

    /* The file is changed behind the program's back: a repeat of the same
     * code must not write it again. */
    main_.dir().write("MIRABEAM.INI", "[Other]\r\nx=1\r\n");
    EXPECT_EQ(0, IrmanDecode(Packet(0x123400000000ull).bytes));
    EXPECT_EQ("[Other]\r\nx=1\r\n", main_.iniText());

    EXPECT_EQ(1, IrmanDecode(Packet(0x0ABC00000000ull).bytes));
    EXPECT_EQ("0ABC", OnDisk(1));
    EXPECT_EQ(0, IrmanDecode(Packet(0x123400000000ull).bytes));
}

TEST_F(LearnedCodes, PacketOfZeroBytesHasNoKeyAndLearnsNothing)
{
    unsigned char zeros[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(-2, IrmanDecode(zeros));
    EXPECT_STREQ("", IrmanKeyName(0));
    EXPECT_EQ(0, IrmanDecode(Packet(0x100000000000ull).bytes)) << "slot 0 is still free";
}

TEST_F(LearnedCodes, LoadReadsTheSectionAndCutsLongValues)
{
    Reload("[IRMAN]\r\nKEY_0=ABC\r\nKEY_7=0123456789ABCDEF\r\nKEY_255=FF\r\nKEY_256=EE\r\n");
    struct {
        int code;
        const char *name;
    } names[] = {{0, "ABC"}, {7, "0123456789AB"}, {255, "FF"}, {1, ""}, {256, ""}, {-1, ""}};
    for (const auto &n : names)
        EXPECT_STREQ(n.name, RemoteKeyName(IRMAN_REMOTE_TYPE, n.code)) << n.code;
    /* A loaded code is found again; the gap before slot 7 is the lowest free slot. */
    EXPECT_EQ(0, IrmanDecode(Packet(0xABC000000000ull).bytes));
    EXPECT_EQ(1, IrmanDecode(Packet(0x777000000000ull).bytes));
    EXPECT_EQ(255, IrmanDecode(Packet(0xFF0000000000ull).bytes));
}

TEST_F(LearnedCodes, CloseForgetsCodesThatNoPlayerHoldsInTheReceiversColumn)
{
    const unsigned long long codes[] = {0xA00000000000ull, 0xB00000000000ull, 0xC00000000000ull,
                                        0xD00000000000ull, 0xE00000000000ull};
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(i, IrmanDecode(Packet(codes[i]).bytes));

    Assign(PLAYER_WINAMP, 0, 1);           /* kept: WinAmp, not the selected player */
    Assign(PLAYER_NONE, 4, 3);             /* kept: a general function of "None" */
    PlayerCatalogue[PLAYER_PC_DVD].key_map[0][IRMAN_KEY_SOURCE - 1] = 2; /* other column */
    Assign(PLAYER_DVD_STATION, 1, 300);    /* outside the table: marks nothing */
    ASSERT_EQ(PLAYER_NONE, SelectedPlayer);

    IrmanClose(0);

    const char *expected[] = {"(none)", "B", "(none)", "D", "(none)"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i], OnDisk(i)) << "KEY_" << i;
        EXPECT_STREQ(expected[i][0] == '(' ? "" : expected[i], IrmanKeyName(i)) << i;
    }
    /* Forgotten slots are free again; a forgotten code comes back as new. */
    EXPECT_EQ(0, IrmanDecode(Packet(0xF00000000000ull).bytes));
    EXPECT_EQ(2, IrmanDecode(Packet(codes[0]).bytes));
    EXPECT_EQ(1, IrmanDecode(Packet(codes[1]).bytes));
}

TEST_F(LearnedCodes, FullTableFreesUnassignedSlotsFirstAndTakesTheLowest)
{
    std::string ini = "[IRMAN]\r\n";
    for (int slot = 0; slot < LEARNED_CODE_COUNT; ++slot) {
        char line[32];
        snprintf(line, sizeof line, "KEY_%d=%X\r\n", slot, 0x100 + slot);
        ini += line;
    }
    Reload(ini);
    /* Slots 0..9 and 12 are assigned somewhere; 10, 11 and 13.. are not. */
    for (int f = 0; f < 10; ++f)
        Assign(PLAYER_ENCORE_V3, f, f);
    Assign(PLAYER_ENTERTAINMENT_CENTER, 20, 12);
    ASSERT_STREQ("1FF", IrmanKeyName(255));

    /* Without forgetting a full table has no room, and nothing is written. */
    EXPECT_EQ(-2, LearnCode("ABCDEF", 0));
    EXPECT_EQ("10A", OnDisk(10));

    EXPECT_EQ(10, IrmanDecode(Packet(0xABCDEF000000ull).bytes));
    EXPECT_EQ("ABCDEF", OnDisk(10));
    for (int slot : {0, 9, 12})
        EXPECT_NE("(none)", OnDisk(slot)) << slot;
    for (int slot : {11, 13, 200, 255}) {
        EXPECT_EQ("(none)", OnDisk(slot)) << slot;
        EXPECT_STREQ("", IrmanKeyName(slot)) << slot;
    }
    EXPECT_EQ(11, IrmanDecode(Packet(0x123000000000ull).bytes));
}

}  // namespace
