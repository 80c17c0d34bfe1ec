/* A stand-in program (a player, a vendor's remote software) started with
 * its message log and found by a window of its own process; asked to close
 * and, if it does not, ended by the destructor. */
#ifndef MIRABEAM_TEST_STANDIN_PROCESS_H
#define MIRABEAM_TEST_STANDIN_PROCESS_H

#include <windows.h>
#include <string>
#include <vector>

#include "support/msglog.h"

class StandInProcess {
public:
    /* Starts exe with the log path (and extra arguments) and waits, bounded,
     * for its window of window_class; window() is null if none came. */
    StandInProcess(const std::string &exe, const std::string &log, const char *window_class,
                   const std::string &extra = "", int timeout_ms = 10000);
    ~StandInProcess();
    StandInProcess(const StandInProcess &) = delete;
    StandInProcess &operator=(const StandInProcess &) = delete;

    HWND window() const { return window_; }
    /* The logged messages, only those named (all when empty). */
    MessageSequence log(std::vector<unsigned> only) const;
    /* The wParams of its WM_COMMANDs, in order, and how many were id. */
    std::vector<unsigned> commands() const;
    size_t count(unsigned id) const;
    /* Waits until it had at least n WM_COMMANDs id. */
    bool waitCount(unsigned id, size_t n, int timeout_ms = 5000) const;

private:
    HWND findOwnWindow(const char *window_class) const;
    std::string log_;
    HANDLE process_ = 0;
    DWORD pid_ = 0;
    HWND window_ = 0;
};

#endif
