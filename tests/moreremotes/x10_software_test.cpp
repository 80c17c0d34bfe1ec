/* X10 set-up and restore on the X10 software's registry values, the check
 * for its tray window and the question to start it. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "core/contract.h"
#include "core/settings.h"
#include "remote/remote_table.h"
#include "remote/x10_software.h"
#include "support/harness.h"
#include "support/product_window.h"
#include "support/class_window.h"

namespace {

const char kModeKeys[][32] = {"Software\\X10\\RFMouse\\PC", "Software\\X10\\RFMouse\\WEB",
                              "Software\\X10\\RFMouse\\DVD"};
enum { PC = 0, WEB = 1, DVD = 3 };
const unsigned kMessage = 0xC1A2;
const std::string kLong(100, 'L');
const std::string kFull(79, 'F');
const std::string kUnended(80, 'U');  /* stored without its terminating zero */

std::string Value(const char *key, int button, bool *found = 0)
{
    return GetRegString(HKEY_CURRENT_USER, key, std::to_string(button).c_str(), found);
}

std::string Original(const char *mode, int button)
{
    return std::string("KEYSTROKE \"") + mode + " " + std::to_string(button) + "\"";
}

std::string Ours(int button)
{
    char text[64];
    snprintf(text, sizeof text, "MESSAGE\"[c1a2:%08x:00000000]\"", button);
    return text;
}

LRESULT CALLBACK TrayProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

class X10Software : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteRegTree(HKEY_CURRENT_USER, X10_KEY);
        Install("PC", PC);
        Install("WEB", WEB);
        SetWindowLongA(main_.window(), SLOT_X10_REMOTE, (LONG)kMessage);
        ShowTray(true);
    }
    void TearDown() override
    {
        X10Restore(0);
        ShowTray(false);
        DeleteRegTree(HKEY_CURRENT_USER, X10_KEY);
    }
    void Install(const char *mode, int index)
    {
        const char *key = kModeKeys[index == DVD ? 2 : index];
        for (int i = 0; i < X10_BUTTON_COUNT; ++i)
            SetRegString(HKEY_CURRENT_USER, key, std::to_string(i).c_str(), Original(mode, i).c_str());
        if (index != PC)
            return;
        SetRegString(HKEY_CURRENT_USER, key, "7", "");
        SetRegString(HKEY_CURRENT_USER, key, "8", kLong.c_str());
        SetRegString(HKEY_CURRENT_USER, key, "10", kFull.c_str());
        HKEY handle;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, &handle) == ERROR_SUCCESS) {
            RegSetValueExA(handle, "11", 0, REG_SZ, (const BYTE *)kUnended.data(), 80);
            RegCloseKey(handle);
        }
    }
    /* A window of class "X10TRAY" in this process: the X10 software runs. */
    void ShowTray(bool shown) { ShowClassWindow(X10_TRAY_CLASS, TrayProc, &tray_, shown); }
    int Open(int mode) { return OpenRemote(X10_REMOTE_TYPE, mode + 1); }
    void Close() { CloseRemote(X10_REMOTE_TYPE); }

    ProductWindow main_;
    HWND tray_ = 0;
};

TEST(X10ButtonValue, MessageNumberAndButtonInLowerCaseHex)
{
    char text[64];
    ASSERT_TRUE(X10ButtonValue(0xC1A2, 5, text, sizeof text));
    EXPECT_STREQ("MESSAGE\"[c1a2:00000005:00000000]\"", text);
    ASSERT_TRUE(X10ButtonValue(0xFFFF, 39, text, sizeof text));
    EXPECT_STREQ("MESSAGE\"[ffff:00000027:00000000]\"", text);
    char small[20];
    EXPECT_FALSE(X10ButtonValue(0xC1A2, 5, small, sizeof small));
    EXPECT_EQ('\0', small[sizeof small - 1]);
}

