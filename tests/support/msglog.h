/* Message log of stand-in windows, compared the way Wine's conformance tests
 * compare message sequences: expected and received are printed on mismatch.
 *
 * A stand-in program appends one line per received message to a log file:
 *   "<window tag> <message hex> <wParam hex> <lParam hex> <how>\n"
 * and the test reads the file back. <how> says how the message arrived:
 *   sent    sent by another thread or process (InSendMessage), the sender waits;
 *   posted  taken from the queue by the stand-in's loop (StandinDispatch);
 *   self    sent by the stand-in's own thread (a child's notification, a
 *           message DefWindowProc or the system generates in the call);
 *   -       a record of the stand-in's own, not a message.
 * Expected sequences may leave how empty (any) and mark entries optional, as
 * Wine's message tests do: an optional entry that is not there is skipped. */
#ifndef MIRABEAM_TEST_MSGLOG_H
#define MIRABEAM_TEST_MSGLOG_H

#include <stddef.h>
#include <windows.h>
#include <string>
#include <vector>

struct LoggedMessage {
    std::string window;  /* tag of the receiving window, e.g. "main" or "button:1003" */
    unsigned message;
    unsigned long wparam;
    unsigned long lparam;
    std::string how;       /* "sent", "posted", "self", "-"; in an expected entry "" = any */
    bool optional = false; /* expected entry that may be missing */
};

/* An expected entry that may be missing from what was received. */
inline LoggedMessage Optional(LoggedMessage m)
{
    m.optional = true;
    return m;
}

typedef std::vector<LoggedMessage> MessageSequence;

/* Writer side, used inside stand-ins: appends one record (opens, writes,
 * closes). Called from a window procedure, it tells how the message being
 * handled arrived; AppendMessageLogAs takes that from the caller ("-" for a
 * record that is no message). */
void AppendMessageLog(const char *log_path, const char *window, unsigned message,
                      unsigned long wparam, unsigned long lparam);
void AppendMessageLogAs(const char *log_path, const char *window, unsigned message,
                        unsigned long wparam, unsigned long lparam, const char *how);

/* A stand-in's message loop: dispatches msg and remembers it meanwhile, so
 * that the window procedure's log records it as posted. */
void StandinDispatch(const MSG *msg);

/* The log path a stand-in was started with: its first command-line argument
 * (quotes removed), else the environment variable env_name (null: none), else
 * empty. Cut to nothing rather than past size. */
void StandinLogPath(const char *command_line, const char *env_name, char *out, size_t size);

/* What every stand-in window does with the messages it has no use for: its
 * clean-up timer (id 1, set so that a copy a test left behind goes away) and
 * WM_DESTROY end the program; the rest goes to DefWindowProcA. */
enum { STANDIN_TIMER_LEFT_BEHIND = 1 };
LRESULT StandinDefaultProc(HWND window, UINT message, WPARAM w, LPARAM l);

/* Reader side. */
MessageSequence ReadMessageLog(const std::string &log_path);
/* Only the records whose message is one of those given (empty = all). */
MessageSequence FilterMessages(const MessageSequence &all, const std::vector<unsigned> &messages);
std::string FormatSequence(const MessageSequence &seq);
/* True when got matches expected entry by entry (window, message, wParam,
 * lParam, and how where the expected entry names it), optional expected
 * entries skipped where got lacks them; else fills *report with both. */
bool SameSequence(const MessageSequence &expected, const MessageSequence &got, std::string *report);

/* gtest helper: EXPECT_TRUE(SequenceMatches(expected, got)) prints both on failure. */
#define EXPECT_SEQUENCE(expected, got)                                   \
    do {                                                                 \
        std::string report_;                                             \
        EXPECT_TRUE(SameSequence((expected), (got), &report_)) << report_; \
    } while (0)

#endif
