/* Helpers for whole-program tests: a private copy of mirabeam.exe in its own
 * folder, started as its own process, driven and ended like a user would. */
#ifndef MIRABEAM_TEST_HARNESS_H
#define MIRABEAM_TEST_HARNESS_H

#include <windows.h>
#include <string>

/* Full Windows path of the built mirabeam.exe (from MIRABEAM_EXE). */
std::string BuiltProgramPath();
/* The tests' variant of it that carries a made-up Dxr2 microcode image
 * (from MIRABEAM_TEST_IMAGE_EXE), for the tests that install the image. */
std::string TestImageProgramPath();
/* Folder holding the test support programs (stand-ins), from MIRABEAM_SUPPORT_DIR. */
std::string SupportDir();

/* True when the run's Wine prefix reports a Windows of the 95/98/ME family,
 * as do the programs of the test that have no AppDefaults entry of their
 * own. The runner names the prefix's version in MIRABEAM_WINVER (unset:
 * Wine's NT default); this process's GetVersion() must agree, else the
 * test fails here. Ask it in a process without an AppDefaults entry. */
bool PrefixIsWindows9x();

/* A fresh folder under the temporary folder; removed with its files by the destructor. */
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string &path() const { return path_; }
    std::string file(const char *name) const { return path_ + "\\" + name; }
    void write(const char *name, const std::string &content) const;
    std::string read(const char *name) const;

private:
    std::string path_;
};

/* Polls cond every 10 ms until it holds or timeout_ms passes. The default
 * is generous: it bounds only how long a failing wait takes. */
template <class F> bool WaitFor(F cond, int timeout_ms = 10000)
{
    for (int waited = 0;; waited += 10) {
        if (cond())
            return true;
        if (waited >= timeout_ms)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
}

/* Starts a program and returns its process handle (or null). */
HANDLE StartProcess(const std::string &exe, const std::string &args, DWORD *pid = 0);
/* Waits for a process to end; returns its exit code or -1 on timeout. */
int WaitExit(HANDLE process, int timeout_ms = 5000);

/* SendMessage that gives up after 5 s or on a hung window; the result, 0
 * when it gave up. */
LRESULT SendToProgram(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* mirabeam.exe copied into a scratch folder, so that its INI file is its own. */
class Mirabeam {
public:
    /* ini: contents of MIRABEAM.INI written beside the copy before start ("" = none). */
    explicit Mirabeam(const std::string &ini = "");
    ~Mirabeam();  /* ends the program if it still runs, answering its boxes */

    /* Starts it with args; returns once it is ready for a test (its tab
     * sheet and first page built, the decoder selected or a message box up,
     * taking messages), false when not within timeout_ms. */
    bool start(const std::string &args = "", int timeout_ms = 30000);
    /* Starts it with args without waiting for anything. */
    bool launch(const std::string &args = "");
    /* Waits until the launched process is ready as start() says. */
    bool waitWindow(int timeout_ms = 30000);
    /* Starts a second instance with args and returns its exit code. */
    int runSecond(const std::string &args, int timeout_ms = 10000);
    /* Chooses "Exit" from the tray menu's command and waits for the end. */
    int exitNormally(int timeout_ms = 10000);

    HWND window() const { return window_; }
    HANDLE process() const { return process_; }
    DWORD pid() const { return pid_; }
    const ScratchDir &dir() const { return dir_; }
    std::string iniPath() const { return dir_.file("MIRABEAM.INI"); }
    std::string exePath() const { return dir_.file("MIRABEAM.EXE"); }
    /* A control of the main window, or of the tab page shown. */
    HWND control(int id) const;
    HWND page() const;  /* the current page window inside the tab sheet */

private:
    const char *programReady();  /* null when ready, else what is missing */
    ScratchDir dir_;
    HANDLE process_;
    DWORD pid_;
    HWND window_;
};

/* Top-level window of class "Tabs" owned by pid, or null. */
HWND FindMainWindow(DWORD pid);

/* Message boxes captioned "Mirabeam" of process pid (0 = any). */
HWND FindMessageBox(DWORD pid = 0);
std::string MessageBoxText(HWND box);
/* Presses the box's button: IDOK, IDYES or IDNO. */
void AnswerMessageBox(HWND box, int button);
/* Waits for a box, returns its text and answers it; "" when none came. */
std::string ExpectMessageBox(DWORD pid, int button, int timeout_ms = 5000);

/* Registry helpers for test set-up; keys are created as needed. */
void SetRegString(HKEY root, const char *key, const char *name, const char *value);
void SetRegDword(HKEY root, const char *key, const char *name, DWORD value);
std::string GetRegString(HKEY root, const char *key, const char *name, bool *found = 0);
void DeleteRegTree(HKEY root, const char *key);

/* Picks tab index of the program's settings window as a click on it would
 * (the tab control notifies the sheet); true once that tab's page is shown. */
bool ShowTab(const Mirabeam &program, int index);

#endif
