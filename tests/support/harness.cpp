/*
 * Runs the program under test as a separate process and works it from outside, through its
 * windows, messages, exit code and registry values. A Mirabeam object copies the program, launches
 * it and polls until it is ready; that polling also fills window_, which page(), control() and
 * exitNormally() rely on, so waitWindow() has to succeed before they are used. Destructors end a
 * program still running and delete scratch folders. Most waits are repeated checks with a time
 * limit, whose failure shows in the return value.
 */
#include "support/harness.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include "support/files.h"

std::string BuiltProgramPath() { return WindowsPath(getenv("MIRABEAM_EXE")); }
std::string TestImageProgramPath() { return WindowsPath(getenv("MIRABEAM_TEST_IMAGE_EXE")); }
std::string SupportDir() { return WindowsPath(getenv("MIRABEAM_SUPPORT_DIR")); }

// The high bit of GetVersion() is set on the 95/98/ME family. An unset or other MIRABEAM_WINVER
// expects NT; a mismatch fails the test, but the caller still gets what the system reports.
bool PrefixIsWindows9x()
{
    const char *named = getenv("MIRABEAM_WINVER");
    std::string version = named ? named : "";
    bool expected = version == "win95" || version == "win98" || version == "winme";
    bool reported = (GetVersion() & 0x80000000u) != 0;
    if (reported != expected)
        ADD_FAILURE() << "MIRABEAM_WINVER is \"" << version << "\" but GetVersion() reports the "
                      << (reported ? "95/98/ME" : "NT") << " family";
    return reported;
}

// Works depth first, because RemoveDirectory only removes an empty folder. The search handle is
// closed before that call, as an open one can keep the folder in use.
static void RemoveTree(const std::string &dir)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string full = dir + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                // DeleteFile refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(dir.c_str());
}

ScratchDir::ScratchDir()
{
    static int counter;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char name[MAX_PATH + 64];
    // GetTempPath ends its result with a backslash, so the name follows directly. The process ID
    // separates test programs running side by side, and the counter separates folders made within
    // one clock tick.
    snprintf(name, sizeof name, "%smbtest-%lu-%d-%lu", temp, GetCurrentProcessId(), ++counter,
             GetTickCount());
    CreateDirectoryA(name, 0);
    path_ = name;
}

ScratchDir::~ScratchDir() { RemoveTree(path_); }

void ScratchDir::write(const char *name, const std::string &content) const
{
    WriteWholeFile(file(name), content);
}

std::string ScratchDir::read(const char *name) const { return ReadWholeFile(file(name)); }

// Returns the process handle, which the caller must close, or 0 on failure, when *pid is left as
// it was. The quotes keep a path with spaces together as the first argument.
HANDLE StartProcess(const std::string &exe, const std::string &args, DWORD *pid)
{
    std::string command = "\"" + exe + "\"";
    if (!args.empty())
        command += " " + args;
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    std::string writable = command;
    if (!CreateProcessA(exe.c_str(), &writable[0], 0, 0, FALSE, 0, 0, 0, &si, &pi))
        return 0;
    CloseHandle(pi.hThread);
    if (pid)
        *pid = pi.dwProcessId;
    return pi.hProcess;
}

// Gives -1 for a null handle or a timeout, and leaves the handle open for the caller.
int WaitExit(HANDLE process, int timeout_ms)
{
    if (!process)
        return -1;
    bool ended = WaitFor([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; },
                         timeout_ms);
    if (!ended)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return (int)code;
}

