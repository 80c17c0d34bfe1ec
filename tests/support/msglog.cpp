
/*
 * Records the messages windows receive, reads the records back and compares them with what was
 * expected. StandinDispatch() keeps the message being dispatched in static data, which
 * AppendMessageLog() consults through Arrival() to tell how a message came. ReadMessageLog() turns
 * the file into entries that FilterMessages() can narrow and SameSequence() compares. The static
 * data has no lock, so one thread should do the dispatching and logging.
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "support/msglog.h"

/* The queued message the loop of this thread is dispatching, if any. */
static MSG dispatching;
// At 0 the contents of dispatching are stale and Arrival() ignores them.
static int dispatchDepth;

void StandinDispatch(const MSG *msg)
{
    // A window procedure may run a loop of its own that comes back here, so the outer message is
    // saved and put back afterwards.
    MSG outer = dispatching;
    dispatching = *msg;
    ++dispatchDepth;
    DispatchMessageA(msg);
    --dispatchDepth;
    dispatching = outer;
}

static const char *Arrival(unsigned message, unsigned long wparam, unsigned long lparam)
{
    // Asked first, because a message sent by another thread can come in while a posted one is
    // still being handled.
    if (InSendMessage())
        return "sent";
    // Handling a posted message can set off others in the same call. A WM_DESTROY caused by a
    // posted WM_COMMAND differs from the remembered message and so counts as "self".
    if (dispatchDepth > 0 && dispatching.message == message &&
        (unsigned long)dispatching.wParam == wparam && (unsigned long)dispatching.lParam == lparam)
        return "posted";
    return "self";
}

void AppendMessageLog(const char *log_path, const char *window, unsigned message,
                      unsigned long wparam, unsigned long lparam)
{
    AppendMessageLogAs(log_path, window, message, wparam, lparam, Arrival(message, wparam, lparam));
}

void AppendMessageLogAs(const char *log_path, const char *window, unsigned message,
                        unsigned long wparam, unsigned long lparam, const char *how)
{
    if (!log_path || !*log_path)
        return;
    char line[256];
    int n = snprintf(line, sizeof line, "%s %x %lx %lx %s\n", window, message, wparam, lparam, how);
    // snprintf returns the length it needed, so 256 or more means a cut line; such a record is
    // dropped whole.
    if (n <= 0 || n >= (int)sizeof line)
        return;
    /* Opened per record so that the reader sees every line at once; several
     * windows of one stand-in may log, so retry briefly on sharing errors. */
    for (int attempt = 0; attempt < 50; ++attempt) {
        // FILE_APPEND_DATA puts the write at the end of the file. Sharing only for reading makes a
        // second writer's open fail, and it tries again after 2 ms; after 50 failures the record
        // is lost without notice.
        HANDLE file = CreateFileA(log_path, FILE_APPEND_DATA, FILE_SHARE_READ, 0, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, 0);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written;
            WriteFile(file, line, (DWORD)n, &written, 0);
            CloseHandle(file);
            return;
        }
        Sleep(2);
    }
}

void StandinLogPath(const char *cmd, const char *env_name, char *out, size_t size)
{
    out[0] = 0;
    if (*cmd == '"') {
        // The program name comes first on the command line and is skipped; inside quotes it may
        // contain spaces.
        for (++cmd; *cmd && *cmd != '"'; ++cmd) {
        }
        if (*cmd)
            ++cmd;
    } else {
        while (*cmd && *cmd != ' ' && *cmd != '\t')
            ++cmd;
    }
    while (*cmd == ' ' || *cmd == '\t')
        ++cmd;
    if (*cmd) {
        bool quoted = *cmd == '"';
        if (quoted)
            ++cmd;
        size_t n = 0;
        while (cmd[n] && (quoted ? cmd[n] != '"' : cmd[n] != ' '))
            ++n;
        // An argument that does not fit with its terminator leaves out empty, and the environment
        // variable is not tried instead.
        if (n < size) {
            memcpy(out, cmd, n);
            out[n] = 0;
        }
        return;
    }
    if (env_name) {
        DWORD n = GetEnvironmentVariableA(env_name, out, (DWORD)size);
        // For a buffer that is too small the call returns the size needed, and the contents of out
        // cannot be relied on.
        if (n >= size)
            out[0] = 0;
    }
}

LRESULT StandinDefaultProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_TIMER:
        // DestroyWindow brings WM_DESTROY to this procedure, which posts the quit message that
        // ends the loop.
        if (w == STANDIN_TIMER_LEFT_BEHIND)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

MessageSequence ReadMessageLog(const std::string &log_path)
{
    MessageSequence seq;
    FILE *f = fopen(log_path.c_str(), "r");
    if (!f)
        return seq;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        char window[128], how[16] = "-";
        unsigned message;
        unsigned long wparam, lparam;
        // Four fields are enough; without the fifth, how stays "-". The widths leave room for the
        // terminators, and since %s stops at a blank, a window tag must not contain one.
        if (sscanf(line, "%127s %x %lx %lx %15s", window, &message, &wparam, &lparam, how) >= 4)
            seq.push_back(LoggedMessage{window, message, wparam, lparam, how});
    }
    fclose(f);
    return seq;
}

MessageSequence FilterMessages(const MessageSequence &all, const std::vector<unsigned> &messages)
{
    if (messages.empty())
        return all;
    MessageSequence out;
    for (const LoggedMessage &m : all)
        for (unsigned wanted : messages)
            if (m.message == wanted) {
                out.push_back(m);
                // Stops a message number listed twice in messages from copying the record twice.
                break;
            }
    return out;
}

static std::string FormatOne(const LoggedMessage &m)
{
    char text[200];
    snprintf(text, sizeof text, "%s %04x %08lx %08lx %s%s", m.window.c_str(), m.message, m.wparam,
             m.lparam, m.how.empty() ? "*" : m.how.c_str(), m.optional ? " (optional)" : "");
    return text;
}

std::string FormatSequence(const MessageSequence &seq)
{
    std::string out;
    for (const LoggedMessage &m : seq)
        out += "  " + FormatOne(m) + "\n";
    return out.empty() ? "  (none)\n" : out;
}

static bool Matches(const LoggedMessage &e, const LoggedMessage &g)
{
    return e.window == g.window && e.message == g.message && e.wparam == g.wparam &&
           e.lparam == g.lparam && (e.how.empty() || e.how == g.how);
}

bool SameSequence(const MessageSequence &expected, const MessageSequence &got, std::string *report)
{
    size_t e = 0, g = 0;
    bool same = true;
    while (same && (e < expected.size() || g < got.size())) {
        // A match is taken before an optional entry is skipped, and there is no going back. With A
        // (optional), B expected and only B received, A is skipped, B matches and both indexes
        // reach the end.
        if (e < expected.size() && g < got.size() && Matches(expected[e], got[g])) {
            ++e;
            ++g;
        } else if (e < expected.size() && expected[e].optional) {
            ++e;
        } else {
            same = false;
        }
    }
    if (!same && report)
        *report = "message sequences differ at expected entry " + std::to_string(e) +
                  ", received entry " + std::to_string(g) + "\nexpected:\n" +
                  FormatSequence(expected) + "received:\n" + FormatSequence(got);
    return same;
}
