/* X10 set-up and restore on the X10 software's registry values, the check
 * for its tray window and the question to start it. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "core/contract.h"
#include "core/settings.h"
#include "remote/remote.h"
#include "remote/remote_table.h"
#include "remote/lirc_codes.h"
#include "remote/x10_software.h"
#include "support/harness.h"
#include "support/product_window.h"
#include "support/class_window.h"
#include "support/import_patch.h"
#include "support/registry_log.h"

namespace {

// The registry keys of three modes, packed without a gap. The mode numbers below are not: DVD is
// mode 3 but its key stands at index 2, so kModeKeys[DVD] would read past the end.
const char kModeKeys[][32] = {"Software\\X10\\RFMouse\\PC", "Software\\X10\\RFMouse\\WEB",
                              "Software\\X10\\RFMouse\\DVD"};
enum { PC = 0, WEB = 1, DVD = 3 };
// The fixture stores this number in the main window's slot, so the texts written by the set-up can
// be foretold.
const unsigned kMessage = 0xC1A2;
// Three strings of awkward lengths: 100 characters, 79, and 80 bytes stored without a zero at the
// end. A restore through a fixed text buffer would cut or spoil one of them.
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

// The text the set-up writes for a button, with fixed lower-case digits: button 37 gives 00000025.
std::string Ours(int button)
{
    char text[64];
    snprintf(text, sizeof text, "MESSAGE\"[c1a2:%08x:00000000]\"", button);
    return text;
}

LRESULT CALLBACK TrayProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// Works on real registry values under the current user. Each test finds the PC and WEB modes
// filled with KEYSTROKE texts, no DVD mode, and a tray window in this process, so an open asks
// nothing. Open() and Close() then go through the remote table as the program does.
class X10Software : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A test run that broke off may have left its keys behind.
        DeleteRegTree(HKEY_CURRENT_USER, X10_KEY);
        Install("PC", PC);
        Install("WEB", WEB);
        SetWindowLongA(main_.window(), SLOT_X10_REMOTE, (LONG)kMessage);
        ShowTray(true);
    }
    void TearDown() override
    {
        // Drops what a failed test may still have saved, while the keys exist. Otherwise the next
        // test's first close would write it back.
        X10Restore(0);
        ShowTray(false);
        DeleteRegTree(HKEY_CURRENT_USER, X10_KEY);
    }
    void Install(const char *mode, int index)
    {
        const char *key = kModeKeys[index == DVD ? 2 : index];
        for (int i = 0; i < X10_BUTTON_COUNT; ++i)
            SetRegString(HKEY_CURRENT_USER, key, std::to_string(i).c_str(), Original(mode, i).c_str());
        // Only the PC mode gets the odd values. The others keep plain texts, so that a mix-up
        // between modes is easy to see.
        if (index != PC)
            return;
        SetRegString(HKEY_CURRENT_USER, key, "7", "");
        SetRegString(HKEY_CURRENT_USER, key, "8", kLong.c_str());
        SetRegString(HKEY_CURRENT_USER, key, "10", kFull.c_str());
        HKEY handle;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, &handle) == ERROR_SUCCESS) {
            // Written directly with a size of exactly 80, so that no terminating zero is stored.
            RegSetValueExA(handle, "11", 0, REG_SZ, (const BYTE *)kUnended.data(), 80);
            RegCloseKey(handle);
        }
    }
    // Stores exactly the bytes given. For a string type the caller adds the zero itself.
    void SetRaw(const char *key, const char *name, DWORD type, const std::string &bytes)
    {
        HKEY handle;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &handle));
        RegSetValueExA(handle, name, 0, type, (const BYTE *)bytes.data(), (DWORD)bytes.size());
        RegCloseKey(handle);
    }
    void DeleteValue(const char *key, int button)
    {
        HKEY handle;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &handle));
        RegDeleteValueA(handle, std::to_string(button).c_str());
        RegCloseKey(handle);
    }
    /* The value's bytes as stored (no zero added) and its type. */
    std::string RawValue(const char *key, const char *name, DWORD *type)
    {
        HKEY handle;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
            return "<no key>";
        DWORD kind = 0, size = 0;
        std::string bytes;
        // The size is asked for first, so a value of any length comes back whole.
        if (RegQueryValueExA(handle, name, 0, &kind, 0, &size) == ERROR_SUCCESS) {
            bytes.resize(size);
            RegQueryValueExA(handle, name, 0, &kind, (BYTE *)&bytes[0], &size);
            bytes.resize(size);
        } else {
            bytes = "<none>";
        }
        RegCloseKey(handle);
        if (type)
            *type = kind;
        return bytes;
    }
    /* A window of class "X10TRAY" in this process: the X10 software runs. */
    void ShowTray(bool shown) { ShowClassWindow(X10_TRAY_CLASS, TrayProc, &tray_, shown); }
    // Ports count from 1 and modes from 0, so DVD, mode 3, is port 4.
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
    // The whole text has 33 characters and a zero, so 20 bytes can't hold it. The call then
    // reports failure and still leaves the buffer terminated.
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
        // Buttons 7, 8, 10 and 11 carry the odd values from Install and must come back as they
        // were, the empty one as an empty value.
        std::string expected = i == 7    ? ""
                               : i == 8  ? kLong
                               : i == 10 ? kFull
                               : i == 11 ? kUnended
                                         : Original("PC", i);
        EXPECT_EQ(expected, Value(kModeKeys[PC], i)) << i;
    }
    EXPECT_TRUE(boxes.texts().empty());
}

