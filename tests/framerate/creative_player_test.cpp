/* The frame-rate changes with a Creative player running: the Dxr2 switch
 * stops and restarts the player, the Dxr3 TV mode works the player's own
 * Configuration dialog (the player stand-in's) or falls back to its
 * registry value. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>
#include <string>
#include <vector>

#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/dxr2_frame_rate.h"
#include "decoders/dxr3_tv_mode.h"
#include "decoders/frame_rate_state.h"
#include "decoders/patch_engine.h"
#include "players/catalogue.h"
#include "support/class_window.h"
#include "support/encore_driver_folder.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/product_window.h"

namespace {

// The player is looked up by this title alone, so a plain window carrying it passes for a running
// player; the silent-window test relies on that.
const char kPlayerTitle[] = "Creative PC-DVD Player";
const char kAskStop[] =
    "The DVD Player has to be stopped to\nchange the frame rate.\n\n"
    "Do you want to stop and restart the player now?";
const char kPlayerKey[] = "Software\\Creative Tech\\PC-DVD\\DVDScr";

// Gives 0 when the key or the value is missing. The tests compare the result with 1 to 4, so an
// absent value cannot pass for a stored one.
DWORD ReadTvFormat(bool *found)
{
    HKEY key;
    DWORD value = 0, size = sizeof value;
    *found = RegOpenKeyExA(HKEY_CURRENT_USER, kPlayerKey, 0, KEY_READ, &key) == ERROR_SUCCESS &&
             RegQueryValueExA(key, "TVFormat", 0, 0, (BYTE *)&value, &size) == ERROR_SUCCESS;
    if (*found || key)
        RegCloseKey(key);
    return value;
}

class CreativePlayerTest : public ::testing::Test {
protected:
    CreativePlayerTest()
    {
        RestartPlayer = 1;
        SelectedPlayer = PLAYER_ENCORE_V3;
        player_ = InstallPlayerAsInstaller(install_, main_.dir().file("creative"), "CTDVDPLY.EXE");
        /* The restarted player logs into the same file. */
        SetEnvironmentVariableA("MIRABEAM_STANDIN_LOG", Log().c_str());
        DeleteRegTree(HKEY_CURRENT_USER, kPlayerKey);
    }
    ~CreativePlayerTest() override
    {
        // Each round ends the owner of one window and looks again, since a test may leave more
        // than one player. If the process cannot be opened the loop stops, as the same window
        // would be found for ever.
        for (HWND w; (w = FindWindowA(0, kPlayerTitle)) != 0;) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
            if (!p)
                break;
            TerminateProcess(p, 1);
            WaitForSingleObject(p, 5000);
            CloseHandle(p);
            // The window has to be gone before the next search, or FindWindow could return the one
            // just dealt with.
            WaitFor([&] { return !IsWindow(w); }, 2000);
        }
        /* A player that the program started again may not have shown its
         * window yet; it would stand in for the next test's player. */
        EndPlayerProcesses();
        SetEnvironmentVariableA("MIRABEAM_STANDIN_LOG", 0);
        DeleteRegTree(HKEY_CURRENT_USER, kPlayerKey);
        SelectedDecoder = 0;
    }
    // Finds players by program name, which also catches one without a window. A process that
    // cannot be opened is passed over, so that the rest are still ended.
    static void EndPlayerProcesses()
    {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return;
        PROCESSENTRY32 entry;
        // Process32First fails unless the size is filled in beforehand.
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
            // Some Windows versions give the full path here and others the bare name, so only the
            // part after the last backslash is compared.
            const char *name = strrchr(entry.szExeFile, '\\');
            name = name ? name + 1 : entry.szExeFile;
            if (lstrcmpiA(name, "CTDVDPLY.EXE") != 0)
                continue;
            HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
            if (!p)
                continue;
            TerminateProcess(p, 1);
            WaitForSingleObject(p, 5000);
            CloseHandle(p);
        }
        CloseHandle(snapshot);
    }
    std::string Log() const { return main_.dir().file("player.log"); }
    // Returns the player's window, or 0 when none appears or its message loop does not answer
    // within ten seconds. The process handle is closed at once, which leaves the process running;
    // the tests follow it by its window.
    HWND RunPlayer()
    {
        HANDLE p = StartProcess(player_, "");
        if (p)
            CloseHandle(p);
        HWND w = 0;
        WaitFor([&] { return (w = FindWindowA(0, kPlayerTitle)) != 0; });
        /* Ready once its message loop answers: the program's dialog steps
         * give a player only a second to open its dialog. */
        DWORD_PTR ignored;
        if (w && !SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored))
            return 0;
        return w;
    }
    void SetTvFormat(DWORD v) { SetRegDword(HKEY_CURRENT_USER, kPlayerKey, "TVFormat", v); }
    // Picks the entries of one window tag out of the shared log and keeps their order, so that
    // each dialog part can be compared on its own.
    MessageSequence Logged(const char *tag)
    {
        MessageSequence out;
        for (const LoggedMessage &m : ReadMessageLog(Log()))
            if (m.window == tag)
                out.push_back(m);
        return out;
    }

    // Declared first because the player, the log and the driver folder of the derived fixture lie
    // in its directory; members are destroyed in reverse, so the directory's owner goes last.
    ProductWindow main_;
    TestInstall install_;
    std::string player_;
};

