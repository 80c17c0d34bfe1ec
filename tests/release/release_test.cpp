/* The release as a Windows user gets it: the setup program installs,
 * installs over a running older copy and uninstalls, silently and through
 * its windows, in whichever mode (NT or Windows 98) the prefix is set to. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "support/encore_driver_folder.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/screenshot.h"

namespace {

// The spaces put quoting to the test in command lines and registry entries. Clean deletes this
// folder with its contents before and after a test, so it must not name a folder that holds
// anything else.
const char kInstallDir[] = "C:\\Mirabeam Release Test";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mirabeam";
const char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kX10Pc[] = "Software\\X10\\RFMouse\\PC";
// These numbers have to agree with the program's own control ids and messages. Tabs count from 0,
// so TAB_ABOUT is the last of the five that start() waits for.
enum { CMD_EXIT = 112, ID_TABSHEET = 10, MSG_GET_SELECTION = 1028, ID_RUN_AT_STARTUP = 22,
       TAB_PROGRAM = 0, TAB_ABOUT = 4, X10_REMOTE = 3 };

std::string Env(const char *name) { return WindowsPath(getenv(name)); }

std::string SetupPath() { return Env("MIRABEAM_SETUP"); }
std::string ManualPath() { return Env("MIRABEAM_SOURCE_DIR") + "\\resources\\manual.htm"; }

/* A text file as the release carries it: CRLF line ends. */
std::string DosText(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

/* The version the release file is named by: mirabeam-<version>-setup.exe. */
std::string VersionOfFileName()
{
    // Searching from the end skips folders of the same name:
    // Z:\mirabeam-src\mirabeam-1.2-setup.exe gives 1.2.
    std::string path = SetupPath();
    size_t start = path.rfind("mirabeam-");
    size_t end = path.rfind("-setup.exe");
    // The 9 is the length of "mirabeam-". For mirabeam-setup.exe the end is found at 8, before
    // start + 9, and the unsigned length below would wrap around; such a name gives "" instead.
    if (start == std::string::npos || end == std::string::npos || end <= start + 9)
        return "";
    return path.substr(start + 9, end - start - 9);
}

// GetVersion sets its top bit on the Windows 9x family and leaves it clear on NT.
bool Windows98Mode() { return (GetVersion() & 0x80000000u) != 0; }

std::string InstalledFile(const char *name) { return std::string(kInstallDir) + "\\" + name; }

// True for folders as well as files; the tests use it for both.
bool Exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != 0xFFFFFFFFu; }

/* Names in a folder, sorted, without "." and "..". */
std::vector<std::string> FolderNames(const std::string &dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // The search returns names in whatever order the file system has, while the tests compare
    // whole lists. The order ignores case, so MIRABEAM.INI comes before "my remote notes.txt".
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            if (lstrcmpiA(names[j].c_str(), names[i].c_str()) < 0)
                std::swap(names[i], names[j]);
    return names;
}

// Works from the inside out, because RemoveDirectoryA takes only an empty folder. A folder that
// does not exist yields no names and the last call just fails, so Clean can call this in any
// state.
void RemoveTree(const std::string &dir)
{
    for (const std::string &name : FolderNames(dir)) {
        std::string full = dir + "\\" + name;
        if (GetFileAttributesA(full.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(full);
        } else {
            // A read-only file cannot be deleted until the attribute is cleared.
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(full.c_str());
        }
    }
    RemoveDirectoryA(dir.c_str());
}

// Any failure to open the key counts as its absence.
bool KeyExists(HKEY root, const char *key)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

bool GetRegDword(HKEY root, const char *key, const char *name, DWORD *value)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    // The size limits the read to four bytes: a longer value makes the query fail, and a short one
    // of another type is refused by the type check. *value is meaningful only when the result is
    // true.
    DWORD type = 0, size = sizeof *value;
    bool ok = RegQueryValueExA(handle, name, 0, &type, (BYTE *)value, &size) == ERROR_SUCCESS &&
              type == REG_DWORD;
    RegCloseKey(handle);
    return ok;
}

void DeleteRegValue(HKEY root, const char *key, const char *name)
{
    HKEY handle;
    // A missing key or value is no error here, since Clean runs whether or not an entry was made.
    if (RegOpenKeyExA(root, key, 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(handle, name);
    RegCloseKey(handle);
}

/* What the system is to rename or delete at its next start: the Session
 * Manager's list on NT, WININIT.INI's [rename] section on Windows 9x. */
std::string PendingRenames()
{
    std::string list;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0,
                      KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExA(key, "PendingFileRenameOperations", 0, &type, 0, &size) == ERROR_SUCCESS &&
            size) {
            std::string value(size, '\0');
            if (RegQueryValueExA(key, "PendingFileRenameOperations", 0, &type, (BYTE *)&value[0], &size) ==
                ERROR_SUCCESS)
                for (char c : value)
                    list += c ? c : '\n';
        }
        RegCloseKey(key);
    }
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, sizeof windows);
    list += ReadWholeFile(std::string(windows) + "\\WININIT.INI");
    CharUpperA(&list[0]);
    return list;
}

std::string RunValue(bool *found)
{
    return GetRegString(HKEY_LOCAL_MACHINE, kRunKey, "Mirabeam", found);
}

/* The Program page's Run value for a program at path: its short path in
 * double quotes and " startup". */
std::string ProgramPageRunValue(const std::string &path)
{
    char short_path[MAX_PATH] = "";
    GetShortPathNameA(path.c_str(), short_path, sizeof short_path);
    return "\"" + std::string(short_path) + "\" startup";
}

/* The shell's folder for all users' Start menu programs (the current
 * user's where the system has no common one). */
std::string StartMenuFolder()
{
    char path[MAX_PATH] = "";
    // A call that succeeds but names no folder is treated like a failed one and falls back too.
    if (!SHGetSpecialFolderPathA(0, path, CSIDL_COMMON_PROGRAMS, FALSE) || !*path)
        SHGetSpecialFolderPathA(0, path, CSIDL_PROGRAMS, FALSE);
    return std::string(path) + "\\Mirabeam";
}