/* Each value goes back as it was read: whatever its length and type, and a
 * value that was not there is removed again, also when another mode's set-up
 * saved a value of that name before. */
TEST_F(X10Software, RestorePutsBackEachValueExactlyAndRemovesWhatWasNotThere)
{
    const std::string huge(5000, 'H');
    const std::string expand = "%WINDIR%\\notepad.exe";
    const std::string binary("\x01\x00\xff\x7f", 4);
    SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "20", huge.c_str());
    SetRaw(kModeKeys[PC], "21", REG_EXPAND_SZ, expand + '\0');
    SetRaw(kModeKeys[PC], "22", REG_BINARY, binary);
    // These buttons are missing in WEB but present in PC, so the PC round just below saves values
    // under the same names.
    for (int i : {30, 31, 39})
        DeleteValue(kModeKeys[WEB], i);

    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, Open(PC));
    Close();
    DWORD type = 0;
    // c_str() ends the stored bytes at their zero, which huge doesn't count.
    EXPECT_EQ(huge, RawValue(kModeKeys[PC], "20", &type).c_str());
    EXPECT_EQ(expand + '\0', RawValue(kModeKeys[PC], "21", &type));
    EXPECT_EQ((DWORD)REG_EXPAND_SZ, type);
    EXPECT_EQ(binary, RawValue(kModeKeys[PC], "22", &type));
    EXPECT_EQ((DWORD)REG_BINARY, type);

    // If the WEB set-up kept what the PC round had saved for button 30, the close would create a
    // WEB value holding a PC text.
    ASSERT_EQ(1, Open(WEB));
    for (int i : {30, 31, 39})
        EXPECT_EQ(Ours(i), Value(kModeKeys[WEB], i)) << i;
    Close();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        bool found = false;
        std::string now = Value(kModeKeys[WEB], i, &found);
        // Reading the text alone wouldn't do: an empty value left behind must fail here as well.
        if (i == 30 || i == 31 || i == 39)
            EXPECT_FALSE(found) << i << " was not there and is removed again, not " << now;
        else
            EXPECT_EQ(Original("WEB", i), now) << i;
    }
    EXPECT_EQ(Original("PC", 30), Value(kModeKeys[PC], 30)) << "the PC mode keeps its own";
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(X10Software, RestoreWritesOnlyWhatASetUpOfThisRunSavedIntoItsMode)
{
    SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "3", "edited by the user");
    // A close with no open before it has nothing saved, so the edited text must stay.
    Close();
    EXPECT_EQ("edited by the user", Value(kModeKeys[PC], 3)) << "no set-up: nothing written";

    ASSERT_EQ(1, X10Setup(RemotePortValue(WEB)));
    EXPECT_EQ(Ours(3), Value(kModeKeys[WEB], 3));
    // The mode passed in is PC, but the saved values came from WEB and go back there. The restore
    // follows its own record, not its argument.
    X10Restore(RemotePortValue(PC));
    EXPECT_EQ(Original("WEB", 3), Value(kModeKeys[WEB], 3)) << "back into the mode it came from";
    EXPECT_EQ("edited by the user", Value(kModeKeys[PC], 3));

    // The first restore has used up what was saved, so a later edit is not overwritten.
    SetRegString(HKEY_CURRENT_USER, kModeKeys[WEB], "3", "edited again");
    X10Restore(RemotePortValue(WEB));
    EXPECT_EQ("edited again", Value(kModeKeys[WEB], 3)) << "a second restore writes nothing";
}