class Dxr2RunningTest : public CreativePlayerTest {
protected:
    Dxr2RunningTest() : folder_(install_, main_.dir().file("encore"))
    {
        SelectedDecoder = &DecoderTable[DECODER_DXR2];
        // Cleared so that the support value the tests check can only come from the hook called
        // next.
        FrameRateSupport = FrameRateMode = 0;
        CreativePlayerHook(&PlayerCatalogue[PLAYER_ENCORE_V3]);
    }
    EncoreDriverFolder folder_;
};

TEST_F(Dxr2RunningTest, DeclinedStopChangesNothing)
{
    HWND player = RunPlayer();
    ASSERT_NE(nullptr, player);
    ASSERT_EQ(2, FrameRateSupport);
    std::vector<std::string> asked;
    {
        BoxAnswerer answer(IDNO);
        EXPECT_EQ(0, SetDxr2FrameRate(2));
        asked = answer.texts();
    }
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(kAskStop, asked[0]);
    EXPECT_TRUE(IsWindow(player));
    EXPECT_EQ(BoardMicrocode(), folder_.read("DVD1.UX"));
    // Starts as true, so the check passes only if the read reports the file as missing.
    bool old = true;
    folder_.read("FIRMWARE.OLD", &old);
    EXPECT_FALSE(old);
    EXPECT_TRUE(folder_.read("CTMPGHAL.DLL") == CreativeLibraryImage(0, LIBRARY_FOLLOWS_DISC));
}

TEST_F(Dxr2RunningTest, PlayerIsStartedAgainAfterTheChangeAndAfterAFailure)
{
    HWND player = RunPlayer();
    ASSERT_NE(nullptr, player);
    {
        BoxAnswerer answer(IDYES);
        EXPECT_EQ(1, SetDxr2FrameRate(2));
    }
    // The switch does not record the new mode; its caller does after a success, and here the test
    // is the caller. The next change then starts from 50 Hz.
    FrameRateMode = 2;
    EXPECT_FALSE(IsWindow(player)) << "closed before the files changed";
    EXPECT_TRUE(LooksLikeMicrocodeImage(folder_.read("DVD1.UX")));
    EXPECT_EQ(BoardMicrocode(), folder_.read("FIRMWARE.OLD"));
    EXPECT_TRUE(folder_.read("CTMPGHAL.DLL") == CreativeLibraryImage(0, LIBRARY_50HZ));
    HWND again = 0;
    ASSERT_TRUE(WaitFor([&] { return (again = FindWindowA(0, kPlayerTitle)) != 0; }));

    /* 50 -> 60 Hz while "DVD1.UX" is not the image fails, and the player is
     * started all the same. */
    folder_.write("DVD1.UX", BoardMicrocode());
    {
        BoxAnswerer answer(IDYES);
        EXPECT_EQ(0, SetDxr2FrameRate(1));
    }
    // The player was closed for the change although the change failed, so the window found next
    // belongs to a newly started one.
    EXPECT_FALSE(IsWindow(again));
    EXPECT_TRUE(WaitFor([&] { return FindWindowA(0, kPlayerTitle) != 0; }));
    EXPECT_TRUE(folder_.read("CTMPGHAL.DLL") == CreativeLibraryImage(0, LIBRARY_50HZ));
}

class Dxr3Test : public CreativePlayerTest {
protected:
    Dxr3Test() { SelectedDecoder = &DecoderTable[DECODER_DXR3]; }
};