/* The target of a shortcut file, "" when it cannot be read. */
std::string ShortcutTarget(const std::string &link)
{
    // Needs COM, which SetUp initialises for the test's thread. Whichever step fails, the target
    // stays "" and the interfaces obtained so far are released.
    std::string target;
    IShellLinkA *shell_link = 0;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, 0, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                (void **)&shell_link)))
        return target;
    IPersistFile *file = 0;
    if (SUCCEEDED(shell_link->QueryInterface(IID_IPersistFile, (void **)&file))) {
        WCHAR wide[MAX_PATH];
        // IPersistFile accepts only wide-character names.
        MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
        char path[MAX_PATH] = "";
        // SLGP_RAWPATH returns the target as stored, with environment variables unexpanded, so the
        // test sees what was written into the shortcut.
        if (SUCCEEDED(file->Load(wide, STGM_READ)) &&
            SUCCEEDED(shell_link->GetPath(path, sizeof path, 0, SLGP_RAWPATH)))
            target = path;
        file->Release();
    }
    shell_link->Release();
    return target;
}

/* A string of the executable's VERSIONINFO (language 0409, code page 1252). */
std::string VersionString(const std::vector<char> &info, const char *name)
{
    char query[128];
    // Both halves of the block name are hexadecimal: 04E4 is 1252.
    snprintf(query, sizeof query, "\\StringFileInfo\\040904E4\\%s", name);
    char *text = 0;
    UINT length = 0;
    if (!VerQueryValueA((void *)info.data(), query, (void **)&text, &length) || !text)
        return "";
    // text points into info, so a copy is returned that can outlive the block.
    return std::string(text);
}

// Returns an empty block when the file has no version resource or it cannot be read; callers check
// for that before they query it.
std::vector<char> VersionInfo(const std::string &path)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> info(size);
    if (!size || !GetFileVersionInfoA(path.c_str(), 0, size, info.data()))
        info.clear();
    return info;
}

/* A process started from a command line as given (the setup program's
 * /D= must come last and unquoted). */
HANDLE RunCommand(const std::string &command_line, DWORD *pid = 0)
{
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    // CreateProcessA takes a pointer to modifiable text, hence the copy.
    std::string writable = command_line;
    if (!CreateProcessA(0, &writable[0], 0, 0, FALSE, 0, 0, 0, &si, &pi))
        return 0;
    // The thread handle is not needed. The process handle passes to the caller, who has to close
    // it.
    CloseHandle(pi.hThread);
    if (pid)
        *pid = pi.dwProcessId;
    return pi.hProcess;
}

/* Runs the setup program and returns its exit code (-1: not within 60 s). */
int RunSetup(const std::string &options)
{
    HANDLE setup = RunCommand("\"" + SetupPath() + "\" " + options + " /D=" + kInstallDir);
    // Closing the handle does not end the process: after a result of -1 the setup program may
    // still be running.
    int code = WaitExit(setup, 60000);
    if (setup)
        CloseHandle(setup);
    return code;
}

/* The installed program, started as the Start menu shortcut starts it. */
class InstalledProgram {
public:
    InstalledProgram() = default;
    InstalledProgram(const InstalledProgram &) = delete;
    InstalledProgram &operator=(const InstalledProgram &) = delete;
    ~InstalledProgram()
    {
        if (!process_)
            return;
        if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
            HWND window = FindMainWindow(pid_);
            if (window)
                PostMessageA(window, WM_COMMAND, CMD_EXIT, 0);
            if (WaitExit(process_, 5000) == -1)
                TerminateProcess(process_, 1);
        }
        CloseHandle(process_);
    }
    /* Started and ready: its main window shown with every tab and the
     * player list filled, taking messages. */
    bool start()
    {
        process_ = StartProcess(InstalledFile("mirabeam.exe"), "", &pid_);
        if (!process_)
            return false;
        return WaitFor([&] {
            window_ = FindMainWindow(pid_);
            HWND sheet = window_ ? GetDlgItem(window_, ID_TABSHEET) : 0;
            HWND tabs = sheet ? FindWindowExA(sheet, 0, "SysTabControl32", 0) : 0;
            return tabs && IsWindowVisible(window_) && GetDlgItem(sheet, 0) &&
                   SendToProgram(tabs, TCM_GETITEMCOUNT, 0, 0) == 6 &&
                   SendToProgram(GetDlgItem(window_, 12), CB_GETCOUNT, 0, 0) > 0;
        }, 30000);
    }
    bool showTab(int index)
    {
        HWND sheet = GetDlgItem(window_, ID_TABSHEET);
        HWND tabs = FindWindowExA(sheet, 0, "SysTabControl32", 0);
        if (!tabs)
            return false;
        SendToProgram(tabs, TCM_SETCURFOCUS, index, 0);
        return WaitFor([&] {
            return SendToProgram(sheet, MSG_GET_SELECTION, 0, 0) == index && GetDlgItem(sheet, index);
        });
    }
    HWND page() const
    {
        HWND sheet = GetDlgItem(window_, ID_TABSHEET);
        return GetDlgItem(sheet, (int)SendToProgram(sheet, MSG_GET_SELECTION, 0, 0));
    }
    /* Ended by itself within timeout_ms. */
    bool ended(int timeout_ms) { return WaitExit(process_, timeout_ms) != -1; }
    int exitCode() { return WaitExit(process_, 0); }
    DWORD pid() const { return pid_; }

private:
    // Owned by this object from start() on and closed in the destructor.
    HANDLE process_ = 0;
    DWORD pid_ = 0;
    HWND window_ = 0;
};

