/* Cost of the hook library per message: a second process posts and drains
 * 200,000 messages with and without the hooks installed. A figure, not a
 * gate. Usage: hook_cost.exe <mirabeam.dll> [messages] [reference.dll ...]
 * Reference libraries given after the count are measured beside it. The
 * child mode (--drain <messages> <kind>) does the timed loop and returns the
 * elapsed microseconds as its exit code. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/contract.h"

// BATCH keeps the queue well below the default Windows limit of 10,000 posted messages per thread,
// beyond which posts fail. ROUNDS is odd so that the median is a real middle value.
enum { BATCH = 1000, ROUNDS = 3 };

static LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

static HWND CreatePlainWindow(const char *class_name, int extra, const char *title)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.cbWndExtra = extra;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = class_name;
    RegisterClassA(&wc);
    return CreateWindowExA(0, class_name, title, WS_OVERLAPPED, 0, 0, 100, 100, 0, 0,
                           wc.hInstance, 0);
}

// Works in batches: a count of 2500 goes through as 1000, 1000 and 500. The parameters are those
// of a key-down of A: repeat count 1, scan code 0x1E. Ordinary messages carry them too, so both
// kinds do the same work here.
static void PostAndDrain(HWND window, UINT message, int count)
{
    for (int done = 0; done < count; done += BATCH) {
        int n = count - done < BATCH ? count - done : BATCH;
        for (int i = 0; i < n; ++i)
            PostMessageA(window, message, 'A', 0x001E0001);
        MSG msg;
        for (int i = 0; i < n && GetMessageA(&msg, 0, 0, 0) > 0; ++i)
            DispatchMessageA(&msg);
    }
}

static int Drain(int count, UINT message)
{
    HWND window = CreatePlainWindow("MirabeamHookCostDrain", 0, "drain");
    PostAndDrain(window, message, BATCH); /* warm-up: the library gets loaded here */
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    PostAndDrain(window, message, count);
    QueryPerformanceCounter(&end);
    // Multiplies before dividing to keep the fraction: 5,000,000 ticks at 10,000,000 per second
    // give 500,000 microseconds.
    return (int)((end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
}

/* Runs the child while this thread keeps draining its own queue, where the
 * hook's forwarded messages arrive. */
static long RunChild(const char *self, int count, const char *kind)
{
    char command[MAX_PATH + 64];
    snprintf(command, sizeof command, "\"%s\" --drain %d %s", self, count, kind);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(self, command, 0, 0, FALSE, 0, 0, 0, &si, &pi))
        return -1;
    CloseHandle(pi.hThread);
    for (;;) {
        // Returns WAIT_OBJECT_0 when the child has ended and the next value when messages have
        // arrived. Anything else, such as 60 seconds without either, counts as a failure and the
        // child is killed. The limit starts again after each batch of messages.
        DWORD r = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 60000, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0)
            break;
        if (r != WAIT_OBJECT_0 + 1) {
            TerminateProcess(pi.hProcess, 1);
            CloseHandle(pi.hProcess);
            return -1;
        }
        MSG msg;
        // Empties the queue completely, because the wait reports only input that is new since the
        // last look; messages left behind would not wake it.
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    // The exit code is the child's time in microseconds, while -1 stands for a child that did not
    // start or was given up.
    return (long)code;
}

static int CompareLong(const void *a, const void *b)
{
    long x = *(const long *)a, y = *(const long *)b;
    return x < y ? -1 : x > y;
}

// One hook library with its two procedures. The module stays loaded until the program ends, as the
// procedures point into it and each round installs them again.
struct Library {
    const char *label;
    HMODULE module;
    HOOKPROC get_msg;
    HOOKPROC call_wnd;
};

// Fills out even when it fails, so the caller may only count the entry on true; main reuses the
// slot for the next library otherwise.
static bool Load(const char *path, const char *label, Library *out)
{
    out->label = label;
    out->module = LoadLibraryA(path);
    out->get_msg = out->module ? (HOOKPROC)GetProcAddress(out->module, "GetMsgProc") : 0;
    out->call_wnd = out->module ? (HOOKPROC)GetProcAddress(out->module, "CallWndProc") : 0;
    if (!out->get_msg || !out->call_wnd)
        fprintf(stderr, "cannot load %s\n", path);
    return out->get_msg && out->call_wnd;
}

static long RunHooked(HWND main_window, const Library &library, const char *self, int count,
                      const char *kind)
{
    // Thread 0 hooks all threads of the desktop, so the library is loaded into the child as well.
    HHOOK message_hook = SetWindowsHookExA(WH_GETMESSAGE, library.get_msg, library.module, 0);
    HHOOK call_hook = SetWindowsHookExA(WH_CALLWNDPROC, library.call_wnd, library.module, 0);
    // The slots are set before the child starts, because a library such as the floor reference
    // reads the next hook's handle from the main window on each call. They are cleared only after
    // both hooks are gone.
    SetWindowLongA(main_window, SLOT_MSG_HOOK, (LONG)message_hook);
    SetWindowLongA(main_window, SLOT_CALLWND_HOOK, (LONG)call_hook);
    long elapsed = RunChild(self, count, kind);
    UnhookWindowsHookEx(call_hook);
    UnhookWindowsHookEx(message_hook);
    SetWindowLongA(main_window, SLOT_MSG_HOOK, 0);
    SetWindowLongA(main_window, SLOT_CALLWND_HOOK, 0);
    return elapsed;
}

