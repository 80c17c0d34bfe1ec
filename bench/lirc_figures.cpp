/* Figures of the network remote (a benchmark, not a test), against a
 * private lircd: the time from a SIMULATE written to lircd's TCP socket to
 * WinAmp's message (a window of WinAmp's class in this process, so that
 * both ends read one clock), median and 99th percentile; and the CPU time
 * of mirabeam.exe (its Unix process, from /proc) while connected and idle,
 * and while the server is away.
 *
 * Usage: lirc_figures [keys (200)] [idle seconds (60)] [gap between keys in ms (100)]
 * Run it through bench/lirc_figures.sh. */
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

const unsigned WINAMP_PLAY = 40045, WINAMP_STOP = 40047;

double commandAt;  /* NowMs() of the last WM_COMMAND; 0 for none */

LRESULT CALLBACK PlayerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND && (LOWORD(wparam) == WINAMP_PLAY || LOWORD(wparam) == WINAMP_STOP))
        commandAt = NowMs();
    return DefWindowProcA(window, message, wparam, lparam);
}

void Pump(int ms)
{
    double until = NowMs() + ms;
    while (NowMs() < until) {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, 0, FALSE, 1, QS_ALLINPUT);
    }
}

/* The raw control connection: each SIMULATE is written whole, and its
 * answer read after the key has arrived. */
struct Control {
    SOCKET s = INVALID_SOCKET;
    bool open(unsigned port)
    {
        s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons((u_short)port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        BOOL on = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, (const char *)&on, sizeof on);
        return connect(s, (sockaddr *)&to, sizeof to) == 0;
    }
    void drain()
    {
        u_long waiting = 0;
        char buffer[4096];
        while (ioctlsocket(s, FIONREAD, &waiting) == 0 && waiting > 0)
            recv(s, buffer, sizeof buffer, 0);
    }
    ~Control()
    {
        if (s != INVALID_SOCKET)
            closesocket(s);
    }
};

std::string ReadText(const std::string &path)
{
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                              OPEN_EXISTING, 0, 0);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, 0) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

/* The Unix process of this run's mirabeam.exe (other runs on the machine
 * have processes of that name too): its command line names the copy's
 * own folder. 0 when not found. */
int UnixProcess(const std::string &folder)
{
    std::string name = folder.substr(folder.find_last_of('\\') + 1);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    int pid = 0;
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        int n = atoi(found.cFileName);
        if (n <= 0)
            continue;
        std::string cmdline = ReadText("Z:\\proc\\" + std::to_string(n) + "\\cmdline");
        if (cmdline.find(name) != std::string::npos && cmdline.find("MIRABEAM.EXE") != std::string::npos)
            pid = n;
    } while (!pid && FindNextFileA(search, &found));
    FindClose(search);
    return pid;
}

/* User and system time from /proc, in ms (clock ticks of 10 ms). */
double UnixCpuMs(int pid)
{
    std::string stat = ReadText("Z:\\proc\\" + std::to_string(pid) + "\\stat");
    size_t at = stat.rfind(')');
    if (at == std::string::npos)
        return 0;
    std::vector<std::string> fields;
    for (size_t i = at + 2; i < stat.size();) {
        size_t end = stat.find(' ', i);
        fields.push_back(stat.substr(i, end - i));
        if (end == std::string::npos)
            break;
        i = end + 1;
    }
    /* Fields 14 and 15 of the line; the list starts at field 3. */
    return fields.size() > 13 ? (atof(fields[11].c_str()) + atof(fields[12].c_str())) * 10.0 : 0;
}

double IdleShare(const Mirabeam &program, int unix_pid, int seconds, double *cpu_ms)
{
    double cpu = UnixCpuMs(unix_pid);
    double from = NowMs();
    Pump(seconds * 1000);
    *cpu_ms = UnixCpuMs(unix_pid) - cpu;
    return *cpu_ms / (NowMs() - from) * 100.0;
}

}  // namespace

int main(int argc, char **argv)
{
    int keys = argc > 1 ? atoi(argv[1]) : 200;
    int seconds = argc > 2 ? atoi(argv[2]) : 60;
    int gap_ms = argc > 3 ? atoi(argv[3]) : 100;
    if (keys < 1)
        keys = 200;
    if (seconds < 1)
        seconds = 60;
    if (gap_ms < 0)
        gap_ms = 100;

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
    LircdServer lircd;
    if (!player || !lircd.start()) {
        fprintf(stderr, "set-up failed: %s\n", lircd.error().c_str());
        return 1;
    }
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=2\r\nRemoteType=12\r\nPort=1\r\n[LIRC]\r\nServer=" +
                     lircd.address() + "\r\nKEY_0=BTN_A bench\r\nKEY_1=BTN_B bench\r\n"
                     "[WinAmp]\r\nPlay_13=0\r\nStop_13=1\r\n");
    if (!program.start() || !WaitFor([&] { return lircd.clients() >= 1; })) {
        fprintf(stderr, "mirabeam.exe did not connect to lircd\n");
        return 1;
    }
    Control control;
    if (!control.open(lircd.port())) {
        fprintf(stderr, "no control connection\n");
        return 1;
    }

    std::vector<double> latencies;
    int lost = 0;
    for (int i = 0; i < keys; ++i) {
        std::string command = std::string("SIMULATE 0000000000000001 00 ") +
                              (i % 2 ? "BTN_B" : "BTN_A") + " bench\n";
        commandAt = 0;
        double sent = NowMs();
        send(control.s, command.data(), (int)command.size(), 0);
        while (commandAt == 0 && NowMs() - sent < 1000)
            Pump(1);
        if (commandAt == 0)
            ++lost;
        else
            latencies.push_back(commandAt - sent);
        control.drain();
        Pump(gap_ms);
        control.drain();
    }
    printf("Network remote against lircd %s, %d keys, %d ms apart (ms)\n", lircd.address().c_str(),
           keys, gap_ms);
    printf("SIMULATE written on TCP -> WinAmp's WM_COMMAND: median %.2f  99th %.2f  max %.2f  lost %d\n",
           Percentile(latencies, 0.5), Percentile(latencies, 0.99), Percentile(latencies, 1.0),
           lost);
    fflush(stdout);

    /* No player from here on: its status polling is not the remote's cost. */
    DestroyWindow(player);
    int unix_pid = UnixProcess(program.dir().path());
    if (!unix_pid) {
        fprintf(stderr, "mirabeam.exe's own process not found in /proc\n");
        return 1;
    }
    printf("mirabeam.exe: Unix process %d, CPU so far (start-up and the keys) %.0f ms\n", unix_pid,
           UnixCpuMs(unix_pid));
    double cpu_ms;
    double share = IdleShare(program, unix_pid, seconds, &cpu_ms);
    printf("CPU of mirabeam.exe over %d s, connected and idle: %.0f ms (%.3f %%)\n", seconds, cpu_ms,
           share);
    fflush(stdout);
    lircd.stop();
    share = IdleShare(program, unix_pid, seconds, &cpu_ms);
    printf("CPU of mirabeam.exe over %d s, server away (trying every 3 s): %.0f ms (%.3f %%)\n",
           seconds, cpu_ms, share);
    program.exitNormally();
    return lost == 0 ? 0 : 1;
}