std::string WindowText(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool Checked(HWND box) { return SendToProgram(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

/* The program's INI with the X10 remote in its "PC" mode and no decoder. */
const char kX10Ini[] =
    "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=0\r\n"
    "RemoteType=3\r\nPort=1\r\nStartupDelay=4\r\n[ReleaseTest]\r\nMarker=kept\r\n";

/* Settings of a user's own, and a section that the program does not know. */
const char kCustomIni[] = "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nStartupDelay=4\r\n"
                          "[ReleaseTest]\r\nMarker=kept\r\n";

// Button 5 gives KEYSTROKE "5". The texts differ by button, so values restored under the wrong
// button would be noticed.
std::string X10Original(int button) { return "KEYSTROKE \"" + std::to_string(button) + "\""; }

class Release : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DWORD version = GetVersion();
        printf("mode: %s %lu.%lu; setup program: %s\n", Windows98Mode() ? "Windows 9x" : "NT",
               version & 0xFF, (version >> 8) & 0xFF, SetupPath().c_str());
    }
    void SetUp() override
    {
        CoInitialize(0);
        ASSERT_FALSE(VersionOfFileName().empty()) << "no release file: " << SetupPath();
        Clean();
    }
    void TearDown() override
    {
        Clean();
        CoUninitialize();
    }
    /* Nothing of an install is left for the next test or the other tests. */
    void Clean()
    {
        for (HWND w; (w = FindWindowA("Tabs", 0)) != 0 && IsWindow(w);) {
            PostMessageA(w, WM_COMMAND, CMD_EXIT, 0);
            if (!WaitFor([&] { return !IsWindow(w); }, 5000))
                break;
        }
        RemoveTree(kInstallDir);
        RemoveTree(StartMenuFolder());
        DeleteRegTree(HKEY_LOCAL_MACHINE, kUninstallKey);
        DeleteRegValue(HKEY_LOCAL_MACHINE, kRunKey, "Mirabeam");
    }
    /* The uninstaller returns at once (it runs from a copy in the temporary
     * folder): the entry it removes last says that it has finished. */
    bool WaitUninstalled(int timeout_ms = 60000)
    {
        return WaitFor([&] { return !KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey); }, timeout_ms);
    }
    /* An older copy of the program in place: the release's bytes and more. */
    std::string MakeOlderCopy()
    {
        std::string older = ReadWholeFile(BuiltProgramPath()) + std::string(512, '\x5A');
        EXPECT_TRUE(WriteWholeFile(InstalledFile("mirabeam.exe"), older));
        return older;
    }
    void ExpectInstalledFiles()
    {
        EXPECT_EQ(ReadWholeFile(BuiltProgramPath()), ReadWholeFile(InstalledFile("mirabeam.exe")))
            << "the installed program is the build's mirabeam.exe";
        EXPECT_EQ(ReadWholeFile(ManualPath()), ReadWholeFile(InstalledFile("mirabeam.htm")));
        EXPECT_EQ(DosText(ReadWholeFile(Env("MIRABEAM_SOURCE_DIR") + "\\LICENSE")),
                  ReadWholeFile(InstalledFile("license.txt")));
        std::string readme = ReadWholeFile(InstalledFile("readme.txt"));
        EXPECT_NE(std::string::npos, readme.find("Mirabeam " + VersionOfFileName())) << readme;
        EXPECT_EQ(std::string::npos, readme.find("@VERSION@"));
        EXPECT_EQ(DosText(readme), readme) << "CRLF line ends";
    }
    TestInstall install_;
};

/* The uninstaller's own windows: Uninstall on its first page, then "No" to
 * keeping the settings. */
