/* Stopping players before a setting changes, and closing a player that does
 * not answer. The players are stand-in processes; the selection is WinAmp
 * with the decoder "None, player only" (list: None, PlayCenter, WinAmp). */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "app/selection.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "players/catalogue.h"
#include "players/player_control.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/product_window.h"

namespace {

// Both texts are compared in full, line breaks included. The words "frame rate" come from the
// argument that Stop() passes on.
const char kAskSelected[] =
    "The DVD Player has to be stopped to\nchange the frame rate.\n\n"
    "Do you want to stop and restart the player now?";
const char kAskOther[] =
    "It may be impossible to change the frame rate,\nbecause another player is running.\n\n"
    "Do you want to stop this player and\nstart the selected player?";

class StopPlayerTest : public ::testing::Test {
protected:
    StopPlayerTest()
    {
        DetectPlayer = 0;
        std::string folder = main_.dir().path();
        winamp_ = InstallPlayerProgram(install_, folder + "\\winamp", "WINAMP.EXE");
        RegisterAppPath(install_, "WINAMP.EXE", winamp_);
        // PlayCenter gets no App Paths entry, unlike WinAmp. It serves as the other player that
        // happens to be running.
        playCenter_ = InstallPlayerProgram(install_, folder + "\\playcenter", "CTPLAY.EXE");
        // Answers a message box that selecting the decoder might raise. Without it such a box
        // would hold up the constructor instead of failing the test.
        BoxAnswerer stray(IDOK);
        SelectDecoder(DECODER_NONE, 2);
        // The streamed part is evaluated only on failure, so texts()[0] is not reached while the
        // list is empty.
        EXPECT_TRUE(stray.texts().empty()) << stray.texts()[0];
    }
    ~StopPlayerTest() override
    {
        // This runs before the members are destroyed, so the processes are ended before their
        // folder and registrations go.
        for (HANDLE p : processes_) {
            if (WaitForSingleObject(p, 0) != WAIT_OBJECT_0)
                TerminateProcess(p, 1);
            WaitForSingleObject(p, 5000);
            CloseHandle(p);
        }
    }
    /* Starts a stand-in logging to log and waits for its window. */
    HWND Run(const std::string &program, const std::string &log, const char *window_class,
             const char *title)
    {
        // The quotes keep a log path with spaces together as one argument.
        HANDLE process = StartProcess(program, "\"" + log + "\"");
        if (!process)
            return 0;
        // Stored before the wait, so the process is ended even if its window never appears. In
        // that case Run() returns 0.
        processes_.push_back(process);
        HWND window = 0;
        WaitFor([&] { return (window = FindWindowA(window_class, title)) != 0; }, 10000);
        return window;
    }
    HWND RunWinAmp() { return Run(winamp_, WinAmpLog(), "Winamp v1.x", 0); }
    HWND RunPlayCenter() { return Run(playCenter_, PlayCenterLog(), 0, "Creative PlayCenter"); }
    std::string WinAmpLog() const { return main_.dir().file("winamp.log"); }
    std::string PlayCenterLog() const { return main_.dir().file("playcenter.log"); }
    static MessageSequence Closes(const std::string &log)
    {
        return FilterMessages(ReadMessageLog(log), {WM_CLOSE, WM_COMMAND});
    }
    /* StopPlayerForChange answered with button; returns result and texts. */
    int Stop(int button, std::vector<std::string> *asked, DWORD *took = 0)
    {
        // Must exist before the call, because StopPlayerForChange does not return while its
        // question is open.
        BoxAnswerer answer(button);
        DWORD start = GetTickCount();
        // As the tests below show, 1 means a player was closed, 2 that the user refused to stop
        // the selected player, and 0 that nothing was closed and the selected player was not in
        // the way.
        int result = StopPlayerForChange("frame rate");
        if (took)
            *took = GetTickCount() - start;
        *asked = answer.texts();
        return result;
    }

