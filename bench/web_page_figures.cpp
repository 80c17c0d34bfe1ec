/* The web remote's page in headless Chromium against the whole program
 * under Wine: its size as served, and from navigation its response, first
 * paint and the view it settles in: the pairing view of a browser without
 * a token, and the remote view of a paired one over many reloads (median,
 * 90th percentile, worst). A benchmark, not a test: bench/web_page_figures.sh
 * runs it. Argument: [reloads]. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "bench/percentile.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/standin_process.h"
#include "webremote_browser/browser_agent.h"

namespace {

/* The number after "name": in a flat JSON object, -1 when absent. */
double Field(const std::string &json, const char *name)
{
    std::string key = std::string("\"") + name + "\":";
    size_t at = json.find(key);
    return at == std::string::npos ? -1 : strtod(json.c_str() + at + key.size(), 0);
}

std::string PairingCode(DWORD pid)
{
    HWND osd = 0;
    while ((osd = FindWindowExA(0, osd, "MirabeamOsd", 0)) != 0) {
        DWORD owner = 0;
        GetWindowThreadProcessId(osd, &owner);
        char text[256] = "";
        GetWindowTextA(osd, text, sizeof text);
        const char *at = owner == pid ? strstr(text, "Pairing code") : 0;
        for (at = at ? at + 12 : 0; at && *at; ++at)
            if (strspn(at, "0123456789") == 6)
                return std::string(at, 6);
    }
    return "";
}

int Fail(const char *what, const AgentAnswer &answer)
{
    fprintf(stderr, "%s: %s\n", what, answer.text.c_str());
    return 1;
}

void Report(const char *what, const std::vector<double> &ms)
{
    printf("  %-26s median %6.1f ms, 90th percentile %6.1f ms, worst %6.1f ms\n", what,
           Percentile(ms, 0.5), Percentile(ms, 0.9), Percentile(ms, 1.0));
}

}  // namespace

int main(int argc, char **argv)
{
    int reloads = argc > 1 ? atoi(argv[1]) : 30;
    unsigned port = FreeLoopbackPort();
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=2\r\n[Web Remote]\r\nEnabled=1\r\nPort=" + std::to_string(port) + "\r\n");
    TestInstall install;
    std::string exe = InstallPlayerProgram(install, program.dir().file("winamp"), "WINAMP.EXE");
    RegisterAppPath(install, "WINAMP.EXE", exe);
    StandInProcess winamp(exe, program.dir().file("winamp.log"), "Winamp v1.x");
    if (!winamp.window() || !program.start()) {
        fprintf(stderr, "mirabeam.exe did not start\n");
        return 1;
    }
    if (!WaitFor([&] { return LoopbackPortAnswers(port); })) {
        HWND box = FindMessageBox(program.pid());
        fprintf(stderr, "the web remote does not listen on port %u%s%s\n", port, box ? ": " : "",
                box ? MessageBoxText(box).c_str() : "");
        return 1;
    }
    BrowserAgent agent;
    if (!agent.start()) {
        fprintf(stderr, "%s\n", agent.error().c_str());
        return 1;
    }
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    AgentAnswer answer = agent.call({"open", "A", url});
    if (!answer.ok || !(answer = agent.call({"view", "A", "pairing"})).ok)
        return Fail("pairing view", answer);
    AgentAnswer first = agent.call({"timings", "A"});
    std::string code;
    WaitFor([&] { return !(code = PairingCode(program.pid())).empty(); });
    if (!(answer = agent.call({"pair", "A", code})).ok)
        return Fail("pairing", answer);

    std::vector<double> response, paint, remote;
    for (int i = 0; i < reloads; ++i) {
        if (!(answer = agent.call({"reload", "A"})).ok || !(answer = agent.call({"view", "A", "remote"})).ok)
            return Fail("reload", answer);
        AgentAnswer t = agent.call({"timings", "A"});
        if (!t.ok)
            return Fail("timings", t);
        response.push_back(Field(t.text, "response-end"));
        paint.push_back(Field(t.text, "first-contentful-paint"));
        remote.push_back(Field(t.text, "remote-view"));
    }
    printf("web remote page in headless Chromium, mirabeam.exe under Wine on 127.0.0.1\n");
    printf("  page as served: %.0f bytes (at most 32768)\n", Field(first.text, "page-bytes"));
    printf("  first load, no token: response %.1f ms, first paint %.1f ms, pairing view %.1f ms\n",
           Field(first.text, "response-end"), Field(first.text, "first-contentful-paint"),
           Field(first.text, "pairing-view"));
    printf("  paired, %d reloads (ms from navigation):\n", reloads);
    Report("page response", response);
    Report("first paint", paint);
    Report("remote view (first state)", remote);
    program.exitNormally();
    return 0;
}