struct WindowSearch {
    const char *title_part;
    int button;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM data)
{
    WindowSearch *search = (WindowSearch *)data;
    char text[256];
    GetClassNameA(window, text, sizeof text);
    // "#32770" is the window class of Windows dialog boxes. Returning TRUE goes on to the next
    // window, FALSE ends the enumeration.
    if (lstrcmpA(text, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    GetWindowTextA(window, text, sizeof text);
    HWND button = GetDlgItem(window, search->button);
    // The title alone does not tell the uninstaller's windows apart, so the caller names a button
    // that must be present and enabled: IDOK for the first page, IDNO for the question.
    if (strstr(text, search->title_part) && button && IsWindowEnabled(button)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindUninstallerWindow(int button)
{
    WindowSearch search = {"Mirabeam", button, 0};
    EnumWindows(FindDialog, (LPARAM)&search);
    return search.found;
}

void Press(HWND dialog, int button)
{
    // Posted rather than sent: a handler that opens the next dialog box would not return until
    // that box closed, and the test would hang with it.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dialog, button));
}

/* Every text of a dialog's descendants (the pages of an NSIS wizard sit in
 * an inner dialog), each on a line. */
BOOL CALLBACK AddChildText(HWND child, LPARAM data)
{
    char text[1024] = "";
    GetWindowTextA(child, text, sizeof text);
    *(std::string *)data += std::string(text) + "\n";
    return TRUE;
}

std::string DialogTexts(HWND dialog)
{
    std::string texts;
    EnumChildWindows(dialog, AddChildText, (LPARAM)&texts);
    return texts;
}

struct ChildSearch {
    const char *text;
    HWND found;
};

BOOL CALLBACK FindChildText(HWND child, LPARAM data)
{
    ChildSearch *search = (ChildSearch *)data;
    char text[256] = "";
    GetWindowTextA(child, text, sizeof text);
    if (strcmp(text, search->text) == 0) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

HWND ChildWithText(HWND dialog, const char *text)
{
    ChildSearch search = {text, 0};
    EnumChildWindows(dialog, FindChildText, (LPARAM)&search);
    return search.found;
}

/* The wizard page of the setup program or uninstaller that shows part,
 * with its button enabled; null after timeout_ms. */
HWND WaitForPage(const char *part, int button, int timeout_ms = 30000)
{
    HWND page = 0;
    WaitFor([&] {
        page = FindUninstallerWindow(button);
        return page && DialogTexts(page).find(part) != std::string::npos;
    }, timeout_ms);
    return page && DialogTexts(page).find(part) != std::string::npos ? page : 0;
}

/* Uninstall on the uninstaller's first page. */
void ConfirmUninstall()
{
    HWND confirm = 0;
    ASSERT_TRUE(WaitFor([&] { return (confirm = FindUninstallerWindow(IDOK)) != 0; }, 30000))
        << "the uninstaller's first page";
    Press(confirm, IDOK);
}

/* The text of the uninstaller's box that holds part, once it shows (what
 * was last seen when none came), then OK on it. */
std::string UninstallerBoxSaying(const char *part)
{
    HWND box = 0;
    std::string text;
    EXPECT_TRUE(WaitFor([&] {
        box = FindUninstallerWindow(IDOK);
        text = box ? MessageBoxText(box) : "";
        return text.find(part) != std::string::npos;
    }, 30000)) << "the uninstaller's box saying " << part << ": " << text;
    if (box)
        Press(box, IDOK);
    return text;
}

/* The progress page of the setup program or the uninstaller at its end: it
 * stays, with its log behind "Show details", until Next is pressed, and
 * finished_text (the next page's) is not shown before. */
void ExpectProgressPageThenNext(const char *finished_text)
{
    HWND progress = WaitForPage("Completed", IDOK);
    ASSERT_NE(nullptr, progress) << "the progress page at its end";
    EXPECT_NE(nullptr, ChildWithText(progress, "Show &details")) << DialogTexts(progress);
    EXPECT_EQ(std::string::npos, DialogTexts(progress).find(finished_text))
        << "the progress page stays until Next";
    Press(progress, IDOK);
}

/* The uninstaller's last page says that it removed the program, offers no
 * restart, and Finish closes it. */
void ExpectUninstalledPageAndFinish()
{
    ExpectProgressPageThenNext("has been uninstalled from your computer");
    HWND finish = WaitForPage("has been uninstalled from your computer", IDOK);
    ASSERT_NE(nullptr, finish) << "the uninstaller's finish page";
    std::string texts = DialogTexts(finish);
    EXPECT_EQ(std::string::npos, texts.find("eboot")) << texts;
    EXPECT_EQ(std::string::npos, texts.find("restart")) << texts;
    /* The page's show function sets the title, just after the page shows. */
    const std::string title = "Mirabeam " + VersionOfFileName() + " Uninstall";
    EXPECT_TRUE(WaitFor([&] { return WindowText(finish) == title; })) << "[" << WindowText(finish) << "]";
    EXPECT_EQ(std::string::npos, texts.find("Nullsoft")) << texts;
    EXPECT_NE(std::string::npos, texts.find("Mirabeam " + VersionOfFileName() + "\n"))
        << "the branding line: " << texts;
    Press(finish, IDOK);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(finish); }));
}

/* The temporary folder of a process started here, for as long as it lives:
 * a fresh one, since a hook library in the shared one may still be mapped
 * by processes of other tests, and then neither planted nor removed. */
class OwnTempFolder {
public:
    OwnTempFolder()
    {
        // The old values are saved before they are replaced. GetTempPath looks at TMP before TEMP,
        // so both have to change.
        GetEnvironmentVariableA("TEMP", temp_, sizeof temp_);
        GetEnvironmentVariableA("TMP", tmp_, sizeof tmp_);
        SetEnvironmentVariableA("TEMP", dir_.path().c_str());
        SetEnvironmentVariableA("TMP", dir_.path().c_str());
    }
    ~OwnTempFolder() { restore(); }
    // May run twice, once from a test and again from the destructor, with the same effect. The
    // folder itself stays as long as the object.
    void restore()
    {
        SetEnvironmentVariableA("TEMP", temp_);
        SetEnvironmentVariableA("TMP", tmp_);
    }
    std::string file(const char *name) const { return dir_.file(name); }

private:
    ScratchDir dir_;
    char temp_[MAX_PATH] = "";
    char tmp_[MAX_PATH] = "";
};

TEST_F(Release, UninstallAskedToRemoveTheSettingsLeavesNothing)
{
    ASSERT_EQ(0, RunSetup("/S /RUNATSTARTUP"));
    ASSERT_TRUE(WriteWholeFile(InstalledFile("MIRABEAM.INI"), "[Preferences]\r\nStartupDelay=2\r\n"));
    /* Temporary files that a program that did not end normally left behind,
     * the hook library still in use by another program: it stays, and the
     * uninstaller neither asks for a restart nor leaves a rename for one. */
    OwnTempFolder temp;
    std::string dll = temp.file("MIRABEAM.DLL"), manual = temp.file("MIRABEAM.HTM");
    ASSERT_TRUE(WriteWholeFile(dll, "left") && WriteWholeFile(manual, "left"));
    HANDLE in_use = CreateFileA(dll.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, in_use);

    HANDLE uninstaller = RunCommand("\"" + InstalledFile("uninstall.exe") + "\"");
    temp.restore();
    ASSERT_TRUE(uninstaller);
    CloseHandle(uninstaller);
    ASSERT_NO_FATAL_FAILURE(ConfirmUninstall());
    HWND question = 0;
    ASSERT_TRUE(WaitFor([&] { return (question = FindUninstallerWindow(IDNO)) != 0; }, 30000))
        << "the question whether to keep the settings";
    Press(question, IDNO);
    ASSERT_TRUE(WaitUninstalled());

    EXPECT_FALSE(Exists(kInstallDir)) << "the folder held nothing else";
    EXPECT_FALSE(Exists(StartMenuFolder()));
    EXPECT_FALSE(Exists(manual));
    bool found = true;
    RunValue(&found);
    EXPECT_FALSE(found);
    ExpectUninstalledPageAndFinish();
    EXPECT_TRUE(Exists(dll)) << "the library in use is left";
    EXPECT_EQ(std::string::npos, PendingRenames().find("MIRABEAM")) << PendingRenames();
    CloseHandle(in_use);
    EXPECT_TRUE(WaitFor([] { return FindUninstallerWindow(IDOK) == 0 && FindUninstallerWindow(IDNO) == 0; }))
        << "the uninstaller closed its window";
}

/* Originals of the X10 software that "mirabeam.exe uninstall" cannot put
 * back (the mode's key is gone) stay kept: the uninstaller says why, keeps
 * MIRABEAM.INI and the originals' file without asking, and removes the
 * rest. */
TEST_F(Release, UninstallKeepsOriginalsThatCouldNotGoBackAndSaysWhy)
{
    ASSERT_EQ(0, RunSetup("/S"));
    ASSERT_TRUE(WriteWholeFile(InstalledFile("MIRABEAM.INI"), kCustomIni));
    const std::string kept = "[X10 Originals]\r\nMode=DVD\r\n0=1:4100\r\n";
    ASSERT_TRUE(WriteWholeFile(InstalledFile("MIRABEAM.X10"), kept));

    HANDLE uninstaller = RunCommand("\"" + InstalledFile("uninstall.exe") + "\"");
    ASSERT_TRUE(uninstaller);
    CloseHandle(uninstaller);
    ASSERT_NO_FATAL_FAILURE(ConfirmUninstall());
    /* It says why it keeps the files. */
    std::string text = UninstallerBoxSaying("could not put back");
    EXPECT_NE(std::string::npos, text.find(kInstallDir)) << text;
    bool asked = false;
    ASSERT_TRUE(WaitFor([&] {
        asked = asked || FindUninstallerWindow(IDNO) != 0;
        return !KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey);
    }, 60000));
    EXPECT_FALSE(asked) << "no question whether to keep the settings: they are kept";
    ExpectUninstalledPageAndFinish();
    EXPECT_EQ((std::vector<std::string>{"MIRABEAM.INI", "MIRABEAM.X10"}), FolderNames(kInstallDir));
    EXPECT_EQ(kept, ReadWholeFile(InstalledFile("MIRABEAM.X10")));
    EXPECT_NE(std::string::npos, ReadWholeFile(InstalledFile("MIRABEAM.INI")).find("Marker=kept"));
}

TEST_F(Release, SilentInstallIntoAFolderWithSpaces)
{
    ASSERT_EQ(0, RunSetup("/S /RUNATSTARTUP"));

    EXPECT_EQ((std::vector<std::string>{"license.txt", "mirabeam.exe", "mirabeam.htm", "readme.txt",
                                        "uninstall.exe"}),
              FolderNames(kInstallDir));
    ExpectInstalledFiles();
    {
        /* A release never carries a microcode image: the package is made from
         * the default build only, which has none. */
        HMODULE installed = LoadLibraryExA(InstalledFile("mirabeam.exe").c_str(), 0,
                                           LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, installed);
        EXPECT_NE(nullptr, FindResourceA(installed, "HTM", (LPCSTR)RT_RCDATA)) << "resources are read";
        EXPECT_EQ(nullptr, FindResourceA(installed, "BIN", (LPCSTR)RT_RCDATA))
            << "the released program has no microcode image";
        FreeLibrary(installed);
    }

    std::string menu = StartMenuFolder();
    EXPECT_EQ((std::vector<std::string>{"Mirabeam Manual.lnk", "Mirabeam.lnk",
                                        "Uninstall Mirabeam.lnk"}),
              FolderNames(menu)) << menu;
    EXPECT_EQ(InstalledFile("mirabeam.exe"), ShortcutTarget(menu + "\\Mirabeam.lnk"));
    EXPECT_EQ(InstalledFile("mirabeam.htm"), ShortcutTarget(menu + "\\Mirabeam Manual.lnk"));
    EXPECT_EQ(InstalledFile("uninstall.exe"), ShortcutTarget(menu + "\\Uninstall Mirabeam.lnk"));

    const std::string version = VersionOfFileName();
    struct {
        const char *name;
        std::string value;
    } entry[] = {
        {"DisplayName", "Mirabeam " + version},
        {"DisplayVersion", version},
        {"Publisher", "Mirabeam"},
        {"UninstallString", "\"" + InstalledFile("uninstall.exe") + "\""},
        {"DisplayIcon", InstalledFile("mirabeam.exe") + ",0"},
    };
    for (const auto &row : entry)
        EXPECT_EQ(row.value, GetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, row.name)) << row.name;
    DWORD size_kb = 0;
    ASSERT_TRUE(GetRegDword(HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize", &size_kb));
    DWORD files_kb = (DWORD)(ReadWholeFile(InstalledFile("mirabeam.exe")).size() +
                             ReadWholeFile(InstalledFile("mirabeam.htm")).size()) / 1024;
    EXPECT_GE(size_kb, files_kb);
    EXPECT_LE(size_kb, files_kb + 4 + (DWORD)ReadWholeFile(InstalledFile("uninstall.exe")).size() / 1024);

    bool found = false;
    std::string run = RunValue(&found);
    ASSERT_TRUE(found) << "the start-up entry was chosen";
    EXPECT_EQ(ProgramPageRunValue(InstalledFile("mirabeam.exe")), run);

    /* The installed program starts, shows its window and sees the entry. */
    InstalledProgram program;
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.showTab(TAB_PROGRAM));
    HWND box = GetDlgItem(program.page(), ID_RUN_AT_STARTUP);
    EXPECT_TRUE(Checked(box)) << "the Program page shows the installer's entry ticked";
    /* Unticked and ticked again, the page writes exactly what the installer wrote. */
    SendToProgram(box, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { bool f = true; RunValue(&f); return !f; }));
    SendToProgram(box, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { bool f = false; RunValue(&f); return f; }));
    EXPECT_EQ(run, RunValue(&found));

    ASSERT_TRUE(program.showTab(TAB_ABOUT));
    EXPECT_EQ("Mirabeam V" + version, WindowText(GetDlgItem(program.page(), 0)))
        << "the About page's version is the release's";
}

