/* Figures of start-up (a benchmark, not a test): from CreateProcess of
 * mirabeam.exe to its main window visible, and to its message loop taking
 * messages, median of N runs, beside a bare program that makes one window
 * of the same size in the same prefix (bare_window.exe); with decoder
 * detection on and off. Then, from the variant built with
 * MIRABEAM_STARTUP_TRACE (its start-up writes STARTUP.TXT: the high-
 * resolution clock at each step), the median time of each step.
 *
 * Usage: startup_figures TRACE_EXE BARE_EXE [runs (7)], Unix paths
 * Run it through bench/startup_figures.sh. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "bench/percentile.h"
#include "support/harness.h"

namespace {

double Now()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return (double)count.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

double Ticks(const char *text)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return _atoi64(text) * 1000.0 / (double)frequency.QuadPart;
}

/* A Unix path as Wine's drive Z: names it. */
std::string WindowsName(std::string path)
{
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

bool Responds(HWND window)
{
    DWORD_PTR ignored;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 0, &ignored) != 0;
}

struct Run {
    double visible, responds;
};

/* Polls every millisecond until the window is visible, then until its
 * loop answers. */
template <class Find> bool Measure(double started, Find find, Run *run)
{
    HWND window = 0;
    for (;;) {
        window = find();
        if (window && IsWindowVisible(window))
            break;
        if (Now() - started > 30000)
            return false;
        Sleep(1);
    }
    run->visible = Now() - started;
    while (!Responds(window)) {
        if (Now() - started > 30000)
            return false;
        Sleep(1);
    }
    run->responds = Now() - started;
    return true;
}

bool BareRun(const std::string &exe, Run *run)
{
    PROCESS_INFORMATION process;
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    std::string command = "\"" + exe + "\"";
    double started = Now();
    if (!CreateProcessA(0, &command[0], 0, 0, FALSE, 0, 0, 0, &startup, &process))
        return false;
    bool ok = Measure(started, [] { return FindWindowA("BareWindow", 0); }, run);
    HWND window = FindWindowA("BareWindow", 0);
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ok;
}

const char PLAIN_INI[] = "[Preferences]\r\nSplashScreen=0\r\nRemoteType=0\r\nPort=0\r\n";

/* One start of the program; its step clock readings when it wrote them. */
bool ProgramRun(const std::string &ini, Run *run, std::vector<std::pair<std::string, double>> *steps,
                double *started_at)
{
    Mirabeam program(ini);
    double started = Now();
    if (!program.launch())
        return false;
    DWORD pid = program.pid();
    bool ok = Measure(started, [pid] { return FindMainWindow(pid); }, run);
    *started_at = started;
    if (ok && steps) {
        std::string trace;
        WaitFor([&] { return !(trace = program.dir().read("STARTUP.TXT")).empty(); }, 5000);
        size_t at = 0;
        while (at < trace.size()) {
            size_t end = trace.find('\n', at);
            std::string line = trace.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? trace.size() : end + 1;
            size_t space = line.find(' ');
            if (space != std::string::npos)
                steps->push_back({line.substr(space + 1), Ticks(line.c_str())});
        }
    }
    return ok;
}

void Print(const char *what, const std::vector<double> &visible, const std::vector<double> &responds)
{
    printf("%-44s visible %7.1f ms   taking messages %7.1f ms   (median of %zu)\n", what,
           Percentile(visible, 0.5), Percentile(responds, 0.5), visible.size());
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: startup_figures TRACE_EXE BARE_EXE [runs]\n");
        return 2;
    }
    std::string trace_exe = argv[1], bare_exe = WindowsName(argv[2]);
    int runs = argc > 3 ? atoi(argv[3]) : 7;

    struct Sample {
        std::vector<double> visible, responds;
    } bare, detect_on, detect_off, traced;
    Run run;
    for (int i = 0; i < runs; ++i) {
        if (BareRun(bare_exe, &run)) {
            bare.visible.push_back(run.visible);
            bare.responds.push_back(run.responds);
        }
        double started;
        if (ProgramRun(PLAIN_INI, &run, 0, &started)) {
            detect_on.visible.push_back(run.visible);
            detect_on.responds.push_back(run.responds);
        }
        if (ProgramRun(std::string(PLAIN_INI) + "DetectDecoder=0\r\nDetectPlayer=0\r\n", &run, 0,
                       &started)) {
            detect_off.visible.push_back(run.visible);
            detect_off.responds.push_back(run.responds);
        }
    }
    Print("bare window program", bare.visible, bare.responds);
    Print("mirabeam.exe, detection on (defaults)", detect_on.visible, detect_on.responds);
    Print("mirabeam.exe, detection off", detect_off.visible, detect_off.responds);
    double base = Percentile(bare.visible, 0.5);
    if (base > 0)
        printf("ratio to the bare window (visible): %.2f x on, %.2f x off\n",
               Percentile(detect_on.visible, 0.5) / base, Percentile(detect_off.visible, 0.5) / base);

    /* The steps, from the traced variant (set MIRABEAM_EXE to it). */
    _putenv(("MIRABEAM_EXE=" + trace_exe).c_str());
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> spans;
    for (int i = 0; i < runs; ++i) {
        std::vector<std::pair<std::string, double>> steps;
        double started;
        if (!ProgramRun(PLAIN_INI, &run, &steps, &started) || steps.empty())
            continue;
        traced.visible.push_back(run.visible);
        traced.responds.push_back(run.responds);
        double last = started;
        for (auto &step : steps) {
            if (spans.find(step.first) == spans.end())
                order.push_back(step.first);
            spans[step.first].push_back(step.second - last);
            last = step.second;
        }
    }
    Print("traced variant, detection on", traced.visible, traced.responds);
    printf("time of each start-up step (median ms; the first from CreateProcess):\n");
    for (const std::string &name : order)
        printf("  %-40s %7.1f\n", name.c_str(), Percentile(spans[name], 0.5));
    return 0;
}
