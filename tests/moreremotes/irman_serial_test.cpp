/* The universal IR receiver opened on a null-modem cable against the IRMan
 * stand-in: the handshake, learning through the reader thread, and the
 * forgetting at open and close. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "core/contract.h"
#include "core/settings.h"
#include "irman_standin/irman_standin.h"
#include "keys/key_map.h"
#include "players/catalogue.h"
#include "remote/irman_codes.h"
#include "remote/remote_reader.h"
#include "remote/remote_table.h"
#include "support/product_window.h"

namespace {

const int COM1 = 1;

// Each test starts with two learned codes in the INI file, AAA in slot 0 and BBB in slot 1, of
// which only slot 1 is assigned to a function. That difference shows which codes an open or a
// close forgets.
class IrmanOnCable : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_.dir().write("MIRABEAM.INI", "[IRMAN]\r\nKEY_0=AAA\r\nKEY_1=BBB\r\n");
        // With three null arguments this call flushes the cached INI data, so the loads below read
        // the text just written.
        WritePrivateProfileStringA(0, 0, 0, iniPath);
        LoadKeyMaps();
        LoadLearnedCodes();
        // WinAmp's function 3 now holds code 1 in the IRMan column, so slot 1 counts as used and
        // slot 0 does not.
        PlayerCatalogue[PLAYER_WINAMP].key_map[3][IRMAN_KEY_SOURCE] = 1;
        RemoteType = IRMAN_REMOTE_TYPE;
        Port = COM1;
    }
    void TearDown() override
    {
        // The close comes before the INI file is emptied because it edits the learned codes there
        // itself.
        CloseRemote(IRMAN_REMOTE_TYPE);
        main_.dir().write("MIRABEAM.INI", "");
        WritePrivateProfileStringA(0, 0, 0, iniPath);
        LoadKeyMaps();
        LoadLearnedCodes();
    }
    /* The next MSG_REMOTE_KEY posted to the main window, or -1. Only that
     * message is taken from the queue, so that none is lost to a pump. */
    long NextKey(int timeout_ms = 2000)
    {
        // The unsigned difference of two tick counts stays right when the counter wraps.
        DWORD start = GetTickCount();
        do {
            MSG msg;
            if (PeekMessageA(&msg, main_.window(), MSG_REMOTE_KEY, MSG_REMOTE_KEY, PM_REMOVE))
                return (long)msg.wParam;
            Sleep(5);
        } while ((int)(GetTickCount() - start) < timeout_ms);
        return -1;
    }
    std::string IniValue(int slot)
    {
        char value[32];
        // The flush comes first so that the read sees the file as it now stands. "(none)" marks a
        // missing key and keeps it apart from an empty value.
        WritePrivateProfileStringA(0, 0, 0, iniPath);
        GetPrivateProfileStringA(IRMAN_SECTION, ("KEY_" + std::to_string(slot)).c_str(), "(none)",
                                 value, sizeof value, iniPath);
        return value;
    }

    ProductWindow main_;
    IrmanStandIn receiver_{COM1};
};