/* The start-up entry is a command line that starts the program at logon:
 * started as the system starts it, it comes up. An older copy's unquoted
 * entry for the folder with spaces (which made the program read "Release
 * Test\..." as its argument and end at once) is quoted by the next setup;
 * another program's entry is left alone. */
TEST_F(Release, StartUpEntryStartsTheProgramAndTheOlderUnquotedOneIsQuoted)
{
    ASSERT_EQ(0, RunSetup("/S"));
    const std::string older = InstalledFile("mirabeam.exe") + " startup";
    SetRegString(HKEY_LOCAL_MACHINE, kRunKey, "Mirabeam", older.c_str());
    ASSERT_EQ(0, RunSetup("/S"));
    bool found = false;
    const std::string run = RunValue(&found);
    EXPECT_EQ(ProgramPageRunValue(InstalledFile("mirabeam.exe")), run);

    DWORD pid = 0;
    HANDLE started = RunCommand(run, &pid);
    ASSERT_TRUE(started) << run;
    EXPECT_TRUE(WaitFor([&] { return FindMainWindow(pid) != 0; }, 30000))
        << "started by its entry, the program stays and shows its window: " << run;
    HWND window = FindMainWindow(pid);
    if (window)
        PostMessageA(window, WM_COMMAND, CMD_EXIT, 0);
    if (WaitExit(started, 10000) == -1)
        TerminateProcess(started, 1);
    CloseHandle(started);

    const char other[] = "C:\\Other Folder\\mirabeam.exe startup";
    SetRegString(HKEY_LOCAL_MACHINE, kRunKey, "Mirabeam", other);
    ASSERT_EQ(0, RunSetup("/S"));
    EXPECT_EQ(other, RunValue(&found));
    /* Nor does the uninstaller take another copy's entry. */
    HANDLE uninstaller = RunCommand("\"" + InstalledFile("uninstall.exe") + "\" /S");
    ASSERT_TRUE(uninstaller);
    CloseHandle(uninstaller);
    ASSERT_TRUE(WaitUninstalled());
    EXPECT_EQ(other, RunValue(&found));
}

