/* A player stand-in running for a whole-program test, found by its window,
 * with its message log; ended by the destructor. WinAmpPlaying installs the
 * WinAmp stand-in beside a program copy and sets what it plays. */
#ifndef MIRABEAM_TEST_RUNNING_PLAYER_H
#define MIRABEAM_TEST_RUNNING_PLAYER_H

#include <windows.h>
#include <string>

#include "support/harness.h"
#include "support/installers.h"

struct RunningPlayer {
    HANDLE process = 0;
    std::string log;
    HWND window = 0;
    /* Starts exe with its log and waits for its window (class and title,
     * either may be null); a failure of the test when none comes. */
    bool start(const std::string &exe, const std::string &log_path, const char *window_class,
               const char *title);
    /* How many WM_COMMANDs id it had, and how many WM_USER queries. */
    size_t commands(unsigned id) const;
    int queries(LPARAM query) const;
    RunningPlayer() = default;
    RunningPlayer(const RunningPlayer &) = delete;
    RunningPlayer &operator=(const RunningPlayer &) = delete;
    ~RunningPlayer();
};

struct WinAmpPlaying {
    TestInstall install;
    RunningPlayer player;
    /* Installed into the program's folder and registered as WinAmp. */
    bool start(const Mirabeam &program);
    /* Its state (1 playing, 3 paused, 0 stopped), track and time. */
    void set(int state, int position, int ms);
};

#endif
