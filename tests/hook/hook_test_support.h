/* Shared pieces of the hook tests: a stand-in main window of class "Tabs"
 * that records what the hook library posts to it, the built hook library,
 * and the receiver program in which the library runs as in any other
 * process. */
#ifndef MIRABEAM_TEST_HOOK_SUPPORT_H
#define MIRABEAM_TEST_HOOK_SUPPORT_H

#include <windows.h>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/harness.h"
#include "support/msglog.h"

struct Posted {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};
bool operator==(const Posted &a, const Posted &b);
std::string Describe(const std::vector<Posted> &posted);

/* The main window: class "Tabs" with its eight slots, hidden. */
class MainWindowStandIn {
public:
    MainWindowStandIn();
    ~MainWindowStandIn();
    HWND window() const { return window_; }
    void setSlot(int offset, LONG value) { SetWindowLongA(window_, offset, value); }
    LONG slot(int offset) const { return GetWindowLongA(window_, offset); }
    /* Dispatches this thread's queue and returns the private messages that
     * reached the window since the last call. */
    std::vector<Posted> takePosted();
    void destroy();

private:
    HWND window_;
};

/* A hidden top-level window with this class (registered as needed) or any
 * class of ours, and this title; null class and title mean none. */
class TopWindow {
public:
    TopWindow(const char *window_class, const char *title);
    ~TopWindow();
    HWND window() const { return window_; }

private:
    HWND window_;
};

/* Windows path of the built mirabeam.dll. */
std::string HookLibraryPath();

/* The receiver program (hook_receiver.exe) with its three windows. */
class Receiver {
public:
    Receiver();
    ~Receiver();
    bool started() const { return target_ != 0; }
    HWND target() const { return target_; }
    HWND other() const { return other_; }
    HWND playcenter() const { return playcenter_; }
    /* Posts the message, then a marker message, and returns what the
     * receiver took from its queue in between (empty after a time-out,
     * with *arrived false). */
    MessageSequence post(HWND to, UINT message, WPARAM wparam, LPARAM lparam, bool *arrived);

private:
    ScratchDir dir_;
    std::string log_;
    HANDLE process_;
    HWND target_, other_, playcenter_;
    unsigned rounds_;
    size_t seen_;
};

#endif