TEST_F(Release, ExecutableVersionInfoHasTheVersionOfTheFileNames)
{
    ASSERT_EQ(0, RunSetup("/S"));
    const std::string version = VersionOfFileName();
    std::vector<char> info = VersionInfo(InstalledFile("mirabeam.exe"));
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(version, VersionString(info, "FileVersion"));
    EXPECT_EQ(version, VersionString(info, "ProductVersion"));
    EXPECT_EQ("Mirabeam", VersionString(info, "ProductName"));
    EXPECT_EQ("mirabeam.exe", VersionString(info, "OriginalFilename"));
    EXPECT_NE("", VersionString(info, "FileDescription"));
    EXPECT_NE("", VersionString(info, "LegalCopyright"));

    VS_FIXEDFILEINFO *fixed = 0;
    UINT length = 0;
    // The query "\" returns the fixed block, which holds the version as numbers beside the strings
    // checked above.
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", (void **)&fixed, &length) && fixed);
    unsigned major = 0, minor = 0;
    ASSERT_EQ(2, sscanf(version.c_str(), "%u.%u", &major, &minor));
    // The high word is the major version and the low word the minor: 2.10 gives 0x0002000A. Parts
    // after the second are not compared.
    EXPECT_EQ((major << 16) | minor, fixed->dwFileVersionMS);
    EXPECT_EQ((major << 16) | minor, fixed->dwProductVersionMS);
    /* The setup program says which version it installs. */
    std::vector<char> setup = VersionInfo(SetupPath());
    ASSERT_FALSE(setup.empty());
    EXPECT_EQ(version, VersionString(setup, "ProductVersion"));
}

TEST_F(Release, InstallOverARunningOlderCopyKeepsTheSettingsAndAsksItToExit)
{
    ASSERT_EQ(0, RunSetup("/S"));
    MakeOlderCopy();
    ASSERT_TRUE(WriteWholeFile(InstalledFile("MIRABEAM.INI"), kCustomIni));
    InstalledProgram older;
    ASSERT_TRUE(older.start());

    DWORD start = GetTickCount();
    EXPECT_EQ(0, RunSetup("/S"));
    printf("setup over the running program took %lu ms\n", GetTickCount() - start);
    ASSERT_TRUE(older.ended(1000)) << "the running program was asked to exit and did";
    EXPECT_EQ(0, older.exitCode());
    ExpectInstalledFiles();

    std::string ini = ReadWholeFile(InstalledFile("MIRABEAM.INI"));
    EXPECT_NE(std::string::npos, ini.find("Marker=kept")) << ini;
    EXPECT_NE(std::string::npos, ini.find("StartupDelay=4")) << ini;
    /* Its own Exit saved every setting, which the customised file lacked. */
    EXPECT_NE(std::string::npos, ini.find("SplashScreen=")) << ini;
}

/* A main window that does not go when asked: the setup program waits a
 * bounded time, says so and replaces nothing. */
