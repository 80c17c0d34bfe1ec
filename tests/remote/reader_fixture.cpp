/*
 * Gives the reader tests a window that collects remote key messages, a thread that answers message
 * boxes, and measures of this process's CPU time, threads and handles. Posted keys are recorded
 * when the test pumps its queue through pump() or waitKeys(), which dispatch to the window
 * procedure. The records and the port combo are file statics, so KeyWindow objects share them and
 * should not overlap. BoxWatcher works on its own thread and shares its texts with the test under
 * a lock.
 */
#include "reader_fixture.h"

#include <tlhelp32.h>

#include "core/contract.h"
#include "remote/remote_slots.h"
#include "support/harness.h"
#include "support/null_modem.h"

static std::vector<PostedKey> postedKeys;
static int postedReleases;

static LRESULT CALLBACK KeyWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == MSG_REMOTE_KEY) {
        // lparam holds both the release flag and the remote type. The time is taken at dispatch,
        // so a key waiting in the queue is stamped by the next pump.
        if (lparam & REMOTE_KEY_RELEASE)
            ++postedReleases;
        else
            postedKeys.push_back({(int)wparam, NowMs(), (int)(lparam & REMOTE_KEY_TYPE_MASK)});
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

/* The Remote page's part: the port the remote fell back to is selected. */
static HWND shownPortCombo;

static void ShowPort(int port)
{
    // The port number is the list index: 0 is Disabled, 1 is COM1. Called from another thread, the
    // send waits until the combo's thread takes messages.
    SendMessageA(shownPortCombo, CB_SETCURSEL, (WPARAM)port, 0);
}

KeyWindow::KeyWindow()
{
    HINSTANCE instance = GetModuleHandleA(0);
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = KeyWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = "RemoteKeyTestWindow";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "keys", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300,
                              0, 0, instance, 0);
    combo_ = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 120,
                             window_, 0, instance, 0);
    const char *entries[] = {"Disabled", "COM1", "COM2"};
    for (const char *entry : entries)
        SendMessageA(combo_, CB_ADDSTRING, 0, (LPARAM)entry);
    SendMessageA(combo_, CB_SETCURSEL, 2, 0);
    shownPortCombo = combo_;
    savedShowPort_ = RemoteHooks.show_port;
    RemoteHooks.show_port = ShowPort;
    clear();
}

KeyWindow::~KeyWindow()
{
    // The hook goes back first, so that it no longer leads to a combo destroyed with its parent
    // window.
    RemoteHooks.show_port = savedShowPort_;
    shownPortCombo = 0;
    DestroyWindow(window_);
    postedKeys.clear();
}

void KeyWindow::pump(int ms)
{
    double end = NowMs() + ms;
    do {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        double left = end - NowMs();
        // The cast truncates: with 0.4 ms left it gives 0, and the loop would spin. Adding 1 makes
        // it wait.
        if (left > 0)
            MsgWaitForMultipleObjects(0, 0, FALSE, (DWORD)left + 1, QS_ALLINPUT);
    } while (NowMs() < end);
}

// Counts keys recorded since the last clear(), also those from before the call. On timeout it
// returns fewer than count. The reference is to the live list, which later pumping changes.
const std::vector<PostedKey> &KeyWindow::waitKeys(size_t count, int timeout_ms)
{
    double end = NowMs() + timeout_ms;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        double left = end - NowMs();
        if (postedKeys.size() >= count || left <= 0)
            return postedKeys;
        MsgWaitForMultipleObjects(0, 0, FALSE, (DWORD)left + 1, QS_ALLINPUT);
    }
}

const std::vector<PostedKey> &KeyWindow::keys() const { return postedKeys; }

std::vector<int> KeyWindow::codes() const
{
    std::vector<int> out;
    for (const PostedKey &k : postedKeys)
        out.push_back(k.code);
    return out;
}

void KeyWindow::clear()
{
    postedKeys.clear();
    postedReleases = 0;
}

int KeyWindow::releases() const { return postedReleases; }

BoxWatcher::BoxWatcher()
{
    InitializeCriticalSection(&lock_);
    stop_ = CreateEventA(0, TRUE, FALSE, 0);
    DWORD id;
    // Started last, because Run uses the lock and the event at once.
    thread_ = CreateThread(0, 0, Run, this, 0, &id);
}

BoxWatcher::~BoxWatcher()
{
    SetEvent(stop_);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    CloseHandle(stop_);
    DeleteCriticalSection(&lock_);
}

DWORD WINAPI BoxWatcher::Run(LPVOID argument)
{
    BoxWatcher *self = (BoxWatcher *)argument;
    DWORD pid = GetCurrentProcessId();
    // One wait serves as both the 20 ms polling pause and the stop check.
    while (WaitForSingleObject(self->stop_, 20) == WAIT_TIMEOUT) {
        HWND box = FindMessageBox(pid);
        if (!box)
            continue;
        std::string text;
        // A box can be found before its text is there; after about 500 ms an empty text is
        // recorded.
        for (int i = 0; i < 50 && (text = MessageBoxText(box)).empty(); ++i)
            Sleep(10);
        EnterCriticalSection(&self->lock_);
        self->texts_.push_back(text);
        LeaveCriticalSection(&self->lock_);
        AnswerMessageBox(box, IDOK);
        // Until the box is gone, the next poll could find it again and record it twice.
        for (int i = 0; i < 200 && IsWindow(box); ++i)
            Sleep(10);
    }
    return 0;
}

std::vector<std::string> BoxWatcher::texts()
{
    EnterCriticalSection(&lock_);
    std::vector<std::string> copy = texts_;
    LeaveCriticalSection(&lock_);
    return copy;
}

double ProcessCpuMs()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    // FILETIME counts 100 ns units, so 150000 units give 15 ms.
    return (double)(k.QuadPart + u.QuadPart) / 10000.0;
}

double CpuWhileSleeping(int ms)
{
    double before = ProcessCpuMs();
    Sleep((DWORD)ms);
    return ProcessCpuMs() - before;
}

int ProcessThreadCount()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 entry;
    // Thread32First fails unless dwSize is set. The snapshot covers the whole system, hence the
    // process filter below.
    entry.dwSize = sizeof entry;
    int count = 0;
    DWORD pid = GetCurrentProcessId();
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == pid)
            ++count;
    CloseHandle(snapshot);
    return count;
}

int ProcessHandleCount()
{
    typedef BOOL(WINAPI * CountProc)(HANDLE, PDWORD);
    CountProc count_handles =
        (CountProc)GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetProcessHandleCount");
    DWORD count = 0;
    if (!count_handles || !count_handles(GetCurrentProcess(), &count))
        return -1;
    return (int)count;
}
