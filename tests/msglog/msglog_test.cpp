/* The stand-ins' message log: each record says whether its message was sent
 * by another thread, posted, or sent by the receiving thread itself; expected
 * sequences match on it where they name it and may hold optional entries. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <thread>

#include "support/harness.h"
#include "support/msglog.h"

namespace {

// Checks the message log in two halves: what gets written and how sequences are compared. The
// first test brings the same message to one window by three routes, numbered 1 to 3 in wParam, and
// the window procedure appends each arrival to a file that is then read back and matched. The
// second needs no window and runs a table of expected sequences against one fixed received
// sequence.
enum { PROBE = WM_APP + 5 };

// Shared with the window procedure, which has no parameter for it, so it is set before the window
// exists.
std::string logPath;

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // Creation and destruction messages lie below WM_APP and stay out of the log, which leaves
    // just the probes to match.
    if (message >= WM_APP)
        AppendMessageLog(logPath.c_str(), "main", message, (unsigned long)w, (unsigned long)l);
    return DefWindowProcA(window, message, w, l);
}

TEST(MessageLog, RecordsSaySentPostedOrSelf)
{
    ScratchDir dir;
    logPath = dir.file("log.txt");
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = "MirabeamMsglogTest";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, 0, 0, wc.hInstance, 0);
    ASSERT_TRUE(window);

    PostMessageA(window, PROBE, 1, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window, PROBE, PROBE, PM_REMOVE));
    StandinDispatch(&msg);
    SendMessageA(window, PROBE, 2, 0);
    // The window belongs to the main thread, so this call waits until that thread handles the
    // message, for 5000 ms at the longest.
    std::thread other([window] {
        DWORD_PTR result;
        SendMessageTimeoutA(window, PROBE, 3, 0, SMTO_NORMAL, 5000, &result);
    });
    // A message sent from another thread is delivered only while the receiver is in a message call
    // such as PeekMessageA, so joining first would stall until the send timed out. At most 100
    // waits of 50 ms bound the loop to about 5 seconds.
    for (int i = 0; i < 100 && ReadMessageLog(logPath).size() < 3; ++i) {
        MsgWaitForMultipleObjects(0, 0, FALSE, 50, QS_SENDMESSAGE);
        PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
    }
    other.join();
    AppendMessageLogAs(logPath.c_str(), "press", 7, 1, 0, "-");
    DestroyWindow(window);

    MessageSequence expected = {{"main", PROBE, 1, 0, "posted"},
                                {"main", PROBE, 2, 0, "self"},
                                {"main", PROBE, 3, 0, "sent"},
                                {"press", 7, 1, 0, "-"}};
    EXPECT_SEQUENCE(expected, ReadMessageLog(logPath));
}

TEST(MessageLog, SequencesMatchOnHowAndSkipMissingOptionalEntries)
{
    const MessageSequence got = {{"main", WM_CLOSE, 0, 0, "sent"}, {"main", WM_COMMAND, 5, 0, "posted"}};
    const struct {
        const char *what;
        MessageSequence expected;
        bool same;
    } cases[] = {
        {"how named", {{"main", WM_CLOSE, 0, 0, "sent"}, {"main", WM_COMMAND, 5, 0, "posted"}}, true},
        {"how left open", {{"main", WM_CLOSE, 0, 0}, {"main", WM_COMMAND, 5, 0}}, true},
        {"posted where sent is expected",
         {{"main", WM_CLOSE, 0, 0, "posted"}, {"main", WM_COMMAND, 5, 0}}, false},
        {"optional entries missing before, between and after",
         {Optional({"main", WM_PAINT, 0, 0}), {"main", WM_CLOSE, 0, 0},
          Optional({"main", WM_TIMER, 1, 0}), {"main", WM_COMMAND, 5, 0},
          Optional({"main", WM_TIMER, 1, 0})},
         true},
        {"optional entry present", {{"main", WM_CLOSE, 0, 0}, Optional({"main", WM_COMMAND, 5, 0})},
         true},
        {"required entry missing", {{"main", WM_CLOSE, 0, 0}, {"main", WM_TIMER, 1, 0},
                                    {"main", WM_COMMAND, 5, 0}}, false},
        {"received entry not expected", {{"main", WM_CLOSE, 0, 0}}, false},
        {"other wParam", {{"main", WM_CLOSE, 0, 0}, {"main", WM_COMMAND, 6, 0}}, false},
    };
    for (const auto &c : cases) {
        std::string report;
        EXPECT_EQ(c.same, SameSequence(c.expected, got, &report)) << c.what << "\n" << report;
        // The report must be empty exactly when the sequences match.
        EXPECT_EQ(c.same, report.empty()) << c.what;
    }
}

}  // namespace
