/*
 * Gives the hook tests both ends of the message traffic they check. MainWindowStandIn owns a
 * window whose procedure adds the private messages to one file-wide list, and takePosted pumps the
 * calling thread's queue before handing that list over. Receiver starts a separate process, finds
 * its windows by title and reads what they got from the log that process writes. Each post is
 * followed by a numbered marker, which cuts the log into rounds.
 */
#include "hook_test_support.h"

#include <stdio.h>

#include "core/contract.h"

bool operator==(const Posted &a, const Posted &b)
{
    return a.message == b.message && a.wparam == b.wparam && a.lparam == b.lparam;
}

std::string Describe(const std::vector<Posted> &posted)
{
    if (posted.empty())
        return "(nothing)";
    std::string out;
    for (const Posted &p : posted) {
        char line[80];
        snprintf(line, sizeof line, "%s%u(0x%lx, 0x%lx)", out.empty() ? "" : " ", p.message,
                 (unsigned long)p.wparam, (unsigned long)p.lparam);
        out += line;
    }
    return out;
}

// File-wide because the window procedure is given no object; takePosted swaps it out, which also
// empties it for the next call.
static std::vector<Posted> received;

static LRESULT CALLBACK MainStandInProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= MSG_TRAY_NOTIFY && message <= MSG_PLAYER_STATUS)
        received.push_back(Posted{message, wparam, lparam});
    return DefWindowProcA(window, message, wparam, lparam);
}

MainWindowStandIn::MainWindowStandIn()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainStandInProc;
    wc.cbWndExtra = MAIN_WINDOW_EXTRA;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = MAIN_WINDOW_CLASS;
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, MAIN_WINDOW_CLASS, "Mirabeam", WS_OVERLAPPED, 0, 0, 100, 100, 0,
                              0, wc.hInstance, 0);
    // Drops whatever earlier windows left in the queue or the list, so that a test's first call
    // starts empty.
    takePosted();
}

MainWindowStandIn::~MainWindowStandIn() { destroy(); }

void MainWindowStandIn::destroy()
{
    if (window_)
        DestroyWindow(window_);
    // Clearing the handle lets a test call destroy itself and the destructor call it again.
    window_ = 0;
    takePosted();
}

std::vector<Posted> MainWindowStandIn::takePosted()
{
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    std::vector<Posted> out;
    out.swap(received);
    return out;
}

static LRESULT CALLBACK TopWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

TopWindow::TopWindow(const char *window_class, const char *title) : window_(0)
{
    if (!window_class && !title)
        return;
    const char *name = window_class ? window_class : "MirabeamHookTestWindow";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TopWindowProc;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, name, title ? title : "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0,
                              wc.hInstance, 0);
}

TopWindow::~TopWindow()
{
    if (window_)
        DestroyWindow(window_);
}

std::string HookLibraryPath() { return WindowsPath(MIRABEAM_HOOK_DLL); }

/* The receiver logs this after each posted case, with the round in wParam. */
enum { ROUND_DONE = WM_APP + 1 };

Receiver::Receiver() : process_(0), target_(0), other_(0), playcenter_(0), rounds_(0), seen_(0)
{
    log_ = dir_.file("receiver.log");
    process_ = StartProcess(SupportDir() + "\\hook_receiver.exe", "\"" + log_ + "\"");
    if (!process_)
        return;
    HWND target = 0;
    for (int waited = 0; waited < 10000 && !(target && playcenter_); waited += 10) {
        target = FindWindowA("MirabeamHookReceiver", "Hook receiver");
        other_ = FindWindowA("MirabeamHookReceiver", "Hook receiver 2");
        playcenter_ = FindWindowA("MirabeamHookReceiver", "Creative PlayCenter");
        Sleep(10);
    }
    // target_ is set only when all three windows were found, so started() answers for the whole
    // set.
    if (target && other_ && playcenter_)
        target_ = target;
}

Receiver::~Receiver()
{
    if (process_) {
        if (target_)
            PostMessageA(target_, WM_CLOSE, 0, 0);
        // Without a target no WM_CLOSE was posted; a receiver still running after five seconds is
        // ended by force.
        if (WaitForSingleObject(process_, 5000) != WAIT_OBJECT_0)
            TerminateProcess(process_, 1);
        CloseHandle(process_);
    }
}

MessageSequence Receiver::post(HWND to, UINT message, WPARAM wparam, LPARAM lparam, bool *arrived)
{
    unsigned round = ++rounds_;
    PostMessageA(to, message, wparam, lparam);
    // The marker goes to target_ even when the message went to another window: the receiver's
    // windows share one thread's queue, which keeps the posted order, so what is logged before the
    // marker belongs to this round.
    PostMessageA(target_, ROUND_DONE, round, 0);
    MessageSequence between;
    *arrived = false;
    for (int waited = 0; waited < 10000; waited += 5) {
        MessageSequence all = ReadMessageLog(log_);
        for (size_t i = seen_; i < all.size(); ++i) {
            if (all[i].message == ROUND_DONE && all[i].wparam == round) {
                seen_ = i + 1;
                *arrived = true;
                return between;
            }
            if (all[i].window.compare(0, 5, "sent:") != 0 && all[i].message != WM_TIMER)
                between.push_back(all[i]);
        }
        // No marker yet: the next pass reads the log again from seen_, so what was gathered must
        // go or it would be returned twice.
        between.clear();
        Sleep(5);
    }
    return between;
}
