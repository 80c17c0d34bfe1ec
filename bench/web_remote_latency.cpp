/* Key latency of the web remote beside the network remote's (a benchmark,
 * not a test): from the last byte of a press request written on loopback
 * to WinAmp's WM_COMMAND (a window of WinAmp's class in this process, so
 * that both ends read one clock), median and 99th percentile; then the
 * same for SIMULATE written to a private lircd that the program reads.
 *
 * Usage: web_remote_latency [presses (200)]; run it through
 * bench/web_remote_latency.sh. */
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench/percentile.h"
#include "lirc/lircd_server.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/null_modem.h"
#include "webremote/http_client.h"

namespace {

const unsigned WINAMP_PLAY = 40045, WINAMP_STOP = 40047;

double commandAt;

LRESULT CALLBACK PlayerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND && (LOWORD(wparam) == WINAMP_PLAY || LOWORD(wparam) == WINAMP_STOP))
        commandAt = NowMs();
    return DefWindowProcA(window, message, wparam, lparam);
}

void Pump(int ms)
{
    double until = NowMs() + ms;
    do {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (ms)
            MsgWaitForMultipleObjects(0, 0, FALSE, 1, QS_ALLINPUT);
    } while (NowMs() < until);
}

/* Waits for the WM_COMMAND after sent; its latency, or -1. */
double Arrival(double sent)
{
    while (commandAt == 0 && NowMs() - sent < 1000)
        Pump(0);
    return commandAt ? commandAt - sent : -1;
}

std::string OsdCode(DWORD pid)
{
    for (HWND w = FindWindowA("MirabeamOsd", 0); w; w = FindWindowExA(0, w, "MirabeamOsd", 0)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        char text[64] = "";
        if (owner == pid && GetWindowTextA(w, text, sizeof text) == 20)
            return text + 14;
    }
    return "";
}

void Print(const char *what, std::vector<double> &latencies, int lost)
{
    printf("%s: median %.2f  99th %.2f  max %.2f  lost %d\n", what, Percentile(latencies, 0.5),
           Percentile(latencies, 0.99), Percentile(latencies, 1.0), lost);
}

}  // namespace

int main(int argc, char **argv)
{
    int presses = argc > 1 ? atoi(argv[1]) : 200;
    if (presses < 1)
        presses = 200;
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
    unsigned port = FreeTcpPort();
    if (!player || !port || !lircd.start()) {
        fprintf(stderr, "set-up failed: %s\n", lircd.error().c_str());
        return 1;
    }
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=2\r\nRemoteType=12\r\nPort=1\r\n[LIRC]\r\nServer=" +
                     lircd.address() + "\r\nKEY_0=BTN_A bench\r\nKEY_1=BTN_B bench\r\n"
                     "[WinAmp]\r\nPlay_13=0\r\nStop_13=1\r\n[Web Remote]\r\nEnabled=1\r\nPort=" +
                     std::to_string(port) + "\r\n");
    if (!program.start() || !WaitFor([&] { return lircd.clients() >= 1; })) {
        fprintf(stderr, "mirabeam.exe did not start or connect to lircd\n");
        return 1;
    }
    if (Exchange(port, Request(port, "POST", "/api/pair/start", "{}")).status != 200) {
        fprintf(stderr, "no web remote on port %u\n", port);
        return 1;
    }
    std::string code;
    WaitFor([&] { return !(code = OsdCode(program.pid())).empty(); });
    std::string token = JsonValue(Exchange(port, Request(port, "POST", "/api/pair", "{\"pin\":\"" + code + "\"}")).body, "token");
    if (token.empty()) {
        fprintf(stderr, "pairing failed\n");
        return 1;
    }

    HttpClient client(port);
    client.connect();
    std::vector<double> web;
    int web_lost = 0;
    for (int i = 0; i < presses; ++i) {
        std::string function = i % 2 ? "1" : "0";
        std::string press = Request(port, "POST", "/api/press", "{\"function\":" + function + ",\"action\":\"press\"}",
                                    Bearer(token));
        client.sendRaw(press.substr(0, press.size() - 1));
        Pump(5);
        commandAt = 0;
        double sent = NowMs();
        client.sendRaw(press.substr(press.size() - 1));
        double latency = Arrival(sent);
        if (latency < 0)
            ++web_lost;
        else
            web.push_back(latency);
        client.read();
        client.sendRaw(Request(port, "POST", "/api/press", "{\"function\":" + function + ",\"action\":\"release\"}",
                               Bearer(token)));
        client.read();
        Pump(20);
    }

    SOCKET control = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons((u_short)lircd.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    BOOL on = TRUE;
    setsockopt(control, IPPROTO_TCP, TCP_NODELAY, (const char *)&on, sizeof on);
    connect(control, (sockaddr *)&to, sizeof to);
    std::vector<double> lirc;
    int lirc_lost = 0;
    for (int i = 0; i < presses; ++i) {
        std::string command = std::string("SIMULATE 0000000000000001 00 ") + (i % 2 ? "BTN_B" : "BTN_A") + " bench\n";
        commandAt = 0;
        double sent = NowMs();
        send(control, command.data(), (int)command.size(), 0);
        double latency = Arrival(sent);
        if (latency < 0)
            ++lirc_lost;
        else
            lirc.push_back(latency);
        Pump(100);
        u_long waiting = 0;
        char buffer[4096];
        while (ioctlsocket(control, FIONREAD, &waiting) == 0 && waiting > 0)
            recv(control, buffer, sizeof buffer, 0);
    }
    closesocket(control);
    printf("%d presses each, to WinAmp's WM_COMMAND (ms)\n", presses);
    Print("web remote, last byte of POST /api/press", web, web_lost);
    Print("network remote, SIMULATE written to lircd", lirc, lirc_lost);
    fflush(stdout);
    program.exitNormally();
    return web_lost || lirc_lost;
}
