#include "support/standin_process.h"

#include "support/harness.h"

StandInProcess::StandInProcess(const std::string &exe, const std::string &log,
                               const char *window_class, const std::string &extra, int timeout_ms)
    : log_(log)
{
    // extra follows the closing quote directly, so it must bring its own leading space.
    process_ = StartProcess(exe, "\"" + log + "\"" + extra, &pid_);
    if (process_)
        WaitFor([&] { return (window_ = findOwnWindow(window_class)) != 0; }, timeout_ms);
}

StandInProcess::~StandInProcess()
{
    if (window_)
        PostMessageA(window_, WM_CLOSE, 0, 0);
    if (process_ && WaitExit(process_, 5000) == -1)
        TerminateProcess(process_, 1);
    if (process_)
        CloseHandle(process_);
}

HWND StandInProcess::findOwnWindow(const char *window_class) const
{
    for (HWND w = FindWindowExA(0, 0, window_class, 0); w; w = FindWindowExA(0, w, window_class, 0)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        // Another process may own a window of the same class.
        if (pid == pid_)
            return w;
    }
    return 0;
}

MessageSequence StandInProcess::log(std::vector<unsigned> only) const
{
    // The log is read anew on each call, so waitCount's polling sees later messages.
    return FilterMessages(ReadMessageLog(log_), only);
}

std::vector<unsigned> StandInProcess::commands() const
{
    std::vector<unsigned> ids;
    for (const LoggedMessage &m : log({WM_COMMAND}))
        ids.push_back((unsigned)m.wparam);
    return ids;
}

size_t StandInProcess::count(unsigned id) const
{
    size_t n = 0;
    for (unsigned c : commands())
        n += c == id;
    return n;
}

bool StandInProcess::waitCount(unsigned id, size_t n, int timeout_ms) const
{
    return WaitFor([&] { return count(id) >= n; }, timeout_ms);
}
