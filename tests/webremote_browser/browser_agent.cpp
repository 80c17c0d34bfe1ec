/*
 * Runs a Python browser agent as a Unix process from a Windows test program under Wine and talks
 * to it over a loopback TCP connection. start() makes the agent's folder, launches the agent
 * through a shell script and keeps the socket that connects; call() then sends one line of fields
 * separated by tabs and waits for one line back. Scripts run on their own, so their effects are
 * seen by polling for a connection or for a folder that has gone. The destructor asks the agent to
 * quit before it removes the folder, which also holds the log and the process id.
 */
#include "webremote_browser/browser_agent.h"

#include <stdio.h>
#include <stdlib.h>

#include "support/harness.h"

namespace {

// The constructor of the one static object starts Winsock before main(), so the functions below
// can open sockets without any call first.
struct SocketsStarted {
    SocketsStarted()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
} socketsStarted;

// Takes the port in host byte order. Port 0 leaves the choice to bind().
sockaddr_in Loopback(unsigned port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((u_short)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool WriteWholeFile(const std::string &path, const std::string &text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, 0, CREATE_ALWAYS, 0, 0);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), (DWORD)text.size(), &written, 0);
    CloseHandle(file);
    // A write that stopped short counts as a failure too.
    return ok && written == text.size();
}

// A file that cannot be opened reads as "", like an empty one, so log() works even before the
// agent has written anything.
std::string ReadWholeFile(const std::string &path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                              OPEN_EXISTING, 0, 0);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, 0) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

bool Exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Within single quotes the shell takes spaces and $ literally. The path itself must not contain a
// single quote.
std::string Quoted(const std::string &unix_path)
{
    return "'" + unix_path + "'";
}

}  // namespace

// Binding to port 0 makes the system pick a free port, which getsockname() then tells. The socket
// is closed again so that the agent can bind that port. 0 means that the bind failed.
unsigned FreeLoopbackPort()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    unsigned port = 0;
    if (bind(s, (sockaddr *)&address, sizeof address) == 0) {
        int length = sizeof address;
        getsockname(s, (sockaddr *)&address, &length);
        port = ntohs(address.sin_port);
    }
    closesocket(s);
    return port;
}

bool LoopbackPortAnswers(unsigned port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    bool answered = connect(s, (sockaddr *)&address, sizeof address) == 0;
    closesocket(s);
    return answered;
}

BrowserAgent::BrowserAgent() : socket_(INVALID_SOCKET)
{
    static int count;
    const char *run = getenv("MIRABEAM_RUN_DIR");
    char name[64];
    // Process id and counter keep the folders of parallel runs and of several agents apart, as in
    // /tmp/browser-1234-1. Only the name is made here; start() creates the folder.
    snprintf(name, sizeof name, "/browser-%lu-%d", GetCurrentProcessId(), ++count);
    dir_ = std::string(run && *run ? run : "/tmp") + name;
}

BrowserAgent::~BrowserAgent()
{
    if (socket_ != INVALID_SOCKET) {
        // The answer does not matter: the script below waits for the process to end.
        call({"quit"}, 10000);
        closesocket(socket_);
    }
    std::string folder = windowsPath(dir_);
    if (Exists(folder)) {
        /* Once the agent has closed its browsers and ended (bounded), the folder goes. */
        shell("cd " + Quoted(dir_) + " || exit 0\nfor i in $(seq 1 200); do\n"
              "    kill -0 \"$(cat agent.pid 2>/dev/null)\" 2>/dev/null || break\n"
              "    sleep 0.05\ndone\ncd / && rm -rf " + Quoted(dir_));
        // shell() returns while its script still runs, so the folder's disappearance is what shows
        // the end. The script itself may wait 200 times 0.05 s, about 10 s.
        WaitFor([&] { return !Exists(folder); }, 10000);
    }
}