TEST_F(IrmanOnCable, AnsweredHandshakeOpensLearnsThroughTheReaderAndForgetsAtClose)
{
    ASSERT_TRUE(receiver_.start(IrmanAnswer::Ok)) << receiver_.error();
    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, OpenRemote(IRMAN_REMOTE_TYPE, COM1));
    EXPECT_EQ("IR", receiver_.received());
    EXPECT_EQ("(none)", IniValue(0)) << "unassigned code forgotten at open";
    EXPECT_EQ("BBB", IniValue(1));

    // The six bytes read as hex 123400000000, and without the trailing zeros the code is 1234.
    // Slot 0 is free since the open forgot AAA, so the new code lands there.
    receiver_.sendCode({0x12, 0x34, 0, 0, 0, 0});
    EXPECT_EQ(0, NextKey()) << "a new code is posted as its new slot";
    EXPECT_EQ("1234", IniValue(0)) << "and is in the INI file by then";
    // BBB000000000 shortens to BBB, which slot 1 already holds, so nothing is learned and 1 is
    // posted.
    receiver_.sendCode({0xBB, 0xB0, 0, 0, 0, 0});
    EXPECT_EQ(1, NextKey());
    // This code is unknown and slots 0 and 1 are taken, so it gets slot 2.
    receiver_.sendCode({0x0A, 0xBC, 0, 0, 0, 0});
    EXPECT_EQ(2, NextKey());

    CloseRemote(IRMAN_REMOTE_TYPE);
    EXPECT_EQ("(none)", IniValue(0));
    EXPECT_EQ("BBB", IniValue(1)) << "held by WinAmp's key map";
    EXPECT_EQ("(none)", IniValue(2));
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(IrmanOnCable, ReceiverWithoutTimelyOkIsPoweredDownAndReported)
{
    const struct {
        IrmanAnswer answer;
        const char *what;
    } cases[] = {
        {IrmanAnswer::Silent, "no answer"},
        {IrmanAnswer::Late, "OK after 300 ms"},
        {IrmanAnswer::OnlyO, "one byte only"},
        {IrmanAnswer::Wrong, "KO"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(receiver_.start(c.answer)) << receiver_.error();
        // The failed open of the previous case left Port at 0.
        Port = COM1;
        std::vector<std::string> texts;
        {
            BoxAnswerer boxes(IDOK);
            EXPECT_EQ(0, OpenRemote(IRMAN_REMOTE_TYPE, COM1)) << c.what;
            // The texts are copied out because the answerer ends with this block.
            texts = boxes.texts();
        }
        EXPECT_EQ(std::vector<std::string>{"Unable to open remote Universal IR Receiver"}, texts)
            << c.what;
        EXPECT_EQ(0, Port) << c.what;
        EXPECT_EQ(nullptr, RemoteRowState(IRMAN_REMOTE_TYPE)->thread) << c.what;
        EXPECT_EQ("IR", receiver_.received()) << c.what;
        // AAA is unassigned, yet it stays: codes are forgotten only once the handshake has
        // succeeded.
        EXPECT_EQ("AAA", IniValue(0)) << c.what << ": nothing forgotten by a failed open";
        /* The port was closed again. */
        HANDLE port = CreateFileA("COM1", GENERIC_READ | GENERIC_WRITE, 0, 0, OPEN_EXISTING, 0, 0);
        // A serial port can be opened by one owner at a time, so this open works only if the
        // failed OpenRemote released its handle.
        EXPECT_NE(INVALID_HANDLE_VALUE, port) << c.what;
        if (port != INVALID_HANDLE_VALUE)
            CloseHandle(port);
        receiver_.stop();
    }
}

TEST_F(IrmanOnCable, WithoutCancelIoAnUnfinishedAnswerStillEndsTheOpenInBoundedTime)
{
    /* Windows 95 has no CancelIo: the purge must end the read instead. */
    struct NoCancelIo {
        // The member initialiser reads the pointer before the constructor body clears it, and the
        // destructor puts it back even when an ASSERT leaves the test early.
        CancelIoProc saved = readerCancelIo;
        NoCancelIo() { readerCancelIo = 0; }
        ~NoCancelIo() { readerCancelIo = saved; }
    } no_cancel_io;
    // One byte of the two arrives, so the read is still pending when the open gives up.
    ASSERT_TRUE(receiver_.start(IrmanAnswer::OnlyO)) << receiver_.error();
    DWORD start = GetTickCount();
    {
        BoxAnswerer boxes(IDOK);
        EXPECT_EQ(0, OpenRemote(IRMAN_REMOTE_TYPE, COM1));
    }
    EXPECT_LT(GetTickCount() - start, 5000u);
    receiver_.stop();

    ASSERT_TRUE(receiver_.start(IrmanAnswer::Ok)) << receiver_.error();
    BoxAnswerer boxes(IDOK);
    EXPECT_EQ(1, OpenRemote(IRMAN_REMOTE_TYPE, COM1)) << "the next open works";
    receiver_.sendCode({0x12, 0x34, 0, 0, 0, 0});
    // AAA outlived the failed open and was forgotten by this one, so slot 0 is free again.
    EXPECT_EQ(0, NextKey());
    CloseRemote(IRMAN_REMOTE_TYPE);
    EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