TEST_F(X10Software, MissingKeyOrModeFailsAndLeavesNothingToRestore)
{
    std::vector<std::string> texts;
    {
        BoxAnswerer boxes(IDOK);
        // SetUp installs no DVD mode, so the X10 key is there but the mode's own key is not.
        EXPECT_EQ(0, Open(DVD)) << "no mode key DVD";
        DeleteRegTree(HKEY_CURRENT_USER, X10_KEY);
        EXPECT_EQ(0, Open(PC)) << "no RFMouse key";
        texts = boxes.texts();
    }
    // One box for each of the two failed opens.
    EXPECT_EQ(std::vector<std::string>(2, "Unable to open remote X10 MouseRemote"), texts);
    // The key now exists, so a restore with anything left over from the failed opens would have
    // somewhere to write.
    Install("DVD", DVD);
    Close();
    EXPECT_EQ(Original("DVD", 0), Value(kModeKeys[2], 0));
    bool found = true;
    // The PC key went with the tree. A restore that creates missing keys would bring this value
    // back.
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
        // The open counts as done although nothing runs yet, and the values are already ours.
        EXPECT_EQ(1, Open(PC)) << "answered No: keys come once the software runs";
        EXPECT_EQ(std::vector<std::string>{question}, no.texts());
        EXPECT_EQ(Ours(0), Value(kModeKeys[PC], 0));
        Close();
    }
    {
        BoxAnswerer yes(IDYES);
        // After Yes the program has to be found through the Settings key, which is missing, so a
        // second box reports the failure.
        EXPECT_EQ(0, Open(PC)) << "Yes, but no Settings key";
        EXPECT_EQ((std::vector<std::string>{question, "Unable to open remote X10 MouseRemote"}),
                  yes.texts());
        EXPECT_EQ(Ours(0), Value(kModeKeys[PC], 0)) << "the buttons are replaced all the same";
        // The failed open has already replaced the buttons, so a close is needed to bring them
        // back.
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
    // This process has hidden its own tray window, so one found now belongs to the started
    // program. The process id below confirms it.
    EXPECT_TRUE(WaitFor([&] { return (started = FindWindowA(X10_TRAY_CLASS, 0)) != 0; }, 10000))
        << "BUTTONS.EXE from the working directory runs";
    DWORD pid = 0;
    if (started) {
        GetWindowThreadProcessId(started, &pid);
        EXPECT_NE(GetCurrentProcessId(), pid);
        // The started program is closed and waited for: while it runs, its file can't be deleted
        // with the folder, and its window would make later tests believe the software is there.
        PostMessageA(started, WM_CLOSE, 0, 0);
        // Null when the process has already gone, in which case there is nothing to wait for.
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (process) {
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
    Close();
}

/* The X10 software receives the keys and sleeps on its own: power events
 * neither restore nor set up its values again, and ask nothing. */
TEST_F(X10Software, PowerEventsLeaveTheSoftwaresValuesAlone)
{
    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, Open(PC));
    // With the tray window gone, a resume that opened the remote again would put up the question
    // and so show in boxes.
    ShowTray(false);
    // Each step would leave its own trace: a restore at suspend would bring back button 3, and a
    // second set-up at resume would overwrite this text.
    SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "4", "changed meanwhile");
    SuspendRemote(X10_REMOTE_TYPE);
    EXPECT_EQ(Ours(3), Value(kModeKeys[PC], 3)) << "not restored at suspend";
    ResumeRemote(X10_REMOTE_TYPE, PC + 1);
    EXPECT_EQ("changed meanwhile", Value(kModeKeys[PC], 4)) << "not set up again at resume";
    EXPECT_TRUE(boxes.texts().empty());
    Close();
    EXPECT_EQ(Original("PC", 3), Value(kModeKeys[PC], 3));
}

