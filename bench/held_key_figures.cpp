/* Figures of held keys and of the network remote's latency (a benchmark,
 * not a test). WinAmp is a window of its class in this process, so that
 * every time below is read on one clock.
 *
 * 1. A held key per source: Vol+ held for 2 s on a Tekram through the
 *    null-modem cable (a byte every 100 ms), and KEY_VOLUMEUP held for 2 s
 *    through a private lircd (SIMULATE with repeat counts every 110 ms):
 *    the time of the first repeat after the press and the spacing of the
 *    later ones, against 400 ms and 100 ms.
 * 2. The network remote's latency from a SIMULATE written on lircd's
 *    socket to WinAmp's WM_COMMAND, beside two bare Winsock clients of
 *    lircd in this process and run: one that blocks in recv, and one that
 *    waits for WSAAsyncSelect's FD_READ on a window, as the remote's reader
 *    does. Keys alternate between the three, so all see the same load.
 *
 * Usage: held_key_figures [keys (200)]. Run it through bench/held_key_figures.sh. */
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/percentile.h"
#include "lirc/lircd_server.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/null_modem.h"

namespace {

const unsigned WINAMP_PLAY = 40045, WINAMP_VOLUME_UP = 40058;

std::vector<double> commandTimes;  /* NowMs() of each WM_COMMAND of interest */

LRESULT CALLBACK PlayerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND && (LOWORD(wparam) == WINAMP_PLAY || LOWORD(wparam) == WINAMP_VOLUME_UP))
        commandTimes.push_back(NowMs());
    return DefWindowProcA(window, message, wparam, lparam);
}

void Pump(int ms)
{
    double until = NowMs() + ms;
    do {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, 0, FALSE, 1, QS_ALLINPUT);
    } while (NowMs() < until);
}

