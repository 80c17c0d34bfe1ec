/* A player stand-in running for a whole-program test, found by a window of
 * its own process, with its message log; asked to close by the destructor,
 * and ended if it does not. WinAmpPlaying is the WinAmp stand-in of every
 * whole-program test: installed, running, told what it plays. */
#ifndef MIRABEAM_TEST_RUNNING_PLAYER_H
#define MIRABEAM_TEST_RUNNING_PLAYER_H

#include <windows.h>
#include <string>

#include "support/harness.h"
#include "support/installers.h"

struct RunningPlayer {
    HANDLE process = 0;
    DWORD pid = 0;
    std::string log;
    HWND window = 0;
    /* Starts exe with its log and waits for its window (class and title,
     * either may be null); a failure of the test when none comes. A start
     * that takes long is printed. */
    bool start(const std::string &exe, const std::string &log_path, const char *window_class,
               const char *title);
    /* How many WM_COMMANDs id it had, and how many WM_USER queries. */
    size_t commands(unsigned id) const;
    int queries(LPARAM query) const;
    /* Shown and brought to the front, as a user's click would, its
     * activation handled (the focus is where it puts it). */
    bool front();
    RunningPlayer() = default;
    RunningPlayer(const RunningPlayer &) = delete;
    RunningPlayer &operator=(const RunningPlayer &) = delete;
    ~RunningPlayer();
};

struct WinAmpPlaying {
    TestInstall install;
    RunningPlayer player;
    /* Installed into the program's folder and registered under App Paths;
     * playing: it plays track 1 from its start, the time running on. */
    bool start(const Mirabeam &program, bool playing = false);
    /* Installed into folder as WinAmp's installer leaves it (the open
     * command only), for a test that starts it before the program. */
    bool startInstalled(const std::string &folder);
    /* Its state (1 playing, 3 paused, 0 stopped), track and time. */
    void set(int state, int position, int ms);
    /* Its caption, as WinAmp writes the playing track there. */
    void caption(const std::string &text);
    /* "Scroll title in the taskbar": the caption turns a character every ms
     * (0: off, the caption whole again). */
    void scroll(int ms);
    /* How many WM_COMMANDs id it had, and how many presses of the left
     * button reached it. */
    size_t commands(unsigned id) const { return player.commands(id); }
    size_t clicks() const;
    /* Fills the screen, as a player in full screen does. */
    void fillScreen();
    bool front() { return player.front(); }
    HWND window() const { return player.window; }
};

#endif