/* Only the mode key is written: the X10 key itself and its "Settings" are
 * opened for reading. */
TEST_F(X10Software, OnlyTheModeKeyIsOpenedForWriting)
{
    ScratchDir folder;
    ASSERT_TRUE(CopyFileA((SupportDir() + "\\x10_standin.exe").c_str(),
                          folder.file("BUTTONS.EXE").c_str(), FALSE));
    SetRegString(HKEY_CURRENT_USER, X10_KEY "\\Settings", "WorkingDirectory", folder.path().c_str());
    // Without a tray window the open also has to read the Settings key, which the list below
    // expects.
    ShowTray(false);
    // The log starts after the test's own registry writes, so those don't show up among the opens.
    RegistryLog log;
    {
        BoxAnswerer yes(IDYES);
        ASSERT_EQ(1, Open(PC));
    }
    Close();
    HWND started = 0;
    EXPECT_TRUE(WaitFor([&] { return (started = FindWindowA(X10_TRAY_CLASS, 0)) != 0; }, 10000));
    if (started) {
        DWORD pid = 0;
        GetWindowThreadProcessId(started, &pid);
        PostMessageA(started, WM_CLOSE, 0, 0);
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (process) {
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
    const struct {
        std::string key;
        REGSAM access;
    } expected[] = {
        {"HKCU\\" X10_KEY, KEY_READ},
        {"HKCU\\" X10_KEY "\\PC", KEY_ALL_ACCESS},
        {"HKCU\\" X10_KEY "\\Settings", KEY_QUERY_VALUE},
    };
    int seen[3] = {0, 0, 0};
    for (const RegistryOpen &open : log.opensUnder("HKCU\\" X10_KEY)) {
        bool known = false;
        for (int i = 0; i < 3; ++i) {
            // Registry key names don't depend on case, so they are compared without it.
            if (_stricmp(open.key.c_str(), expected[i].key.c_str()) != 0)
                continue;
            known = true;
            ++seen[i];
            EXPECT_EQ(AccessName(expected[i].access), AccessName(open.access)) << open.key;
        }
        // A key outside the list fails the test too, even one opened for reading.
        EXPECT_TRUE(known) << "unexpected open of " << open.key;
    }
    // One open and one close: each opens the X10 key and the mode key once, and Settings is needed
    // only for the start.
    EXPECT_EQ(2, seen[0]) << "set-up and restore";
    EXPECT_EQ(2, seen[1]) << "set-up and restore";
    EXPECT_EQ(1, seen[2]) << "to start the X10 software";
}

std::string Hex(const std::string &bytes)
{
    std::string out;
    char part[4];
    // The bytes are taken as unsigned. As signed char, 0xFF would be widened to FFFFFFFF and cut
    // to fit part.
    for (unsigned char b : bytes) {
        snprintf(part, sizeof part, "%02X", b);
        out += part;
    }
    return out;
}

/* A record of the kept file beside the INI file (INI-shaped, so the
 * profile functions read it here). */
std::string KeptValue(const ProductWindow &main, const std::string &key)
{
    static char value[20000];
    GetPrivateProfileStringA(X10_ORIGINALS_SECTION, key.c_str(), "(none)", value, sizeof value,
                             main.dir().file("MIRABEAM.X10").c_str());
    return value;
}

bool KeptFileExists(const ProductWindow &main)
{
    DWORD attributes = GetFileAttributesA(main.dir().file("MIRABEAM.X10").c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/* The originals go into their own file before a value changes: what a
 * start after a crash needs. A normal restore forgets them. */
TEST_F(X10Software, OriginalsAreKeptInTheirOwnFileUntilTheyAreBack)
{
    const std::string binary("\x01\x00\xff\x7f", 4);
    const std::string too_long(X10_KEPT_VALUE_MAX + 1, 'T');
    SetRaw(kModeKeys[PC], "22", REG_BINARY, binary);
    SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "23", too_long.c_str());
    DeleteValue(kModeKeys[PC], 30);
    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, Open(PC));
    EXPECT_EQ("PC", KeptValue(main_, X10_ORIGINALS_MODE));
    EXPECT_EQ("1:" + Hex(Original("PC", 0) + '\0'), KeptValue(main_, "0"));
    EXPECT_EQ("3:" + Hex(binary), KeptValue(main_, "22")) << "REG_BINARY";
    EXPECT_EQ("1:" + Hex(kFull + '\0'), KeptValue(main_, "10")) << "the bytes with their zero";
    EXPECT_EQ("-", KeptValue(main_, "30")) << "absent";
    EXPECT_EQ("(none)", KeptValue(main_, "23")) << "too long to keep";
    DWORD type = 0;
    EXPECT_EQ(too_long + '\0', RawValue(kModeKeys[PC], "23", &type)) << "and so left alone";
    EXPECT_EQ(Ours(22), Value(kModeKeys[PC], 22));
    EXPECT_EQ(std::string::npos, main_.iniText().find("[" X10_ORIGINALS_SECTION "]"))
        << "not in the INI file: " << main_.iniText();

    Close();
    EXPECT_FALSE(KeptFileExists(main_)) << "forgotten once back";
    EXPECT_EQ(binary, RawValue(kModeKeys[PC], "22", &type));
    EXPECT_TRUE(boxes.texts().empty());
}

/* A button that holds a value of ours already (its original was lost
 * elsewhere) has no original: none is kept, it gets this run's number, and
 * the restore leaves it rather than writing an old number of ours back. */
TEST_F(X10Software, ItsOwnButtonValueIsNoOriginal)
{
    const char stale[] = "MESSAGE\"[beef:00000005:00000000]\"";
    SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "5", stale);
    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, Open(PC));
    EXPECT_EQ(Ours(5), Value(kModeKeys[PC], 5));
    EXPECT_EQ("(none)", KeptValue(main_, "5"));
    EXPECT_EQ("1:" + Hex(Original("PC", 6) + '\0'), KeptValue(main_, "6"));
    Close();
    EXPECT_EQ(Ours(5), Value(kModeKeys[PC], 5));
    EXPECT_EQ(Original("PC", 6), Value(kModeKeys[PC], 6));
    EXPECT_TRUE(boxes.texts().empty());
}