// Sorts the caller's array in place. A failed run sorts first as -1: {-1, 700, 800} still gives
// 700, whereas two failures give -1, which Report shows as a failed run.
static long Median(long *values)
{
    qsort(values, ROUNDS, sizeof values[0], CompareLong);
    return values[ROUNDS / 2];
}

static void Report(const char *label, long without, long with, int count)
{
    if (without <= 0 || with <= 0) {
        printf("  %-34s run failed\n", label);
        return;
    }
    // Times come in microseconds: 400,000 without and 500,000 with hooks over 200,000 messages
    // print as 500.0 ms, ratio 1.25 and +0.50 us per message.
    printf("  %-34s %9.1f ms  ratio %.2f  (+%.2f us per message)\n", label, with / 1000.0,
           (double)with / without, (double)(with - without) / count);
}

enum { MAX_LIBRARIES = 5 };

int main(int argc, char **argv)
{
    // The child mode is tested first, since RunChild starts this same executable with these
    // arguments.
    if (argc == 4 && strcmp(argv[1], "--drain") == 0)
        return Drain(atoi(argv[2]), strcmp(argv[3], "key") == 0 ? WM_KEYDOWN : WM_APP);
    if (argc < 2) {
        fprintf(stderr, "usage: hook_cost.exe <mirabeam.dll> [messages] [reference.dll ...]\n");
        return 2;
    }
    int count = argc > 2 ? atoi(argv[2]) : 200000;
    char self[MAX_PATH];
    GetModuleFileNameA(0, self, sizeof self);

    Library libraries[MAX_LIBRARIES];
    int library_count = 0;
    // Entry 0 has to be the library under test: the comparison with the floor and the key-down
    // runs both use it by that index.
    if (!Load(argv[1], "mirabeam.dll", &libraries[library_count++]))
        return 1;
    for (int i = 3; i < argc && library_count < MAX_LIBRARIES; ++i) {
        const char *name = strrchr(argv[i], '\\');
        if (Load(argv[i], name ? name + 1 : argv[i], &libraries[library_count]))
            ++library_count;
    }
    // Takes the place of the program's main window, with the same class name and room for the
    // slots, so that a library looking for that class finds it.
    HWND main_window = CreatePlainWindow(MAIN_WINDOW_CLASS, MAIN_WINDOW_EXTRA, "Mirabeam");
    SetWindowLongA(main_window, SLOT_DVDSCR_SIGNAL, (LONG)RegisterWindowMessageA(DVDSCR_SIGNAL_NAME));
    SetWindowLongA(main_window, SLOT_X10_REMOTE, (LONG)RegisterWindowMessageA(X10_REMOTE_NAME));

    printf("hook cost: %d messages posted and drained by a second process, median of %d runs\n",
           count, ROUNDS);

    long without[ROUNDS], with[MAX_LIBRARIES][ROUNDS];
    // Each round measures all variants in turn, so a change in the machine's load falls on all of
    // them rather than on one.
    for (int round = 0; round < ROUNDS; ++round) {
        without[round] = RunChild(self, count, "app");
        for (int i = 0; i < library_count; ++i)
            with[i][round] = RunHooked(main_window, libraries[i], self, count, "app");
    }
    long base = Median(without);
    printf("ordinary posted messages (WM_APP)\n  %-34s %9.1f ms\n", "no hook", base / 1000.0);
    const Library *floor = 0;
    long floor_time = 0;
    for (int i = 0; i < library_count; ++i) {
        Report(libraries[i].label, base, Median(with[i]), count);
        // The floor library is recognised by its file name, and the last match is used.
        if (strstr(libraries[i].label, "floor")) {
            floor = &libraries[i];
            floor_time = Median(with[i]);
        }
    }
    double against_floor = 0;
    if (floor && floor_time > 0 && Median(with[0]) > 0) {
        long ours = Median(with[0]);
        against_floor = (double)ours / floor_time;
        // With 400,000 for no hook, 480,000 for the floor and 500,000 for this library, the time
        // ratio is 1.04, the added cost ratio 100,000 / 80,000 = 1.25, and the excess 0.10 us per
        // message.
        printf("  against the floor of the design (%s): time ratio %.2f, "
               "added cost ratio %.2f (+%.2f us per message above the floor)\n",
               floor->label, (double)ours / floor_time,
               floor_time > base ? (double)(ours - base) / (floor_time - base) : 0.0,
               (double)(ours - floor_time) / count);
    }

    // SLOT_KEYBOARD is never written here, and Windows zeroes a new window's extra bytes, so the
    // keyboard setting reads as off.
    long key_without[ROUNDS], key_with[ROUNDS];
    for (int round = 0; round < ROUNDS; ++round) {
        key_without[round] = RunChild(self, count, "key");
        key_with[round] = RunHooked(main_window, libraries[0], self, count, "key");
    }
    base = Median(key_without);
    printf("key-downs, keyboard off: each forwarded to the main window\n  %-34s %9.1f ms\n",
           "no hook", base / 1000.0);
    Report("mirabeam.dll", base, Median(key_with), count);
    /* Any hook costs Wine a round of its own per message (the empty one
     * shows it), so the target is the floor of the design: what finding the
     * main window, reading one slot and passing on cost. */
    if (against_floor > 0)
        printf("mirabeam.dll against the floor of the design: time ratio %.2f "
               "(target: the floor, ratio 1.00 within the runs' noise)\n",
               against_floor);
    else
        printf("mirabeam.dll against the floor of the design: not measured (no floor library)\n");

    DestroyWindow(main_window);
    return 0;
}