TEST_F(X10Software, SetUpReplacesTheModesButtonsAndCloseRestoresThem)
{
    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, Open(PC));
    EXPECT_EQ("MESSAGE\"[c1a2:00000005:00000000]\"", Value(kModeKeys[PC], 5));
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        EXPECT_EQ(Ours(i), Value(kModeKeys[PC], i)) << i;
        EXPECT_EQ(Original("WEB", i), Value(kModeKeys[WEB], i)) << "other modes untouched " << i;
    }

    Close();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        std::string expected = i == 7    ? ""
                               : i == 8  ? kLong.substr(0, 79)
                               : i == 10 ? kFull
                               : i == 11 ? kUnended.substr(0, 79)
                                         : Original("PC", i);
        EXPECT_EQ(expected, Value(kModeKeys[PC], i)) << i;
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(X10Software, RestoreWritesOnlyWhatASetUpOfThisRunSavedIntoItsMode)
{
    SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "3", "edited by the user");
    Close();
    EXPECT_EQ("edited by the user", Value(kModeKeys[PC], 3)) << "no set-up: nothing written";

    ASSERT_EQ(1, X10Setup(RemotePortValue(WEB)));
    EXPECT_EQ(Ours(3), Value(kModeKeys[WEB], 3));
    X10Restore(RemotePortValue(PC));
    EXPECT_EQ(Original("WEB", 3), Value(kModeKeys[WEB], 3)) << "back into the mode it came from";
    EXPECT_EQ("edited by the user", Value(kModeKeys[PC], 3));

    SetRegString(HKEY_CURRENT_USER, kModeKeys[WEB], "3", "edited again");
    X10Restore(RemotePortValue(WEB));
    EXPECT_EQ("edited again", Value(kModeKeys[WEB], 3)) << "a second restore writes nothing";
}

TEST_F(X10Software, MissingKeyOrModeFailsAndLeavesNothingToRestore)
{
    std::vector<std::string> texts;
    {
        BoxAnswerer boxes(IDOK);
        EXPECT_EQ(0, Open(DVD)) << "no mode key DVD";
        DeleteRegTree(HKEY_CURRENT_USER, X10_KEY);
        EXPECT_EQ(0, Open(PC)) << "no RFMouse key";
        texts = boxes.texts();
    }
    EXPECT_EQ(std::vector<std::string>(2, "Unable to open remote X10 MouseRemote"), texts);
    Install("DVD", DVD);
    Close();
    EXPECT_EQ(Original("DVD", 0), Value(kModeKeys[2], 0));
    bool found = true;
    Value(kModeKeys[PC], 0, &found);
    EXPECT_FALSE(found) << "restore created nothing";
}

TEST_F(X10Software, SoftwareNotRunningIsOfferedToStart)
{
    const std::string question =
        "The X10 software must be loaded for the remote support.\n\nStart the X10 software now?";
    ShowTray(false);
    {
        BoxAnswerer no(IDNO);
        EXPECT_EQ(1, Open(PC)) << "answered No: keys come once the software runs";
        EXPECT_EQ(std::vector<std::string>{question}, no.texts());
        EXPECT_EQ(Ours(0), Value(kModeKeys[PC], 0));
        Close();
    }
    {
        BoxAnswerer yes(IDYES);
        EXPECT_EQ(0, Open(PC)) << "Yes, but no Settings key";
        EXPECT_EQ((std::vector<std::string>{question, "Unable to open remote X10 MouseRemote"}),
                  yes.texts());
        EXPECT_EQ(Ours(0), Value(kModeKeys[PC], 0)) << "the buttons are replaced all the same";
        Close();
        EXPECT_EQ(Original("PC", 0), Value(kModeKeys[PC], 0));
    }

    ScratchDir folder;
    ASSERT_TRUE(CopyFileA((SupportDir() + "\\x10_standin.exe").c_str(),
                          folder.file("BUTTONS.EXE").c_str(), FALSE));
    SetRegString(HKEY_CURRENT_USER, X10_KEY "\\Settings", "WorkingDirectory", folder.path().c_str());
    {
        BoxAnswerer yes(IDYES);
        EXPECT_EQ(1, Open(PC));
        EXPECT_EQ(std::vector<std::string>{question}, yes.texts());
    }
    HWND started = 0;
    EXPECT_TRUE(WaitFor([&] { return (started = FindWindowA(X10_TRAY_CLASS, 0)) != 0; }, 10000))
        << "BUTTONS.EXE from the working directory runs";
    DWORD pid = 0;
    if (started) {
        GetWindowThreadProcessId(started, &pid);
        EXPECT_NE(GetCurrentProcessId(), pid);
        PostMessageA(started, WM_CLOSE, 0, 0);
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (process) {
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
    Close();
}

}  // namespace