/* Where the originals cannot be kept (here the kept file's name is taken
 * by a folder), no value is replaced: the user is told once, the set-up
 * fails, and nothing of the X10 software's changes. */
TEST_F(X10Software, NoValueIsReplacedWhenItsOriginalCannotBeKept)
{
    ASSERT_TRUE(CreateDirectoryA(main_.dir().file("MIRABEAM.X10").c_str(), 0));
    std::string before[X10_BUTTON_COUNT];
    for (int i = 0; i < X10_BUTTON_COUNT; ++i)
        before[i] = RawValue(kModeKeys[PC], std::to_string(i).c_str(), 0);
    std::vector<std::string> texts;
    {
        BoxAnswerer boxes(IDOK);
        EXPECT_EQ(0, Open(PC));
        EXPECT_EQ(0, Open(PC)) << "a second try";
        texts = boxes.texts();
    }
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(0u, texts[0].find("Unable to write the settings file '" +
                                main_.dir().file("MIRABEAM.X10") + "'."))
        << texts[0];
    EXPECT_EQ("Unable to open remote X10 MouseRemote", texts[1]);
    EXPECT_EQ("Unable to open remote X10 MouseRemote", texts[2]) << "told once per run";
    for (int i = 0; i < X10_BUTTON_COUNT; ++i)
        EXPECT_EQ(before[i], RawValue(kModeKeys[PC], std::to_string(i).c_str(), 0)) << i;
    Close();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i)
        EXPECT_EQ(before[i], RawValue(kModeKeys[PC], std::to_string(i).c_str(), 0)) << i;
    RemoveDirectoryA(main_.dir().file("MIRABEAM.X10").c_str());
}

