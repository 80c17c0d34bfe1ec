#include "support/running_player.h"

#include <gtest/gtest.h>

#include "support/msglog.h"
#include "support/player_standin/player_status.h"

bool RunningPlayer::start(const std::string &exe, const std::string &log_path,
                          const char *window_class, const char *title)
{
    log = log_path;
    process = StartProcess(exe, "\"" + log + "\"");
    /* A busy machine may take a while to start a process: the bound only
     * limits how long a failing start takes. */
    if (process && WaitFor([&] { return (window = FindWindowA(window_class, title)) != 0; }, 30000))
        return true;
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

RunningPlayer::~RunningPlayer()
{
    if (process && WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
        TerminateProcess(process, 1);
    if (process)
        CloseHandle(process);
}

bool WinAmpPlaying::start(const Mirabeam &program)
{
    std::string exe = InstallPlayerProgram(install, program.dir().file("winamp"), "WINAMP.EXE");
    RegisterAppPath(install, "WINAMP.EXE", exe);
    return player.start(exe, program.dir().file("winamp.log"), "Winamp v1.x", 0);
}

void WinAmpPlaying::set(int state, int position, int ms)
{
    PostMessageA(player.window, STANDIN_SET_WINAMP_STATE, (WPARAM)state, position);
    PostMessageA(player.window, STANDIN_SET_WINAMP_TIME, (WPARAM)ms, 0);
}
