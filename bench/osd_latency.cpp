/* Figures of the on-screen display (a benchmark, not a test): from the last
 * byte of a Tekram key on the null-modem cable to the display shown (its
 * window visible with the function's name) and painted (the screen's pixel
 * under it changed), beside the time to the player's message in the
 * same run, median and 99th percentile; and the CPU time of mirabeam.exe
 * (its Unix process, from /proc) per key with the display on and off, whose
 * difference is the cost of one display.
 *
 * Usage: osd_latency [keys (100)]
 * Run it through bench/osd_latency.sh (needs the cables of with-wine.sh). */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/percentile.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/null_modem.h"

namespace {

const unsigned WINAMP_VOLUME_UP = 40058, WINAMP_VOLUME_DOWN = 40059;
enum { TAB_DISPLAY = 2, ID_OSD_POSITION = 410 };

double commandAt; /* NowMs() of the last Volume command; 0 for none */

LRESULT CALLBACK PlayerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND &&
        (LOWORD(wparam) == WINAMP_VOLUME_UP || LOWORD(wparam) == WINAMP_VOLUME_DOWN))
        commandAt = NowMs();
    return DefWindowProcA(window, message, wparam, lparam);
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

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

/* The Unix process of this run's mirabeam.exe: its command line names the
 * copy's own folder. 0 when not found. */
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
    return fields.size() > 13 ? (atof(fields[11].c_str()) + atof(fields[12].c_str())) * 10.0 : 0;
}

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindOsd(HWND window, LPARAM data)
{
    Search *search = (Search *)data;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (owner == search->pid && !strcmp(name, "MirabeamOsd")) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND OsdWindow(DWORD pid)
{
    Search search = {pid, 0};
    EnumWindows(FindOsd, (LPARAM)&search);
    return search.found;
}

std::string Text(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

struct Run {
    std::vector<double> player, shown, painted;
    int lost = 0;
};

/* count keys, alternately Volume Up (code 5) and Volume Down (6), each once
 * the display of the one before has gone. With measure_osd false the
 * display is off and only the player's message is timed. */
bool PlayKeys(NullModem &cable, DWORD pid, int count, bool measure_osd, Run &run)
{
    HDC screen = GetDC(0);
    for (int i = 0; i < count; ++i) {
        const char *name = i % 2 ? "Volume Down" : "Volume Up";
        HWND osd = OsdWindow(pid);
        /* The display of the key before has gone, and stays put until the key. */
        if (osd && !WaitFor([&] { return !IsWindowVisible(osd); }, 5000))
            return false;
        Sleep(50);
        RECT r = {0, 0, 0, 0};
        if (osd)
            GetWindowRect(osd, &r);
        /* Above the text, in the middle: inside the window for either name. */
        POINT probe = {(r.left + r.right) / 2, r.top + 3};
        COLORREF before = osd ? GetPixel(screen, probe.x, probe.y) : CLR_INVALID;
        commandAt = 0;
        cable.play({(unsigned char)(i % 2 ? 0x06 : 0x05)});
        double last = cable.lastByteMs(), shown = 0, painted = 0;
        while (NowMs() - last < 1000 &&
               (commandAt == 0 || (measure_osd && (shown == 0 || (painted == 0 && osd))))) {
            Pump();
            if (measure_osd && shown == 0) {
                osd = OsdWindow(pid);
                if (osd && IsWindowVisible(osd) && Text(osd) == name) {
                    shown = NowMs();
                    if (before == CLR_INVALID) /* the first display: no place known yet */
                        osd = 0;
                }
            }
            if (measure_osd && shown != 0 && painted == 0 && osd &&
                GetPixel(screen, probe.x, probe.y) != before)
                painted = NowMs();
            Sleep(0);
        }
        if (commandAt == 0 || (measure_osd && shown == 0)) {
            ++run.lost;
            continue;
        }
        run.player.push_back(commandAt - last);
        if (measure_osd) {
            run.shown.push_back(shown - last);
            if (painted != 0)
                run.painted.push_back(painted - last);
        }
    }
    ReleaseDC(0, screen);
    return true;
}

void Print(const char *what, const std::vector<double> &values)
{
    printf("  %-44s median %6.2f  99th %6.2f  max %6.2f  (%zu keys)\n", what, Percentile(values, 0.5),
           Percentile(values, 0.99), Percentile(values, 1.0), values.size());
}

}  // namespace

int main(int argc, char **argv)
{
    int keys = argc > 1 ? atoi(argv[1]) : 100;
    if (keys < 2)
        keys = 100;

    WNDCLASSA player_class = {};
    player_class.lpfnWndProc = PlayerProc;
    player_class.hInstance = GetModuleHandleA(0);
    player_class.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    player_class.lpszClassName = "Winamp v1.x";
    RegisterClassA(&player_class);
    int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    HWND player = CreateWindowExA(0, "Winamp v1.x", "Winamp", WS_POPUP | WS_VISIBLE, 0, 0, screen_w,
                                  screen_h, 0, 0, GetModuleHandleA(0), 0);
    SetForegroundWindow(player);

    NullModem cable(1);
    cable.drainNear();
    if (!player || !cable.open(9600, 8, 0)) {
        fprintf(stderr, "set-up failed: %s\n", cable.error().c_str());
        return 1;
    }
    ScratchDir files;
    TestInstall install;
    InstallPlayerAsInstaller(install, files.path(), "WINAMP.EXE");
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=2\r\nStartMinimized=1\r\nRemoteType=0\r\nPort=1\r\nOsdSeconds=10\r\n"
                     "[WinAmp]\r\nVolume Up_1=5\r\nVolume Down_1=6\r\n");
    if (!program.start()) {
        fprintf(stderr, "mirabeam.exe did not start\n");
        return 1;
    }
    SetForegroundWindow(player);
    int unix_pid = UnixProcess(program.dir().path());

    Run on;
    double cpu = unix_pid ? UnixCpuMs(unix_pid) : 0;
    if (!PlayKeys(cable, program.pid(), keys, true, on)) {
        fprintf(stderr, "the display did not go\n");
        return 1;
    }
    double cpu_on = unix_pid ? UnixCpuMs(unix_pid) - cpu : 0;

    /* The same keys with the display off (the Display page's "Off"). */
    if (!ShowTab(program, TAB_DISPLAY)) {
        fprintf(stderr, "no Display tab\n");
        return 1;
    }
    HWND combo = GetDlgItem(program.page(), ID_OSD_POSITION);
    SendToProgram(combo, CB_SETCURSEL, 0, 0);
    SendToProgram(program.page(), WM_COMMAND, MAKEWPARAM(ID_OSD_POSITION, CBN_SELCHANGE), (LPARAM)combo);
    SetForegroundWindow(player);
    Run off;
    cpu = unix_pid ? UnixCpuMs(unix_pid) : 0;
    PlayKeys(cable, program.pid(), keys, false, off);
    double cpu_off = unix_pid ? UnixCpuMs(unix_pid) - cpu : 0;

    printf("On-screen display, Tekram AV-100 on COM1 (9600 8N1), %d keys each, screen %dx%d (ms after "
           "the key's last byte)\n", keys, screen_w, screen_h);
    printf(" display on:\n");
    Print("player's WM_COMMAND", on.player);
    Print("display visible with the function's name", on.shown);
    Print("display painted (screen pixel changed)", on.painted);
    printf(" display off:\n");
    Print("player's WM_COMMAND", off.player);
    printf(" lost: %d with the display, %d without\n", on.lost, off.lost);
    if (unix_pid)
        printf(" CPU of mirabeam.exe (Unix process %d, 10 ms ticks): %.0f ms for %d keys with the "
               "display (shown and hidden again each), %.0f ms without: %.2f ms per display\n",
               unix_pid, cpu_on, keys, cpu_off, (cpu_on - cpu_off) / keys);
    else
        printf(" mirabeam.exe's own process not found in /proc: no CPU figures\n");
    program.exitNormally();
    DestroyWindow(player);
    return on.lost || off.lost ? 1 : 0;
}