/* What a run that did not end normally leaves: our values in the registry,
 * the originals in their file (or, from an older version, in the INI
 * file). They go back exactly, each only while it is still ours. */
TEST_F(X10Software, LeftoversOfARunThatDidNotEndArePutBackExactly)
{
    const std::string huge(5000, 'H');
    const std::string expand = "%WINDIR%\\notepad.exe";
    SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "20", huge.c_str());
    SetRaw(kModeKeys[PC], "21", REG_EXPAND_SZ, expand + '\0');
    DeleteValue(kModeKeys[PC], 30);
    std::string before[X10_BUTTON_COUNT];
    DWORD types[X10_BUTTON_COUNT];
    for (int i = 0; i < X10_BUTTON_COUNT; ++i)
        before[i] = RawValue(kModeKeys[PC], std::to_string(i).c_str(), &types[i]);

    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, Open(PC));
    const std::string kept = main_.dir().read("MIRABEAM.X10");
    ASSERT_NE(std::string::npos, kept.find("Mode=PC\r\n")) << kept;
    Close();
    /* An older version kept the same records in the INI file. */
    const std::string legacy = "[" X10_ORIGINALS_SECTION "]\r\n" + kept.substr(kept.find("Mode="));
    for (int form = 0; form < 2; ++form) {
        /* As the ended run left them: every button ours, the records kept. */
        for (int i = 0; i < X10_BUTTON_COUNT; ++i)
            SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], std::to_string(i).c_str(), Ours(i).c_str());
        SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "4", "changed by the user since");
        if (form == 0) {
            main_.dir().write("MIRABEAM.X10", kept);
        } else {
            main_.dir().write("MIRABEAM.INI", "[Preferences]\r\nPort=1\r\n" + legacy);
            WritePrivateProfileStringA(0, 0, 0, iniPath);
        }
        EXPECT_TRUE(X10LeftoversRemain()) << form;

        X10PutBackLeftovers();
        for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
            DWORD type = 0;
            std::string now = RawValue(kModeKeys[PC], std::to_string(i).c_str(), &type);
            if (i == 4) {
                EXPECT_EQ(std::string("changed by the user since") + '\0', now);
                continue;
            }
            EXPECT_EQ(before[i], now) << form << ": " << i;
            if (before[i] != "<none>")
                EXPECT_EQ(types[i], type) << form << ": " << i;
        }
        EXPECT_FALSE(KeptFileExists(main_)) << form;
        EXPECT_EQ(std::string::npos, main_.iniText().find("[" X10_ORIGINALS_SECTION "]")) << form;
        if (form == 1)
            EXPECT_NE(std::string::npos, main_.iniText().find("Port=1")) << "the rest stays";
        EXPECT_FALSE(X10LeftoversRemain()) << form;
    }

    /* Records that name no mode of ours, or hold no number, harm nothing. */
    main_.dir().write("MIRABEAM.X10", "[" X10_ORIGINALS_SECTION "]\r\nMode=NOSUCH\r\n0=1:41\r\n");
    X10PutBackLeftovers();
    EXPECT_FALSE(KeptFileExists(main_));
    SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "5", Ours(5).c_str());
    SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], "6", Ours(6).c_str());
    main_.dir().write("MIRABEAM.X10", "[" X10_ORIGINALS_SECTION "]\r\nMode=PC\r\n5=1:4G\r\n6=x:41\r\n");
    X10PutBackLeftovers();
    EXPECT_EQ(Ours(5), Value(kModeKeys[PC], 5));
    EXPECT_EQ(Ours(6), Value(kModeKeys[PC], 6));
    EXPECT_TRUE(boxes.texts().empty());
}

/* Originals whose mode cannot be opened stay kept, and no set-up (of any
 * mode) replaces values over them, so they are never overwritten. */
