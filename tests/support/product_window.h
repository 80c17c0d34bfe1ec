/* In-process test set-up for code that works on the main window: a window
 * with the main window's slots, Decoder and Player combo boxes and a tab
 * sheet stand-in that counts MSG_REFRESH, an INI file of its own, and a
 * watcher that answers the program's message boxes from another thread.
 * Links with the product library. */
#ifndef MIRABEAM_TEST_PRODUCT_WINDOW_H
#define MIRABEAM_TEST_PRODUCT_WINDOW_H

#include <windows.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/harness.h"

/* Creates the stand-in main window and makes it mainWindow; points iniPath
 * at a fresh INI file; restores both, the settings and the selections on
 * destruction. */
class ProductWindow {
public:
    ProductWindow();
    ~ProductWindow();
    HWND window() const { return window_; }
    std::vector<std::string> comboItems(int id) const;
    int comboSelection(int id) const;
    int refreshCount() const;
    const ScratchDir &dir() const { return dir_; }
    std::string ini() const { return dir_.file("MIRABEAM.INI"); }
    /* The INI file's text as it is on disk. */
    std::string iniText() const { return dir_.read("MIRABEAM.INI"); }

private:
    ScratchDir dir_;
    HWND window_;
    std::vector<int> savedSettings_;
    char savedIni_[260];
};

/* Answers every "Mirabeam" box of this process with button, recording the
 * texts; before answering, runs before_answer (if set) with the box. */
class BoxAnswerer {
public:
    explicit BoxAnswerer(int button, std::function<void(HWND)> before_answer = nullptr);
    ~BoxAnswerer();
    std::vector<std::string> texts();

private:
    void run();
    int button_;
    std::function<void(HWND)> before_;
    std::mutex lock_;
    std::vector<std::string> texts_;
    volatile bool stop_;
    std::thread thread_;
};

/* Dispatches this thread's pending messages for ms milliseconds. */
void PumpMessages(int ms);

#endif