// A zero pid or a null class or title matches any window; found stays 0 when nothing fits.
struct WindowSearch {
    DWORD pid;
    const char *window_class;
    const char *title;
    HWND found;
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so the first match
// wins.
static BOOL CALLBACK MatchWindow(HWND window, LPARAM data)
{
    WindowSearch *search = (WindowSearch *)data;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (search->pid && owner != search->pid)
        return TRUE;
    char text[256];
    if (search->window_class) {
        GetClassNameA(window, text, sizeof text);
        if (lstrcmpA(text, search->window_class) != 0)
            return TRUE;
    }
    if (search->title) {
        GetWindowTextA(window, text, sizeof text);
        if (lstrcmpA(text, search->title) != 0)
            return TRUE;
    }
    search->found = window;
    return FALSE;
}

static HWND FindTopLevel(DWORD pid, const char *window_class, const char *title)
{
    WindowSearch search = {pid, window_class, title, 0};
    EnumWindows(MatchWindow, (LPARAM)&search);
    return search.found;
}

HWND FindMainWindow(DWORD pid) { return FindTopLevel(pid, "Tabs", 0); }

// "#32770" is the system's class for dialogs in general, so the title is needed to narrow the
// search.
HWND FindMessageBox(DWORD pid) { return FindTopLevel(pid, "#32770", "Mirabeam"); }

std::string MessageBoxText(HWND box)
{
    char text[1024] = "";
    // The text control of a system message box has the ID -1, which is 0xFFFF in 16 bits. If the
    // box has gone, the buffer keeps its empty start value.
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

void AnswerMessageBox(HWND box, int button)
{
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(box, button));
}

// Returns "" when no box came in time, but also when its text stayed empty; in the latter case the
// box is still answered. Waiting for the box to close keeps a following call from finding the same
// one again.
std::string ExpectMessageBox(DWORD pid, int button, int timeout_ms)
{
    HWND box = 0;
    if (!WaitFor([&] { return (box = FindMessageBox(pid)) != 0; }, timeout_ms))
        return "";
    /* The text control may be filled just after the box appears. */
    std::string text;
    WaitFor([&] { return !(text = MessageBoxText(box)).empty(); }, 1000);
    AnswerMessageBox(box, button);
    WaitFor([&] { return !IsWindow(box); }, 2000);
    return text;
}

Mirabeam::Mirabeam(const std::string &ini) : process_(0), pid_(0), window_(0)
{
    CopyFileA(BuiltProgramPath().c_str(), exePath().c_str(), FALSE);
    if (!ini.empty())
        dir_.write("MIRABEAM.INI", ini);
}

// Tries a normal exit first, with the command exitNormally() posts. Boxes that come up on the way
// are answered with OK, since an open one could hold up the exit; after 5 seconds the process is
// terminated.
Mirabeam::~Mirabeam()
{
    if (process_ && WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
        HWND window = FindMainWindow(pid_);
        if (window)
            PostMessageA(window, WM_COMMAND, 112, 0);
        WaitFor([&] {
            HWND box = FindMessageBox(pid_);
            if (box)
                AnswerMessageBox(box, IDOK);
            return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
        }, 5000);
        if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
            TerminateProcess(process_, 1);
            // TerminateProcess returns before the process has gone, so this gives it time to
            // release its files.
            WaitForSingleObject(process_, 5000);
        }
    }
    if (process_)
        CloseHandle(process_);
}

bool Mirabeam::launch(const std::string &args)
{
    process_ = StartProcess(exePath(), args, &pid_);
    return process_ != 0;
}

/* What another process asks the program: the answer, or -1 while its
 * user-interface thread takes no messages (still starting, or busy). */
static LRESULT Ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    DWORD_PTR result = 0;
    // The short limit lets waitWindow() get back to checking whether the process has ended.
    if (!SendMessageTimeoutA(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 200, &result))
        return -1;
    return (LRESULT)result;
}

/* Started, for a test, means more than a main window: the tab sheet with
 * its tab control holding every tab and the first page built, the decoder
 * selection done (the Player combo box filled) or a message box up that the
 * test is to answer, and the user-interface thread taking messages. The
 * main window alone is found while the program is still creating it or
 * still opening its decoder, hooks and remote, when a click is lost. */
const char *Mirabeam::programReady()
{
    window_ = FindMainWindow(pid_);
    if (!window_)
        return "no main window";
    HWND sheet = GetDlgItem(window_, 10);
    HWND tabs = sheet ? FindWindowExA(sheet, 0, "SysTabControl32", 0) : 0;
    // The child with ID 0 is the first page: page() finds a page by using its tab index as the
    // control ID.
    if (!tabs || !GetDlgItem(sheet, 0))
        return "tab sheet or first page not built";
    // An unanswered request (-1) and a partly filled tab control both differ from 6. A change in
    // the program's number of tabs needs the same change here, or every start times out.
    if (Ask(tabs, TCM_GETITEMCOUNT) != 6)
        return "tabs not all added, or not answering";
    // Zero or less covers an empty list, no answer and a combo box that does not exist yet.
    if (Ask(GetDlgItem(window_, 12), CB_GETCOUNT) <= 0 && !FindMessageBox(pid_))
        return "no player list and no message box, or not answering";
    return 0;
}

bool Mirabeam::waitWindow(int timeout_ms)
{
    DWORD start = GetTickCount();
    const char *missing;
    while ((missing = programReady()) != 0) {
        bool ended = WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms. Readiness is tested before the limit, so even a limit of 0 gets one check.
        if (ended || (int)(GetTickCount() - start) >= timeout_ms) {
            printf("program not ready after %lu ms: %s\n", GetTickCount() - start,
                   ended ? "it ended" : missing);
            return false;
        }
        Sleep(10);
    }
    DWORD took = GetTickCount() - start;
    if (took > 5000)
        printf("program ready after %lu ms\n", took);
    return true;
}

bool Mirabeam::start(const std::string &args, int timeout_ms)
{
    return launch(args) && waitWindow(timeout_ms);
}