TEST_F(X10Software, OriginalsThatCannotGoBackStayKeptAndBlockASetUp)
{
    const std::string kept = "[" X10_ORIGINALS_SECTION "]\r\nMode=DVD\r\n0=1:4100\r\n";
    main_.dir().write("MIRABEAM.X10", kept);
    std::vector<std::string> texts;
    {
        BoxAnswerer boxes(IDOK);
        X10PutBackLeftovers();
        EXPECT_TRUE(X10LeftoversRemain()) << "no mode key DVD";
        EXPECT_EQ(0, Open(PC));
        texts = boxes.texts();
    }
    EXPECT_EQ(std::vector<std::string>{"Unable to open remote X10 MouseRemote"}, texts);
    EXPECT_EQ(kept, main_.dir().read("MIRABEAM.X10"));
    EXPECT_EQ(Original("PC", 0), Value(kModeKeys[PC], 0));

    Install("DVD", DVD);
    SetRegString(HKEY_CURRENT_USER, kModeKeys[2], "0", Ours(0).c_str());
    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, Open(PC)) << "the mode is back: its originals go back first";
    EXPECT_EQ("A", Value(kModeKeys[2], 0));
    EXPECT_EQ(Ours(0), Value(kModeKeys[PC], 0));
    Close();
}

/* The largest case: 40 values of X10_KEPT_VALUE_MAX bytes (80 KB as
 * hexadecimal each) are kept whole and go back exactly after a crash,
 * and none of it goes into the INI file. */
TEST_F(X10Software, LargestOriginalsAreKeptAndPutBackWhole)
{
    std::string before[X10_BUTTON_COUNT];
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        std::string bytes(X10_KEPT_VALUE_MAX, (char)('A' + i % 26));
        bytes[0] = (char)i;
        bytes[X10_KEPT_VALUE_MAX - 1] = (char)0xFF;
        SetRaw(kModeKeys[PC], std::to_string(i).c_str(), REG_BINARY, bytes);
        before[i] = bytes;
    }
    main_.dir().write("MIRABEAM.INI", "[Preferences]\r\nPort=1\r\n");
    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, Open(PC));
    for (int i = 0; i < X10_BUTTON_COUNT; ++i)
        ASSERT_EQ(Ours(i), Value(kModeKeys[PC], i)) << i;
    const std::string kept = main_.dir().read("MIRABEAM.X10");
    EXPECT_GT(kept.size(), (size_t)X10_BUTTON_COUNT * 2 * X10_KEPT_VALUE_MAX);
    EXPECT_LT(main_.iniText().size(), 1024u) << "the INI file holds none of it";
    Close();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i)
        SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], std::to_string(i).c_str(), Ours(i).c_str());
    main_.dir().write("MIRABEAM.X10", kept);
    X10PutBackLeftovers();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        DWORD type = 0;
        EXPECT_TRUE(before[i] == RawValue(kModeKeys[PC], std::to_string(i).c_str(), &type)) << i;
        EXPECT_EQ((DWORD)REG_BINARY, type) << i;
    }
    EXPECT_FALSE(KeptFileExists(main_));
    EXPECT_TRUE(boxes.texts().empty());
}

/* The largest case for the settings: 40 X10 originals of the longest kept
 * length and 256 network buttons of the longest name. The originals are
 * kept whole in their own file and go back after a crash; the INI file
 * stays within the 64 KB that Windows 9x's profile functions read, since
 * there the network remote learns no button past its section's budget
 * (elsewhere all 256 are learned). */