SOCKET Connect(unsigned port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons((u_short)port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    BOOL on = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, (const char *)&on, sizeof on);
    if (connect(s, (sockaddr *)&to, sizeof to) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

void Drain(SOCKET s)
{
    u_long waiting = 0;
    char buffer[4096];
    while (ioctlsocket(s, FIONREAD, &waiting) == 0 && waiting > 0)
        recv(s, buffer, sizeof buffer, 0);
}

/* The bare client that waits on a window, as the remote's reader does. */
enum { MSG_BARE_SOCKET = WM_APP + 7 };
double asyncReadAt;
LRESULT CALLBACK AsyncProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == MSG_BARE_SOCKET && WSAGETSELECTEVENT(lparam) == FD_READ) {
        char buffer[4096];
        if (recv((SOCKET)wparam, buffer, sizeof buffer, 0) > 0 && asyncReadAt == 0)
            asyncReadAt = NowMs();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

struct Timing {
    double first_repeat = 0;      /* ms after the press */
    std::vector<double> spacing;  /* between later runs */
    size_t runs = 0;
};

Timing TimingOf(const std::vector<double> &runs, double press)
{
    Timing t;
    t.runs = runs.size();
    if (runs.size() >= 2)
        t.first_repeat = runs[1] - press;
    for (size_t i = 2; i < runs.size(); ++i)
        t.spacing.push_back(runs[i] - runs[i - 1]);
    return t;
}

void PrintTiming(const char *what, const Timing &t)
{
    printf("%s: %u runs; first repeat %.0f ms after the press (rule 400); later spacing median "
           "%.0f, min %.0f, max %.0f ms (rule: at most every 100)\n",
           what, (unsigned)t.runs, t.first_repeat, Percentile(t.spacing, 0.5),
           Percentile(t.spacing, 0.0), Percentile(t.spacing, 1.0));
}

/* Waits until every earlier key is handled: no new command for 500 ms. */
void Quiet()
{
    size_t seen;
    do {
        seen = commandTimes.size();
        Pump(500);
    } while (commandTimes.size() != seen);
}

const char PREFERENCES[] =
    "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n";

int TekramHeld()
{
    NullModem cable(1);
    if (!cable.open(9600, 8, 0)) {
        fprintf(stderr, "null modem: %s\n", cable.error().c_str());
        return 1;
    }
    Mirabeam program(std::string(PREFERENCES) + "RemoteType=0\r\nPort=1\r\n[WinAmp]\r\nVolume Up_1=26\r\n");
    if (!program.start()) {
        fprintf(stderr, "mirabeam.exe did not start\n");
        return 1;
    }
    Pump(500);
    std::vector<Timing> rounds;
    for (int round = 0; round < 5; ++round) {
        commandTimes.clear();
        double press = 0;
        double start = NowMs();
        for (int i = 0; i <= 20; ++i) {
            while (NowMs() < start + 100.0 * i)
                Pump(0);
            cable.play({26});
            if (i == 0)
                press = cable.lastByteMs();
        }
        Quiet();
        Timing t = TimingOf(commandTimes, press);
        char what[64];
        snprintf(what, sizeof what, "Tekram Vol+ held 2 s, round %d", round + 1);
        PrintTiming(what, t);
    }
    program.exitNormally();
    return 0;
}

int NetworkHeldAndLatency(int keys)
{
    LircdServer lircd;
    if (!lircd.start()) {
        fprintf(stderr, "lircd: %s\n", lircd.error().c_str());
        return 1;
    }
    Mirabeam program(std::string(PREFERENCES) + "RemoteType=12\r\nPort=1\r\n[LIRC]\r\nServer=" +
                     lircd.address() + "\r\nKEY_0=BTN_A bench\r\nKEY_1=KEY_VOLUMEUP bench\r\n"
                     "[WinAmp]\r\nPlay_13=0\r\nVolume Up_13=1\r\n");
    if (!program.start() || !WaitFor([&] { return lircd.clients() >= 1; })) {
        fprintf(stderr, "mirabeam.exe did not connect to lircd\n");
        return 1;
    }
    SOCKET control = Connect(lircd.port());
    SOCKET blocking = Connect(lircd.port());
    SOCKET async = Connect(lircd.port());
    WNDCLASSA async_class = {};
    async_class.lpfnWndProc = AsyncProc;
    async_class.hInstance = GetModuleHandleA(0);
    async_class.lpszClassName = "BareLircClient";
    RegisterClassA(&async_class);
    HWND async_window = CreateWindowExA(0, "BareLircClient", "", WS_POPUP, 0, 0, 0, 0, 0, 0,
                                        GetModuleHandleA(0), 0);
    if (control == INVALID_SOCKET || blocking == INVALID_SOCKET || async == INVALID_SOCKET ||
        WSAAsyncSelect(async, async_window, MSG_BARE_SOCKET, FD_READ) != 0) {
        fprintf(stderr, "no bare clients\n");
        return 1;
    }
    WaitFor([&] { return lircd.clients() >= 4; });
    Pump(300);
    Drain(blocking);

    /* The held key through lircd, five rounds. */
    for (int round = 0; round < 5; ++round) {
        commandTimes.clear();
        double start = NowMs(), press = 0;
        for (unsigned repeat = 0; repeat <= 18; ++repeat) {
            while (NowMs() < start + 110.0 * repeat)
                Pump(0);
            char line[96];
            snprintf(line, sizeof line, "SIMULATE 0000000000000002 %02x KEY_VOLUMEUP bench\n", repeat);
            if (repeat == 0)
                press = NowMs();
            send(control, line, (int)strlen(line), 0);
        }
        Quiet();
        Drain(control);
        Drain(blocking);
        char what[64];
        snprintf(what, sizeof what, "lircd KEY_VOLUMEUP held 2 s, round %d", round + 1);
        PrintTiming(what, TimingOf(commandTimes, press));
    }

    /* Latency: the same SIMULATE, measured at the three readers. */
    std::vector<double> mirabeam, bare_blocking, bare_async;
    int lost = 0;
    for (int i = 0; i < keys; ++i) {
        const char line[] = "SIMULATE 0000000000000001 00 BTN_A bench\n";
        commandTimes.clear();
        asyncReadAt = 0;
        double sent = NowMs();
        send(control, line, (int)sizeof line - 1, 0);
        /* The blocking client reads first: it returns as soon as lircd wrote. */
        char buffer[4096];
        if (recv(blocking, buffer, sizeof buffer, 0) > 0)
            bare_blocking.push_back(NowMs() - sent);
        while ((commandTimes.empty() || asyncReadAt == 0) && NowMs() - sent < 1000)
            Pump(0);
        if (commandTimes.empty() || asyncReadAt == 0) {
            ++lost;
        } else {
            mirabeam.push_back(commandTimes[0] - sent);
            bare_async.push_back(asyncReadAt - sent);
        }
        Pump(100);
        Drain(control);
        Drain(blocking);
    }
    printf("SIMULATE written on lircd's socket, %d keys, 100 ms apart (ms): median / 99th\n", keys);
    printf("  bare client, blocking recv:            %.2f / %.2f\n", Percentile(bare_blocking, 0.5),
           Percentile(bare_blocking, 0.99));
    printf("  bare client, WSAAsyncSelect on window: %.2f / %.2f\n", Percentile(bare_async, 0.5),
           Percentile(bare_async, 0.99));
    printf("  Mirabeam to WinAmp's WM_COMMAND:       %.2f / %.2f  (lost %d)\n",
           Percentile(mirabeam, 0.5), Percentile(mirabeam, 0.99), lost);
    fflush(stdout);
    closesocket(control);
    closesocket(blocking);
    closesocket(async);
    program.exitNormally();
    return lost == 0 ? 0 : 1;
}

/* Where the time goes: the steps of the remote's path that the bare
 * client does not take, each measured alone in this process. */
enum { MSG_HOP = WM_APP + 8 };
double hopPostedAt, hopHandledAt;
HWND hopWindow;
LRESULT CALLBACK HopProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == MSG_HOP) {
        hopHandledAt = NowMs();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

DWORD WINAPI HopThread(LPVOID)
{
    for (int i = 0; i < 200; ++i) {
        Sleep(5);
        hopPostedAt = NowMs();
        PostMessageA(hopWindow, MSG_HOP, 0, 0);
        Sleep(5);
    }
    return 0;
}

void WhereTheTimeGoes()
{
    const int n = 2000;
    double start = NowMs();
    for (int i = 0; i < n; ++i)
        FindWindowA(0, "Assign Remote Key");
    double by_title = (NowMs() - start) / n;
    start = NowMs();
    for (int i = 0; i < n; ++i)
        FindWindowA("Winamp v1.x", 0);
    double by_class = (NowMs() - start) / n;

    WNDCLASSA hop_class = {};
    hop_class.lpfnWndProc = HopProc;
    hop_class.hInstance = GetModuleHandleA(0);
    hop_class.lpszClassName = "HopWindow";
    RegisterClassA(&hop_class);
    hopWindow = CreateWindowExA(0, "HopWindow", "", WS_POPUP, 0, 0, 0, 0, 0, 0, GetModuleHandleA(0), 0);
    std::vector<double> hops;
    DWORD id;
    HANDLE thread = CreateThread(0, 0, HopThread, 0, 0, &id);
    while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) {
        hopHandledAt = 0;
        MSG msg;
        if (MsgWaitForMultipleObjects(1, &thread, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
            while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        if (hopHandledAt > 0)
            hops.push_back(hopHandledAt - hopPostedAt);
    }
    CloseHandle(thread);
    DestroyWindow(hopWindow);
    printf("steps the bare client does not take (ms): FindWindowA by title %.3f, by class %.3f; "
           "a message posted from another thread to a waiting one: median %.3f, 99th %.3f\n",
           by_title, by_class, Percentile(hops, 0.5), Percentile(hops, 0.99));
}

}  // namespace

int main(int argc, char **argv)
{
    int keys = argc > 1 ? atoi(argv[1]) : 200;
    if (keys < 1)
        keys = 200;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
    WNDCLASSA player_class = {};
    player_class.lpfnWndProc = PlayerProc;
    player_class.hInstance = GetModuleHandleA(0);
    player_class.lpszClassName = "Winamp v1.x";
    RegisterClassA(&player_class);
    HWND player = CreateWindowExA(0, "Winamp v1.x", "Winamp", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0,
                                  GetModuleHandleA(0), 0);
    ScratchDir files;
    TestInstall install;
    InstallPlayerAsInstaller(install, files.path(), "WINAMP.EXE");
    if (!player)
        return 1;
    int failed = TekramHeld();
    failed |= NetworkHeldAndLatency(keys);
    WhereTheTimeGoes();
    return failed;
}
