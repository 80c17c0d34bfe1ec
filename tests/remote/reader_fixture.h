/* What the reader tests watch: the keys posted to the main window, the
 * message boxes shown, and the process's CPU time, threads and handles. */
#ifndef MIRABEAM_TEST_READER_FIXTURE_H
#define MIRABEAM_TEST_READER_FIXTURE_H

#include <windows.h>

#include <string>
#include <vector>

struct PostedKey {
    int code;
    double at_ms;  /* NowMs() when the window got it */
    int sender;    /* the remote type + 1 that the reader put in lParam */
};

/* A window standing in for the main window: set as mainWindow, it records
 * every MSG_REMOTE_KEY (keys, and the number of releases apart). Its child combo box, with three entries, stands for
 * the Remote page's port selection (RemoteHooks.show_port selects in it). */
class KeyWindow {
public:
    KeyWindow();
    ~KeyWindow();
    HWND window() const { return window_; }
    HWND portCombo() const { return combo_; }

    /* Pumps messages until count keys have come or timeout_ms passed. */
    const std::vector<PostedKey> &waitKeys(size_t count, int timeout_ms);
    /* Pumps messages for ms. */
    void pump(int ms);
    const std::vector<PostedKey> &keys() const;
    std::vector<int> codes() const;
    int releases() const;
    void clear();

private:
    HWND window_;
    HWND combo_;
    void (*savedShowPort_)(int port);
};

/* Answers every "Mirabeam" box of this process with OK and keeps its text. */
class BoxWatcher {
public:
    BoxWatcher();
    ~BoxWatcher();
    std::vector<std::string> texts();

private:
    static DWORD WINAPI Run(LPVOID self);
    HANDLE thread_;
    HANDLE stop_;
    CRITICAL_SECTION lock_;
    std::vector<std::string> texts_;
};

/* User plus kernel time of this process, in ms. */
double ProcessCpuMs();
/* CPU time the process uses while the calling thread sleeps for ms. */
double CpuWhileSleeping(int ms);
int ProcessThreadCount();
int ProcessHandleCount();  /* -1 where the system cannot tell */

#endif