TEST_F(X10Software, LargestCaseStaysWithinWhatWindows9xReads)
{
    const bool windows9x = PrefixIsWindows9x();
    std::string before[X10_BUTTON_COUNT];
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        before[i] = std::string(X10_KEPT_VALUE_MAX, (char)('a' + i % 26));
        SetRaw(kModeKeys[PC], std::to_string(i).c_str(), REG_BINARY, before[i]);
    }
    main_.dir().write("MIRABEAM.INI", "[Preferences]\r\nRemoteType=3\r\nPort=1\r\n");
    WritePrivateProfileStringA(0, 0, 0, iniPath);
    LoadLircSettings();
    /* Where the budget is reached, unassigned buttons are forgotten to make
     * room, as in a full table. */
    for (int i = 0; i < LIRC_SLOT_COUNT; ++i) {
        char button[LIRC_KEY_TEXT_SIZE];
        snprintf(button, sizeof button, "KEY_%03d %s", i, std::string(LIRC_LINE_MAX - 8, 'r').c_str());
        ASSERT_EQ(LIRC_LINE_MAX, (int)strlen(button));
        LircKeyCode(button, 0);
    }
    int learned = 0;
    for (int i = 0; i < LIRC_SLOT_COUNT; ++i)
        learned += LircSlotText(i)[0] != 0;
    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, Open(PC));
    const std::string kept = main_.dir().read("MIRABEAM.X10");
    const std::string ini = main_.iniText();
    printf("network buttons learned: %d; INI file %u bytes; X10 originals %u bytes\n", learned,
           (unsigned)ini.size(), (unsigned)kept.size());
    if (windows9x) {
        EXPECT_LT(learned, LIRC_SLOT_COUNT);
        EXPECT_GT(learned, 0);
        EXPECT_LE(ini.size(), 65536u) << "within what Windows 9x reads";
    } else {
        EXPECT_EQ(LIRC_SLOT_COUNT, learned);
    }
    EXPECT_EQ(std::string::npos, ini.find(X10_ORIGINALS_SECTION));

    /* The run ends without its restore: the next start puts back all 40. */
    Close();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i)
        SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], std::to_string(i).c_str(), Ours(i).c_str());
    main_.dir().write("MIRABEAM.X10", kept);
    X10PutBackLeftovers();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i)
        EXPECT_TRUE(before[i] == RawValue(kModeKeys[PC], std::to_string(i).c_str(), 0)) << i;
    EXPECT_TRUE(boxes.texts().empty());
    main_.dir().write("MIRABEAM.INI", "");
    LoadLircSettings();
}

}  // namespace

namespace {

typedef LONG(WINAPI *SetValueFunction)(HKEY, LPCSTR, DWORD, DWORD, const BYTE *, DWORD);
SetValueFunction realSetValue;

/* RegSetValueExA that refuses button 3 of every mode, as a key the user
 * may read but not write there would. */
LONG WINAPI RefuseButton3(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE *data,
                          DWORD size)
{
    if (name && strcmp(name, "3") == 0)
        return ERROR_ACCESS_DENIED;
    return realSetValue(key, name, reserved, type, data, size);
}

struct RefusedWrites {
    void *original = ReplaceImport("advapi32.dll", "RegSetValueExA", (void *)RefuseButton3);
    RefusedWrites() { realSetValue = (SetValueFunction)original; }
    ~RefusedWrites() { RestoreImport((void *)RefuseButton3, original); }
};

/* A value that cannot be written back keeps the originals' file, both on a
 * close and on putting back what a run left; once it can be written, the
 * next put-back takes it and the file goes. */
TEST_F(X10Software, AValueThatCannotGoBackKeepsTheOriginalsFile)
{
    BoxAnswerer boxes(IDOK);
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form == 0 ? "close" : "left by a run");
        ASSERT_EQ(1, Open(PC));
        const std::string kept = main_.dir().read("MIRABEAM.X10");
        if (form == 1) {
            Close();
            for (int i = 0; i < X10_BUTTON_COUNT; ++i)
                SetRegString(HKEY_CURRENT_USER, kModeKeys[PC], std::to_string(i).c_str(), Ours(i).c_str());
            main_.dir().write("MIRABEAM.X10", kept);
        }
        {
            RefusedWrites refused;
            ASSERT_TRUE(refused.original);
            if (form == 0)
                Close();
            else
                X10PutBackLeftovers();
        }
        EXPECT_EQ(Ours(3), Value(kModeKeys[PC], 3));
        EXPECT_EQ(Original("PC", 4), Value(kModeKeys[PC], 4)) << "the others are back";
        EXPECT_TRUE(KeptFileExists(main_)) << "the file keeps what did not go back";
        EXPECT_TRUE(X10LeftoversRemain());

        X10PutBackLeftovers();
        EXPECT_EQ(Original("PC", 3), Value(kModeKeys[PC], 3));
        EXPECT_EQ(Original("PC", 4), Value(kModeKeys[PC], 4));
        EXPECT_FALSE(KeptFileExists(main_));
    }
    EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