    // Declared first, so it is built before and destroyed after install_; the player folders lie
    // in its directory.
    ProductWindow main_;
    TestInstall install_;
    std::string winamp_;
    std::string playCenter_;
    std::vector<HANDLE> processes_;
};

TEST_F(StopPlayerTest, SelectedPlayerClosesWithoutAQuestionWhenRestartIsOff)
{
    ASSERT_EQ(PLAYER_WINAMP, SelectedPlayer);
    HWND window = RunWinAmp();
    ASSERT_NE(nullptr, window);
    RestartPlayer = 0;
    std::vector<std::string> asked;
    DWORD took = 0;
    // No question is expected. If one came, the answer No would also spoil the result 1.
    EXPECT_EQ(1, Stop(IDNO, &asked, &took));
    EXPECT_TRUE(asked.empty());
    EXPECT_GE(took, 1900u) << "the player is given time to end";
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }));
    EXPECT_SEQUENCE((MessageSequence{{"main", WM_CLOSE, 0, 0, "sent"}}), Closes(WinAmpLog()));
}

TEST_F(StopPlayerTest, SelectedPlayerAsksFirstWhenRestartIsOn)
{
    HWND window = RunWinAmp();
    ASSERT_NE(nullptr, window);
    RestartPlayer = 1;
    std::vector<std::string> asked;
    EXPECT_EQ(2, Stop(IDNO, &asked));
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(kAskSelected, asked[0]);
    // Gives a close request that was sent in spite of the No time to take effect before the window
    // is checked.
    PumpMessages(100);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(Closes(WinAmpLog()).empty());

    // The same player is still running, so the second call meets the same situation, this time
    // with Yes. asked is replaced, not extended.
    EXPECT_EQ(1, Stop(IDYES, &asked));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }));
}

TEST_F(StopPlayerTest, AnotherRunningPlayerIsAskedAboutEvenWhenRestartIsOff)
{
    HWND window = RunPlayCenter();
    ASSERT_NE(nullptr, window);
    RestartPlayer = 0;
    std::vector<std::string> asked;
    // Refusing gives 0 here and not 2: this is not the selected player, and the result is the same
    // as with nothing running.
    EXPECT_EQ(0, Stop(IDNO, &asked));
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(kAskOther, asked[0]);
    EXPECT_TRUE(IsWindow(window));

    EXPECT_EQ(1, Stop(IDYES, &asked));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }));
    // The log covers both calls, so the single entry also proves that the refused call sent
    // nothing.
    EXPECT_SEQUENCE((MessageSequence{{"main", WM_COMMAND, 0xF060, 0, "sent"}}),
                    Closes(PlayCenterLog()));
}

TEST_F(StopPlayerTest, NothingRunningChangesAtOnce)
{
    std::vector<std::string> asked;
    DWORD took = 0;
    EXPECT_EQ(0, Stop(IDYES, &asked, &took));
    EXPECT_TRUE(asked.empty());
    // The pause that follows a close must not occur when no player was closed.
    EXPECT_LT(took, 1000u);
}

/* A window of another thread that takes far longer than the close wait. */
LRESULT CALLBACK HungWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_CLOSE || m == WM_COMMAND) {
        // Sleeps 2 s beyond the limit the test allows (timeout + 4000 against timeout + 2000), so
        // a close without a time limit fails the test. Returning 0 afterwards leaves the window in
        // place.
        Sleep(PLAYER_CLOSE_TIMEOUT_MS + 4000);
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

// The window needs a thread of its own: a message sent to a window of the calling thread runs its
// procedure directly, and no timeout could cut that short.
DWORD WINAPI HungWindowThread(LPVOID param)
{
    // Points to a local variable of the test, which therefore waits for this thread before it
    // returns.
    HWND *out = (HWND *)param;
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = HungWindowProc;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = "StopPlayerTestHungWindow";
    RegisterClassA(&wc);
    *out = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0,
                           wc.hInstance, 0);
    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

TEST(ClosePlayerWindow, PlayerThatDoesNotAnswerHoldsUpOnlyForTheTimeout)
{
    HWND window = 0;
    DWORD thread_id = 0;
    HANDLE thread = CreateThread(0, 0, HungWindowThread, &window, 0, &thread_id);
    ASSERT_TRUE(WaitFor([&] { return window != 0; }));
    DWORD start = GetTickCount();
    ClosePlayerWindow(window, PLAYER_WINAMP);
    DWORD took = GetTickCount() - start;
    EXPECT_LT(took, (DWORD)PLAYER_CLOSE_TIMEOUT_MS + 2000);
    // The thread reads WM_QUIT only after its sleep is over, so the wait that follows is much
    // longer than the close itself.
    PostThreadMessageA(thread_id, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, 20000);
    CloseHandle(thread);
}

}  // namespace