std::string BrowserAgent::windowsPath(const std::string &unix_path) const
{
    // Wine maps drive Z: to the Unix root by default, so /tmp/a becomes Z:\tmp\a.
    std::string path = "Z:" + unix_path;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

/* Wine starts a Unix program without a handle to wait on: the script runs
 * on its own. */
bool BrowserAgent::shell(const std::string &script)
{
    static int count;
    // The script lies beside the folder, not in it, as in /tmp/browser-1234-1.command1.sh. The
    // counter is shared by all agents.
    std::string file = dir_ + ".command" + std::to_string(++count) + ".sh";
    /* sh holds the script open: it may go at once. */
    if (!WriteWholeFile(windowsPath(file), "rm -f " + Quoted(file) + "\n" + script + "\n")) {
        error_ = "cannot write " + file;
        return false;
    }
    std::string command = "/bin/sh " + file;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(0, &command[0], 0, 0, FALSE, 0, 0, 0, &startup, &process)) {
        error_ = "cannot start /bin/sh";
        return false;
    }
    // Either handle may be null here even though the start succeeded.
    if (process.hProcess)
        CloseHandle(process.hProcess);
    if (process.hThread)
        CloseHandle(process.hThread);
    // Says only that the shell was started, not that the script succeeded.
    return true;
}

std::string BrowserAgent::log() const
{
    return ReadWholeFile(windowsPath(dir_ + "/agent.log"));
}

bool BrowserAgent::start(int timeout_ms)
{
    const char *source = getenv("MIRABEAM_SOURCE_DIR");
    if (!source || !*source) {
        error_ = "MIRABEAM_SOURCE_DIR is not set";
        return false;
    }
    unsigned port = FreeLoopbackPort();
    // Has to come before the script, whose first step is to change into this folder.
    CreateDirectoryA(windowsPath(dir_).c_str(), 0);
    /* timeout: an agent that a crashed test leaves behind ends by itself
     * (and closes its browsers on the signal). */
    std::string script = "cd " + Quoted(dir_) + " || exit 1\nHOME=" + Quoted(dir_) +
                         "; export HOME\necho $$ >agent.pid\nexec timeout 300 /usr/bin/python3 " +
                         Quoted(std::string(source) + "/tests/webremote_browser/browser_agent.py") +
                         " " + std::to_string(port) + " " + Quoted(dir_) + " >agent.log 2>&1";
    // exec keeps the shell's process id, so the number written to agent.pid is that of timeout,
    // which the destructor's script watches.
    if (!shell(script))
        return false;
    bool connected = WaitFor([&] {
        // Each try gets a new socket, and a failed one is closed. The one that connects stays open
        // as socket_ for call().
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(port);
        if (connect(s, (sockaddr *)&address, sizeof address) == 0) {
            socket_ = s;
            return true;
        }
        closesocket(s);
        return false;
    }, timeout_ms);
    if (!connected)
        error_ = "the browser agent did not answer on port " + std::to_string(port) + "; its log:\n" + log();
    return connected;
}

// Fields must not contain a tab or a line feed, which separate fields and lines. The list must not
// be empty, since the timeout message names fields[0].
AgentAnswer BrowserAgent::call(const std::vector<std::string> &fields, int timeout_ms)
{
    if (socket_ == INVALID_SOCKET)
        return {false, "no agent"};
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    line += "\n";
    // send() may take only part of the line, so the rest is sent in further rounds.
    for (size_t sent = 0; sent < line.size();) {
        int n = send(socket_, line.data() + sent, (int)(line.size() - sent), 0);
        if (n <= 0)
            return {false, "the agent's connection is lost"};
        sent += (size_t)n;
    }
    DWORD began = GetTickCount();
    size_t end;
    // pending_ keeps what arrived beyond the last answer, so a complete line may already be there
    // without any reading.
    while ((end = pending_.find('\n')) == std::string::npos) {
        // The unsigned difference stays right even when the tick count wraps to 0.
        int left = timeout_ms - (int)(GetTickCount() - began);
        if (left <= 0)
            return {false, "no answer to " + fields[0] + " within " + std::to_string(timeout_ms) + " ms"};
        fd_set set;
        FD_ZERO(&set);
        FD_SET(socket_, &set);
        // Seconds and microseconds: 1500 ms left gives 1 and 500000.
        timeval limit = {left / 1000, (left % 1000) * 1000};
        // Nothing to read yet: the top of the loop decides whether time is up.
        if (select(0, &set, 0, 0, &limit) != 1)
            continue;
        char buffer[4096];
        int got = recv(socket_, buffer, sizeof buffer, 0);
        if (got <= 0)
            return {false, "the agent ended; its log:\n" + log()};
        pending_.append(buffer, (size_t)got);
    }
    std::string answer = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    size_t tab = answer.find('\t');
    // "ok", a tab and "42" give true and "42". Without a tab the whole line is the status and the
    // text is empty.
    std::string status = answer.substr(0, tab);
    std::string text = tab == std::string::npos ? "" : answer.substr(tab + 1);
    return {status == "ok", text};
}