// Runs the same executable again without touching process_ or pid_, so the object goes on
// following the first instance.
int Mirabeam::runSecond(const std::string &args, int timeout_ms)
{
    HANDLE second = StartProcess(exePath(), args);
    int code = WaitExit(second, timeout_ms);
    if (second)
        CloseHandle(second);
    return code;
}

int Mirabeam::exitNormally(int timeout_ms)
{
    // Posted, so the test does not block in the program's exit handling. process_ stays open for
    // the destructor to close.
    PostMessageA(window_, WM_COMMAND, 112, 0);
    return WaitExit(process_, timeout_ms);
}

HWND Mirabeam::page() const
{
    HWND tabsheet = GetDlgItem(window_, 10);
    if (!tabsheet)
        return 0;
    // The answer is the index of the selected tab, the same request ShowTab() makes under the name
    // MSG_GET_SELECTION.
    LRESULT current = SendMessageA(tabsheet, 1028, 0, 0);
    return GetDlgItem(tabsheet, (int)current);
}

// The main window's own controls come before those of the page shown. A control on another page is
// not found, so its tab has to be selected first.
HWND Mirabeam::control(int id) const
{
    HWND found = GetDlgItem(window_, id);
    if (!found) {
        HWND shown = page();
        if (shown)
            found = GetDlgItem(shown, id);
    }
    return found;
}

// Opens the key or creates it with any missing parents; the caller closes the handle, which is 0
// on failure.
static HKEY CreateKey(HKEY root, const char *key)
{
    HKEY handle = 0;
    RegCreateKeyExA(root, key, 0, 0, 0, KEY_ALL_ACCESS, 0, &handle, 0);
    return handle;
}

void SetRegString(HKEY root, const char *key, const char *name, const char *value)
{
    HKEY handle = CreateKey(root, key);
    if (handle) {
        // The stored size includes the terminating zero: "abc" takes 4 bytes.
        RegSetValueExA(handle, name, 0, REG_SZ, (const BYTE *)value, (DWORD)lstrlenA(value) + 1);
        RegCloseKey(handle);
    }
}

void SetRegDword(HKEY root, const char *key, const char *name, DWORD value)
{
    HKEY handle = CreateKey(root, key);
    if (handle) {
        RegSetValueExA(handle, name, 0, REG_DWORD, (const BYTE *)&value, sizeof value);
        RegCloseKey(handle);
    }
}

std::string GetRegString(HKEY root, const char *key, const char *name, bool *found)
{
    if (found)
        *found = false;
    HKEY handle;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return "";
    char data[2048];
    // One byte is held back for the zero added below, because registry strings may be stored
    // without one. A value longer than 2047 bytes makes the query fail and counts as not found.
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(handle, name, 0, &type, (BYTE *)data, &size);
    RegCloseKey(handle);
    if (rc != ERROR_SUCCESS)
        return "";
    if (found)
        *found = true;
    data[size] = 0;
    return std::string(data);
}

static void DeleteTree(HKEY root, const std::string &key)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS)
        return;
    char child[256];
    for (;;) {
        DWORD size = sizeof child;
        // Index 0 is asked for each time, because deleting a child moves the next one into its
        // place; a rising index would skip keys. Children go first, as RegDeleteKey on NT refuses
        // a key that still has subkeys.
        if (RegEnumKeyExA(handle, 0, child, &size, 0, 0, 0, 0) != ERROR_SUCCESS)
            break;
        DeleteTree(handle, child);
    }
    RegCloseKey(handle);
    RegDeleteKeyA(root, key.c_str());
}

void DeleteRegTree(HKEY root, const char *key) { DeleteTree(root, key); }

// Waits at most 5 seconds. A timeout gives 0, which looks the same as an answer of 0.
LRESULT SendToProgram(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result);
    return (LRESULT)result;
}

// TCM_SETCURFOCUS makes an ordinary tab control change its selection and notify its parent, as a
// click does, whereas TCM_SETCURSEL would send no notification.
bool ShowTab(const Mirabeam &program, int index)
{
    enum { ID_TABSHEET = 10, MSG_GET_SELECTION = 1028 };
    HWND tabsheet = GetDlgItem(program.window(), ID_TABSHEET);
    HWND tabs = FindWindowExA(tabsheet, 0, "SysTabControl32", 0);
    if (!tabs)
        return false;
    /* Posted, as a click comes: after what the program has queued before
     * (a remote key on its way, say), not ahead of it as a sent one would. */
    PostMessageA(tabs, TCM_SETCURFOCUS, index, 0);
    // The post returns at once, so both results are awaited: the new selection and the page window
    // whose ID is the tab index.
    return WaitFor([&] {
        return SendToProgram(tabsheet, MSG_GET_SELECTION, 0, 0) == index && GetDlgItem(tabsheet, index);
    });
}