LRESULT CALLBACK StubbornProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_COMMAND) {
        // The command's id is kept as a window property, where the test can read it after the
        // setup program has ended. Returning 0 without closing is what makes the window stubborn.
        SetPropA(window, "asked", (HANDLE)(UINT_PTR)LOWORD(w));
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

TEST_F(Release, ProgramThatDoesNotExitLeavesTheOlderInstallAsItWas)
{
    ASSERT_EQ(0, RunSetup("/S"));
    std::string older = MakeOlderCopy();

    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = StubbornProc;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = "Tabs";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND stubborn = CreateWindowA("Tabs", "Mirabeam", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0,
                                  wc.hInstance, 0);
    ASSERT_TRUE(stubborn);

    DWORD start = GetTickCount();
    int code = RunSetup("/S");
    DWORD took = GetTickCount() - start;
    printf("setup gave up after %lu ms\n", took);
    EXPECT_NE(0, code) << "the setup program reports that it did not install";
    EXPECT_EQ(CMD_EXIT, (int)(UINT_PTR)GetPropA(stubborn, "asked"))
        << "asked as the tray menu's Exit asks";
    EXPECT_GE(took, 5000u) << "it waited for the program before it gave up";
    EXPECT_TRUE(older == ReadWholeFile(InstalledFile("mirabeam.exe"))) << "the older program is untouched";
    RemovePropA(stubborn, "asked");
    DestroyWindow(stubborn);
    UnregisterClassA("Tabs", wc.hInstance);
}

TEST_F(Release, SilentUninstallEndsTheProgramRestoresX10AndKeepsSettingsAndUserFiles)
{
    install_.createKey(HKEY_CURRENT_USER, "Software\\X10\\RFMouse\\Settings");
    for (int i = 0; i < 40; ++i)
        install_.setString(HKEY_CURRENT_USER, kX10Pc, std::to_string(i).c_str(), X10Original(i));
    ScratchDir logs;
    HANDLE x10 = StartProcess(SupportDir() + "\\x10_standin.exe", "\"" + logs.file("x10.log") + "\"");
    ASSERT_TRUE(x10);
    struct EndStandIn {
        HANDLE process;
        ~EndStandIn()
        {
            HWND w = FindWindowA("X10TRAY", 0);
            if (w)
                PostMessageA(w, WM_CLOSE, 0, 0);
            if (WaitExit(process, 5000) == -1)
                TerminateProcess(process, 1);
            CloseHandle(process);
        }
    } end_stand_in{x10};
    ASSERT_TRUE(WaitFor([] { return FindWindowA("X10TRAY", 0) != 0; }));

    ASSERT_EQ(0, RunSetup("/S"));
    ASSERT_TRUE(WriteWholeFile(InstalledFile("MIRABEAM.INI"), kX10Ini));
    ASSERT_TRUE(WriteWholeFile(InstalledFile("my remote notes.txt"), "mine"));
    InstalledProgram program;
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(WaitFor([] { return X10Original(37) != GetRegString(HKEY_CURRENT_USER, kX10Pc, "37"); }))
        << "the running program has set up the X10 software";
    /* The Program page writes the start-up entry this time. */
    ASSERT_TRUE(program.showTab(TAB_PROGRAM));
    SendToProgram(GetDlgItem(program.page(), ID_RUN_AT_STARTUP), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { bool f = false; RunValue(&f); return f; }));

    HANDLE uninstaller = RunCommand("\"" + InstalledFile("uninstall.exe") + "\" /S");
    ASSERT_TRUE(uninstaller);
    CloseHandle(uninstaller);
    DWORD start = GetTickCount();
    ASSERT_TRUE(WaitUninstalled());
    printf("silent uninstall took %lu ms\n", GetTickCount() - start);

    EXPECT_TRUE(program.ended(1000)) << "the program was asked to exit and did";
    EXPECT_EQ(0, program.exitCode());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(X10Original(i), GetRegString(HKEY_CURRENT_USER, kX10Pc, std::to_string(i).c_str()))
            << "X10 button " << i;
    EXPECT_EQ((std::vector<std::string>{"MIRABEAM.INI", "my remote notes.txt"}),
              FolderNames(kInstallDir));
    EXPECT_NE(std::string::npos, ReadWholeFile(InstalledFile("MIRABEAM.INI")).find("Marker=kept"));
    EXPECT_FALSE(Exists(StartMenuFolder()));
    bool found = true;
    RunValue(&found);
    EXPECT_FALSE(found) << "the Program page's start-up entry is gone too";
    EXPECT_EQ(std::string::npos, PendingRenames().find("MIRABEAM")) << PendingRenames();
}

/* A Dxr2 left at a forced frame rate goes back to the disc's with the
 * uninstaller; one whose driver library is in use gets the board's own
 * microcode back as DVD1.UX (a released program carries no image to keep
 * the forced rate's), keeps the library as it was, and the user is told. */
TEST_F(Release, UninstallSetsAForcedDxr2FrameRateBackToTheDisc)
{
    ScratchDir driver;
    EncoreDriverFolder folder(install_, driver.file("encore"), CreativeLibraryImage(1, LIBRARY_50HZ));
    for (int locked = 0; locked <= 1; ++locked) {
        SCOPED_TRACE(locked ? "library in use" : "library free");
        folder.write("CTMPGHAL.DLL", CreativeLibraryImage(1, LIBRARY_50HZ));
        folder.write("DVD1.UX", TestMicrocodeImage());
        folder.write("FIRMWARE.OLD", BoardMicrocode());
        ASSERT_EQ(0, RunSetup("/S"));
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (locked)
            lock = CreateFileA(folder.file("CTMPGHAL.DLL").c_str(), GENERIC_READ, FILE_SHARE_READ, 0,
                               OPEN_EXISTING, 0, 0);
        HANDLE uninstaller = RunCommand("\"" + InstalledFile("uninstall.exe") + "\"" +
                                        (locked ? "" : " /S"));
        ASSERT_TRUE(uninstaller);
        CloseHandle(uninstaller);
        if (locked) {
            ASSERT_NO_FATAL_FAILURE(ConfirmUninstall());
            /* The user is told. */
            std::string text = UninstallerBoxSaying("Dxr2");
            EXPECT_NE(std::string::npos, text.find("microcode is DVD1.UX in the Creative driver folder"))
                << text;
        }
        ASSERT_TRUE(WaitUninstalled());
        if (locked)
            ExpectUninstalledPageAndFinish();
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        bool old_exists = false;
        std::string dvd = folder.read("DVD1.UX");
        folder.read("FIRMWARE.OLD", &old_exists);
        EXPECT_TRUE(dvd == BoardMicrocode()) << "the board's microcode is DVD1.UX again";
        EXPECT_FALSE(old_exists);
        EXPECT_TRUE(folder.read("CTMPGHAL.DLL") ==
                    CreativeLibraryImage(1, locked ? LIBRARY_50HZ : LIBRARY_FOLLOWS_DISC));
        Clean();
    }
}


/* The icon image of build/resources/mirabeam.ico (one 32 x 32 image): its
 * bytes after the file's header and directory entry. */
std::string IconImage()
{
    std::string setup = SetupPath();
    size_t dist = setup.rfind("\\dist\\");
    std::string ico = ReadWholeFile(setup.substr(0, dist) + "\\resources\\mirabeam.ico");
    return ico.size() > 22 ? ico.substr(22) : "";
}

/* A first install as a user makes it: the welcome page, the components and
 * the folder, a question about another copy's start-up entry (the box left
 * unticked), then the finish page, whose "Start Mirabeam now" starts the
 * installed program. Both programs carry Mirabeam's icon. */
