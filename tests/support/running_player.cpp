#include "support/running_player.h"

#include <gtest/gtest.h>

#include "support/msglog.h"
#include "support/player_standin/player_status.h"

bool RunningPlayer::start(const std::string &exe, const std::string &log_path,
                          const char *window_class, const char *title)
{
    log = log_path;
    DWORD started = GetTickCount();
    process = StartProcess(exe, "\"" + log + "\"", &pid);
    /* A busy machine may take a while to start a process: the bound only
     * limits how long a failing start takes. */
    auto own_window = [&] {
        // Class and title may also match a window of another process, so the search goes on until
        // the process id matches too.
        for (HWND w = FindWindowExA(0, 0, window_class, title); w;
             w = FindWindowExA(0, w, window_class, title)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid)
                return w;
        }
        return (HWND)0;
    };
    // The condition itself stores the window; after a timeout it is 0, and the destructor then
    // posts no WM_CLOSE.
    if (process && WaitFor([&] { return (window = own_window()) != 0; }, 30000)) {
        if (GetTickCount() - started > 5000)
            printf("%s took %lu ms to show its window\n", exe.c_str(), GetTickCount() - started);
        return true;
    }
    DWORD code = STILL_ACTIVE;
    if (process)
        GetExitCodeProcess(process, &code);
    ADD_FAILURE() << exe << " shows no window; "
                  << (code == STILL_ACTIVE ? "it still runs" : "it ended with " + std::to_string(code));
    return false;
}

size_t RunningPlayer::commands(unsigned id) const
{
    size_t n = 0;
    for (const LoggedMessage &m : FilterMessages(ReadMessageLog(log), {WM_COMMAND}))
        n += m.wparam == id;
    return n;
}

int RunningPlayer::queries(LPARAM query) const
{
    int n = 0;
    for (const LoggedMessage &m : ReadMessageLog(log))
        n += m.message == WM_USER && m.lparam == (unsigned long)query;
    return n;
}

namespace {

HWND FocusOf(HWND window)
{
    GUITHREADINFO info;
    ZeroMemory(&info, sizeof info);
    // GetGUIThreadInfo fails unless cbSize is set.
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, 0), &info) ? info.hwndFocus : 0;
}

}  // namespace

bool RunningPlayer::front()
{
    ShowWindow(window, SW_SHOWNORMAL);
    // Windows may refuse or delay a change of foreground, so it is asked for up to five times,
    // with 2 s each, about 10 s in all.
    for (int attempt = 0; attempt < 5; ++attempt) {
        SetForegroundWindow(window);
        if (WaitFor([&] { return GetForegroundWindow() == window && FocusOf(window) != 0; }, 2000))
            return true;
    }
    return false;
}

RunningPlayer::~RunningPlayer()
{
    if (process && window && WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
        PostMessageA(window, WM_CLOSE, 0, 0);
    // WM_CLOSE gets 5 s to work before the process is ended by force; the handle must stay open
    // until after that.
    if (process && WaitExit(process, 5000) == -1)
        TerminateProcess(process, 1);
    if (process)
        CloseHandle(process);
}

bool WinAmpPlaying::start(const Mirabeam &program, bool playing)
{
    std::string exe = InstallPlayerProgram(install, program.dir().file("winamp"), "WINAMP.EXE");
    RegisterAppPath(install, "WINAMP.EXE", exe);
    // The child inherits this process's environment when it starts. The variable is removed right
    // after, also when the start failed, so that a later player does not begin playing.
    if (playing)
        SetEnvironmentVariableA(WINAMP_PLAYING_ENV, "1");
    bool started = player.start(exe, program.dir().file("winamp.log"), "Winamp v1.x", 0);
    SetEnvironmentVariableA(WINAMP_PLAYING_ENV, 0);
    return started;
}

size_t WinAmpPlaying::clicks() const
{
    return FilterMessages(ReadMessageLog(player.log), {WM_LBUTTONDOWN}).size();
}

void WinAmpPlaying::fillScreen()
{
    SetWindowPos(player.window, 0, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool WinAmpPlaying::startInstalled(const std::string &folder)
{
    std::string exe = InstallPlayerAsInstaller(install, folder, "WINAMP.EXE");
    return player.start(exe, folder + "\\winamp.log", "Winamp v1.x", 0);
}

void WinAmpPlaying::set(int state, int position, int ms)
{
    // Both are posted, so this returns before the player has taken them; a query sent at once may
    // still get the old values.
    PostMessageA(player.window, STANDIN_SET_WINAMP_STATE, (WPARAM)state, position);
    PostMessageA(player.window, STANDIN_SET_WINAMP_TIME, (WPARAM)ms, 0);
}

void WinAmpPlaying::caption(const std::string &text)
{
    SetWindowTextA(player.window, text.c_str());
}

void WinAmpPlaying::scroll(int ms)
{
    // Sent, not posted: on return the player has already changed its caption.
    SendMessageA(player.window, STANDIN_SET_WINAMP_SCROLL, (WPARAM)ms, 0);
}