// A global, because a window procedure is a plain function with no access to the test object.
int foreignOks;
LRESULT CALLBACK ForeignDialogProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_COMMAND && LOWORD(wp) == IDOK)
        ++foreignOks;
    return DefWindowProcA(w, m, wp, lp);
}

TEST_F(Dxr3Test, RunningPlayerIsReadAndSetThroughItsOwnDialog)
{
    SetTvFormat(2);  /* PAL 50Hz, loaded by the player at its start */
    ASSERT_NE(nullptr, RunPlayer());
    // The two sources now disagree: the registry's 1 would give mode 0, while the player's own 2
    // reads as 3 and gives mode 2. The checks below can therefore tell which one was used.
    SetTvFormat(1);  /* changed behind the player's back */
    /* Another program's "Configuration" window is never worked, even when
     * it is the first one found (topmost windows come first). */
    HWND foreign = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "Configuration", WS_POPUP, 0, 0, 10, 10,
                                   0, 0, 0, 0);
    SetWindowLongA(foreign, GWL_WNDPROC, (LONG)ForeignDialogProc);
    foreignOks = 0;

    std::vector<std::string> asked;
    {
        // Answers No, so a question about stopping the player would make the change fail as well
        // as appear in the list.
        BoxAnswerer answer(IDNO);
        FrameRateSupport = FrameRateMode = 0;
        CreativePlayerHook(&PlayerCatalogue[PLAYER_ENCORE_V3]);
        EXPECT_EQ(2, FrameRateSupport);
        EXPECT_EQ(2, FrameRateMode) << "the player's own mode, PAL 50Hz";
        bool found = false;
        EXPECT_EQ(1u, ReadTvFormat(&found)) << "reading writes nothing";
        EXPECT_EQ(1, SetDxr3FrameRate(3));
        asked = answer.texts();
    }
    EXPECT_TRUE(asked.empty()) << asked[0];
    EXPECT_NE(nullptr, FindWindowA(0, kPlayerTitle)) << "the player keeps running";
    // Lets a command posted to the foreign window arrive before the count is read.
    PumpMessages(50);
    EXPECT_EQ(0, foreignOks);
    DestroyWindow(foreign);

    /* Per opening: the video tab selected by the tab control itself, then
     * OK; the setting also notified the page of its new selection. */
    MessageSequence notes;
    for (const LoggedMessage &m : Logged("config"))
        if (m.message == WM_NOTIFY && m.lparam == (unsigned long)TCN_SELCHANGE)
            notes.push_back(m);
    // Two openings of the dialog, one by the hook to read and one by the change to set, with one
    // tab notification each.
    EXPECT_EQ(2u, notes.size());
    MessageSequence page;  /* lParam: the combo box, a window of the player */
    // Copied so that lParam can be cleared: it is a window handle and differs from run to run.
    for (LoggedMessage m : Logged("video")) {
        m.lparam = 0;
        page.push_back(m);
    }
    EXPECT_SEQUENCE((MessageSequence{{"video", WM_COMMAND, 0x00010C30, 0}}), page);
    // The lParam column is the selection at each OK, counted from 0: 2 when the mode was only
    // read, 3 after the change to option 3.
    EXPECT_SEQUENCE((MessageSequence{{"config:ok", WM_COMMAND, IDOK, 2},
                                     {"config:ok", WM_COMMAND, IDOK, 3}}),
                    Logged("config:ok"));
    bool found = false;
    EXPECT_EQ(4u, ReadTvFormat(&found)) << "PAL 60Hz, stored by the player on OK";
    EXPECT_EQ(nullptr, FindWindowA(0, "Configuration"));
}

TEST_F(Dxr3Test, PlayCenterOpensItsDialogByItsOwnCommand)
{
    TestInstall install;
    std::string center = InstallPlayerProgram(install, main_.dir().file("playcenter"), "CTPLAY.EXE");
    SetTvFormat(4);
    // The log path is quoted because a blank in it would otherwise split it into two arguments.
    HANDLE p = StartProcess(center, "\"" + Log() + "\"");
    ASSERT_NE(nullptr, p);
    HWND window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindowA(0, "Creative PlayCenter")) != 0; }));
    SelectedPlayer = PLAYER_PLAY_CENTER;
    // Differs from the 4 the player loaded, so reading 4 shows that the answer came from the
    // dialog.
    SetTvFormat(1);
    EXPECT_EQ(4, Dxr3TvMode(DXR3_READ_MODE)) << "PAL 60Hz, from the player";
    EXPECT_SEQUENCE((MessageSequence{{"main", WM_COMMAND, 1044, 0}}),
                    FilterMessages(Logged("main"), {WM_COMMAND}));
    EXPECT_SEQUENCE((MessageSequence{{"config:ok", WM_COMMAND, IDOK, 3}}), Logged("config:ok"));
    // Closed here because the fixture's clean-up looks for another title and another program name.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, WaitExit(p));
    CloseHandle(p);
}