TEST_F(Release, InteractiveInstallWelcomesAsksAboutAnotherCopyAndStartsTheProgram)
{
    const std::string other = "\"C:\\Old Mirabeam\\mirabeam.exe\" startup";
    SetRegString(HKEY_LOCAL_MACHINE, kRunKey, "Mirabeam", other.c_str());
    HANDLE setup = RunCommand("\"" + SetupPath() + "\" /D=" + kInstallDir);
    ASSERT_TRUE(setup);
    CloseHandle(setup);

    HWND page = WaitForPage("This will install Mirabeam", IDOK);
    ASSERT_NE(nullptr, page) << "the welcome page";
    const std::string branding = "Mirabeam " + VersionOfFileName() + "\n";
    EXPECT_NE(std::string::npos, DialogTexts(page).find(branding)) << DialogTexts(page);
    EXPECT_EQ(std::string::npos, DialogTexts(page).find("Nullsoft")) << DialogTexts(page);
    const std::string title = "Mirabeam " + VersionOfFileName() + " Setup";
    EXPECT_TRUE(WaitFor([&] { return WindowText(page) == title; })) << "[" << WindowText(page) << "]";
    EXPECT_TRUE(SaveWindowPng(page, "setup_welcome.png"));
    Press(page, IDOK);
    page = WaitForPage("Choose which features", IDOK);
    ASSERT_NE(nullptr, page) << "the components";
    {
        /* Each component's name fits its list; choosing one describes it. */
        HWND tree = 0;
        ASSERT_TRUE(WaitFor([&] {
            return (tree = FindWindowExA(FindWindowExA(page, 0, "#32770", 0), 0, "SysTreeView32", 0)) != 0;
        }));
        EXPECT_FALSE(GetWindowLongA(tree, GWL_STYLE) & WS_HSCROLL) << "no name is cut off";
        const char *described[] = {"The program, its manual", "Starts Mirabeam in the tray when you log on"};
        /* The pointer over each row in turn, as the description follows it;
         * each try comes from below the rows, so that the row is entered
         * anew (a move over the same row says nothing new). */
        int row_height = (int)SendToProgram(tree, TVM_GETITEMHEIGHT, 0, 0);
        ASSERT_GT(row_height, 0);
        auto point_at = [&](int x, int y) {
            POINT at = {x, y};
            ClientToScreen(tree, &at);
            INPUT move;
            ZeroMemory(&move, sizeof move);
            move.type = INPUT_MOUSE;
            move.mi.dx = (at.x * 65535) / (GetSystemMetrics(SM_CXSCREEN) - 1);
            move.mi.dy = (at.y * 65535) / (GetSystemMetrics(SM_CYSCREEN) - 1);
            move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
            SendInput(1, &move, sizeof move);
        };
        int row = 0;
        for (const char *text : described) {
            int y = row_height * row++ + row_height / 2;
            EXPECT_TRUE(WaitFor([&] {
                point_at(40, row_height * 6);
                point_at(40, y);
                return DialogTexts(page).find(text) != std::string::npos;
            })) << text << " in " << DialogTexts(page);
        }
        EXPECT_TRUE(SaveWindowPng(page, "setup_components.png"));
    }
    Press(page, IDOK);
    page = WaitForPage("Choose Install Location", IDOK);
    ASSERT_NE(nullptr, page) << "the folder: " << DialogTexts(FindUninstallerWindow(IDOK));
    Press(page, IDOK);
    HWND question = 0;
    std::string text;
    ASSERT_TRUE(WaitFor([&] {
        question = FindUninstallerWindow(IDYES);
        text = question ? MessageBoxText(question) : "";
        return text.find("another copy of Mirabeam") != std::string::npos;
    }, 30000)) << text;
    EXPECT_NE(std::string::npos, text.find(other)) << text;
    Press(question, IDYES);

    ExpectProgressPageThenNext("Start Mirabeam now");
    HWND finish = WaitForPage("Start Mirabeam now", IDOK);
    ASSERT_NE(nullptr, finish) << "the finish page";
    HWND start = ChildWithText(finish, "Start Mirabeam now");
    ASSERT_NE(nullptr, start);
    EXPECT_EQ(BST_CHECKED, (int)SendMessageA(start, BM_GETCHECK, 0, 0)) << "ticked at first";
    EXPECT_EQ(std::string::npos, DialogTexts(finish).find("Extract:")) << "no install log on the page";
    bool found = true;
    RunValue(&found);
    EXPECT_FALSE(found) << "the other copy's start-up entry is gone";
    Press(finish, IDOK);

    HWND window = 0;
    EXPECT_TRUE(WaitFor([&] { return (window = FindWindowA("Tabs", 0)) != 0; }, 20000))
        << "the finish page started the program";
    DWORD pid = 0;
    if (window)
        GetWindowThreadProcessId(window, &pid);
    EXPECT_NE(0u, pid);

    const std::string icon = IconImage();
    ASSERT_GT(icon.size(), 100u);
    EXPECT_NE(std::string::npos, ReadWholeFile(SetupPath()).find(icon)) << "the setup program's icon";
    EXPECT_NE(std::string::npos, ReadWholeFile(InstalledFile("uninstall.exe")).find(icon))
        << "the uninstaller's icon";
}

/* Silent installs keep another copy's start-up entry unless asked for
 * their own, which then replaces it. */
TEST_F(Release, SilentInstallKeepsAnotherCopysStartupEntryUnlessAskedForItsOwn)
{
    const std::string other = "\"C:\\Old Mirabeam\\mirabeam.exe\" startup";
    SetRegString(HKEY_LOCAL_MACHINE, kRunKey, "Mirabeam", other.c_str());
    ASSERT_EQ(0, RunSetup("/S"));
    bool found = false;
    EXPECT_EQ(other, RunValue(&found));
    ASSERT_EQ(0, RunSetup("/S /RUNATSTARTUP"));
    EXPECT_EQ(ProgramPageRunValue(InstalledFile("mirabeam.exe")), RunValue(&found));
}


}  // namespace