TEST_F(Dxr3Test, PlayerNotRunningUsesTheRegistryWithTwoAndThreeExchanged)
{
    // The registry numbers 2 and 3 change places when read, and the mode is the result less one: a
    // stored 2 reads as 3 and gives mode 2, a stored 3 reads as 2 and gives mode 1. Values outside
    // 1 to 4 read as 0 and leave the support at 0.
    struct Case {
        DWORD tv_format;
        int read;
    } cases[] = {{1, 1}, {2, 3}, {3, 2}, {4, 4}, {0, 0}, {9, 0}};
    for (const Case &c : cases) {
        SetTvFormat(c.tv_format);
        EXPECT_EQ(c.read, Dxr3TvMode(DXR3_READ_MODE)) << c.tv_format;
        FrameRateSupport = FrameRateMode = 0;
        CreativePlayerHook(&PlayerCatalogue[PLAYER_PLAY_CENTER]);
        EXPECT_EQ(c.read ? 2 : 0, FrameRateSupport) << c.tv_format;
        EXPECT_EQ(c.read ? c.read - 1 : 0, FrameRateMode) << c.tv_format;
    }
    // The same exchange in the other direction, indexed by option: option 1 stores 3 and option 2
    // stores 2.
    const DWORD written[] = {1, 3, 2, 4};
    for (int option = 0; option < 4; ++option) {
        EXPECT_EQ(1, SetDxr3FrameRate(option));
        bool found = false;
        EXPECT_EQ(written[option], ReadTvFormat(&found)) << option;
    }
    EXPECT_EQ(0, SetDxr3FrameRate(4));
    DeleteRegTree(HKEY_CURRENT_USER, kPlayerKey);
    EXPECT_EQ(0, Dxr3TvMode(DXR3_READ_MODE));
    EXPECT_EQ(0, SetDxr3FrameRate(1)) << "no key: the change fails";
}

// Leaves every message to the default handling. That ignores a command to open a dialog, but
// destroys the window on WM_CLOSE, so the program can still close this player.
LRESULT CALLBACK SilentPlayerProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

TEST_F(Dxr3Test, DialogThatNeverAppearsFallsBackToTheRegistryAndAsksToStop)
{
    SetTvFormat(1);
    /* A player window whose program opens no dialog. */
    HWND silent = 0;
    ShowClassWindow("MirabeamSilentCreativePlayer", SilentPlayerProc, &silent, true);
    SetWindowTextA(silent, kPlayerTitle);
    EXPECT_EQ(1, Dxr3TvMode(DXR3_READ_MODE));

    std::vector<std::string> asked;
    DWORD start = GetTickCount();
    {
        BoxAnswerer answer(IDNO);
        EXPECT_EQ(0, SetDxr3FrameRate(2));
        asked = answer.texts();
    }
    // The fallback comes only after a wait for the dialog of at least a second, so a quicker
    // answer would mean that the running player was not tried.
    EXPECT_GE(GetTickCount() - start, 1000u) << "the dialog was looked for";
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(kAskStop, asked[0]);
    bool found = false;
    EXPECT_EQ(1u, ReadTvFormat(&found)) << "declined: nothing written";
    {
        BoxAnswerer answer(IDYES);
        EXPECT_EQ(1, SetDxr3FrameRate(2));
    }
    // Option 2 is stored as 2, this time straight into the registry, because the window offers no
    // dialog to work.
    EXPECT_EQ(2u, ReadTvFormat(&found));
    EXPECT_FALSE(IsWindow(silent)) << "closed for the change";
    EXPECT_TRUE(WaitFor([&] { return FindWindowA(0, kPlayerTitle) != 0; }))
        << "the installed player is started again";
    ShowClassWindow("MirabeamSilentCreativePlayer", SilentPlayerProc, &silent, false);
}

}  // namespace
