#include "lirc/lircd_server.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "support/harness.h"

namespace {

// The global object's constructor starts Winsock before any test runs, so the functions below can
// open sockets without a check of their own.
struct SocketsStarted {
    SocketsStarted()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
} socketsStarted;

// Port 0 lets bind pick a free port, which getsockname then tells.
sockaddr_in Loopback(unsigned port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((u_short)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

/* Waits until s is readable (or has an error), bounded. */
bool Readable(SOCKET s, int timeout_ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // The time is split into seconds and microseconds: 2500 ms becomes 2 s and 500000 us. Winsock
    // ignores select's first argument.
    timeval limit = {timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    return select(0, &set, 0, 0, &limit) == 1;
}

// One send may take just part of the bytes, so the loop goes on from where it stopped. An error
// ends it with false, and some bytes may have gone out by then.
bool SendWhole(SOCKET s, const std::string &bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        int n = ::send(s, bytes.data() + sent, (int)(bytes.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += (size_t)n;
    }
    return true;
}

// True for a folder as well, which the destructor relies on when it waits for the run folder to
// go.
bool FileExists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteWholeFile(const std::string &path, const std::string &text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, 0, CREATE_ALWAYS, 0, 0);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), (DWORD)text.size(), &written, 0);
    CloseHandle(file);
    return ok && written == text.size();
}

}  // namespace

// Binds to port 0 to have the system choose, then closes the socket so that lircd can bind the
// port itself. Returns 0 if the bind fails.
unsigned FreeTcpPort()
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

// Makes a real connection and drops it at once, so lircd logs each probe that gets through as a
// client that came and went.
bool TcpPortAnswers(unsigned port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    bool answered = connect(s, (sockaddr *)&address, sizeof address) == 0;
    closesocket(s);
    return answered;
}

LircdServer::LircdServer(unsigned port)
    : port_(port ? port : FreeTcpPort()), running_(false), commands_(0), control_(INVALID_SOCKET),
      in_block_(false), block_success_(false), events_seen_(0), answered_(0)
{
    // The process id and the count together keep the folders of several servers apart, in one test
    // program or in several at once.
    static int count;
    const char *run = getenv("MIRABEAM_RUN_DIR");
    char name[64];
    snprintf(name, sizeof name, "/lircd-%lu-%d", GetCurrentProcessId(), ++count);
    dir_ = std::string(run && *run ? run : "/tmp") + name;
    CreateDirectoryA(windowsPath("").c_str(), 0);
    // lircd is started with these two files by name, so its options come from the command line and
    // not from the system's own files.
    WriteWholeFile(windowsPath("lircd.options"), "");
    WriteWholeFile(windowsPath("lircd.conf"), "");
}

LircdServer::~LircdServer()
{
    // lircd has to end while the folder is still there, because stop reads the pid from a file in
    // it.
    if (running_)
        stop();
    if (control_ != INVALID_SOCKET)
        closesocket(control_);
    std::string folder = windowsPath("");
    /* The folder goes with a Unix rm: lircd's socket file is not Windows' to delete. */
    shell("rm -rf '" + dir_ + "'", 5000);
    WaitFor([&] { return !FileExists(folder); }, 5000);
}

// Wine shows the Unix root as drive Z:, so "/tmp/a" with "lircd.log" becomes "Z:\tmp\a\lircd.log".
// An empty name gives the folder itself, without a trailing slash.
std::string LircdServer::windowsPath(const char *name) const
{
    std::string path = "Z:" + dir_ + (*name ? "/" : "") + name;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string LircdServer::address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

// Counts the connected clients from lircd's log: each "accepted new client" adds one and each
// "removed client" takes one away. The control connection counts too while it is open. Without a
// log the answer is 0.
int LircdServer::clients() const
{
    HANDLE file = CreateFileA(windowsPath("lircd.log").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, 0, OPEN_EXISTING, 0, 0);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, 0) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    // Counting begins at the last "ready" line, so clients of an earlier run in the same log are
    // left out.
    size_t ready = text.rfind("ready, using");
    ready = ready == std::string::npos ? 0 : ready;
    int count = 0;
    for (size_t at = ready; (at = text.find("accepted new client", at)) != std::string::npos; ++at)
        ++count;
    for (size_t at = ready; (at = text.find("removed client", at)) != std::string::npos; ++at)
        --count;
    return count;
}

/* Runs a Unix shell script (Wine starts Unix programs, without a handle)
 * and waits for the mark it leaves when done. */
bool LircdServer::shell(const std::string &script, int timeout_ms)
{
    // A new number for each call keeps a script's files apart from those of the calls before it.
    int n = ++commands_;
    /* Beside the run folder, so that removing the folder can be waited for. */
    std::string base = dir_ + ".command" + std::to_string(n);
    std::string done = base + ".done";
    // The mark is written under another name and then renamed, so it is complete once it can be
    // seen. The exit status inside is not read back: true from this function means that the script
    // ended, not that it succeeded, and callers check the effect themselves.
    std::string body = script + "\necho $? > '" + done + ".part'; mv '" + done + ".part' '" +
                       done + "'\n";
    auto windows = [](std::string path) {
        path = "Z:" + path;
        for (char &c : path)
            if (c == '/')
                c = '\\';
        return path;
    };
    if (!WriteWholeFile(windows(base + ".sh"), body)) {
        error_ = "cannot write " + base + ".sh";
        return false;
    }
    // CreateProcessA may write into its command line, so it gets the string's own buffer and not a
    // constant.
    std::string command = "/bin/sh " + base + ".sh";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(0, &command[0], 0, 0, FALSE, 0, 0, 0, &startup, &process)) {
        error_ = "cannot start /bin/sh";
        return false;
    }
    if (process.hProcess)
        CloseHandle(process.hProcess);
    if (process.hThread)
        CloseHandle(process.hThread);
    bool finished = WaitFor([&] { return FileExists(windows(done)); }, timeout_ms);
    DeleteFileA(windows(base + ".sh").c_str());
    DeleteFileA(windows(done).c_str());
    if (!finished)
        error_ = "shell command did not finish: " + script;
    return finished;
}

// Does nothing if lircd already runs. The trailing & puts lircd in the background, so the script
// ends at once and the waits below find out whether it came up. If the cd fails, the exit skips
// the mark, and the failure shows as a script that did not finish.
bool LircdServer::start()
{
    if (running_)
        return true;
    /* timeout: a lircd that a crashed test leaves behind ends by itself. */
    std::string script = "cd '" + dir_ + "' || exit 1\nPATH=$PATH:/usr/sbin:/sbin\n"
                         "timeout 600 lircd -O '" + unixPath("lircd.options") +
                         "' -H file -n --allow-simulate --listen=127.0.0.1:" +
                         std::to_string(port_) + " -o '" + unixPath("lircd.sock") + "' -P '" +
                         unixPath("lircd.pid") + "' -L '" + unixPath("lircd.log") +
                         "' --loglevel=info '" + unixPath("lircd.conf") + "' > '" +
                         unixPath("lircd.out") + "' 2>&1 < /dev/null &\n";
    if (!shell(script))
        return false;
    // The port probe is itself a client of lircd, so the second wait lets it leave the log's count
    // before a test relies on clients().
    running_ = WaitFor([&] { return FileExists(windowsPath("lircd.pid")) && TcpPortAnswers(port_); },
                       10000) &&
               WaitFor([&] { return clients() == 0; }, 5000);
    if (!running_)
        error_ = "lircd did not answer on port " + std::to_string(port_) + " (see " +
                 unixPath("lircd.out") + ")";
    return running_;
}

// The control connection goes first, with its half-read input and block state, so that the next
// one starts clean. lircd counts as ended when its pid file is gone and its port no longer
// answers. Otherwise running_ stays true, and the destructor tries again.
bool LircdServer::stop()
{
    if (control_ != INVALID_SOCKET) {
        closesocket(control_);
        control_ = INVALID_SOCKET;
        pending_.clear();
        in_block_ = false;
    }
    if (!shell("kill -TERM $(cat '" + unixPath("lircd.pid") + "')"))
        return false;
    bool ended = WaitFor([&] { return !FileExists(windowsPath("lircd.pid")) && !TcpPortAnswers(port_); },
                         10000);
    running_ = !ended;
    if (!ended)
        error_ = "lircd did not end";
    return ended;
}

// Connects once and keeps the connection for later calls; stop closes it.
bool LircdServer::control()
{
    if (control_ != INVALID_SOCKET)
        return true;
    control_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port_);
    if (connect(control_, (sockaddr *)&address, sizeof address) != 0) {
        closesocket(control_);
        control_ = INVALID_SOCKET;
        error_ = "no control connection to lircd";
        return false;
    }
    // Without Nagle's delay, each small command leaves at once instead of waiting for the one
    // before to be acknowledged.
    BOOL on = TRUE;
    setsockopt(control_, IPPROTO_TCP, TCP_NODELAY, (const char *)&on, sizeof on);
    return true;
}

/* The next line of the control connection, bounded. */
bool LircdServer::readLine(std::string *line)
{
    size_t end;
    // One recv may bring half a line or several. What follows the first LF stays in pending_ for
    // the next call, and the 5 seconds apply to each wait for bytes, not to the whole line.
    while ((end = pending_.find('\n')) == std::string::npos) {
        char buffer[4096];
        if (!Readable(control_, 5000)) {
            error_ = "no answer from lircd";
            return false;
        }
        int n = recv(control_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            error_ = "lircd closed the control connection";
            return false;
        }
        pending_.append(buffer, (size_t)n);
    }
    *line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return true;
}

/* Reads one line and keeps count: key events lircd broadcasts (this
 * connection gets them too) and answered blocks of command. */
bool LircdServer::readReply(const char *command)
{
    std::string line;
    if (!readLine(&line))
        return false;
    // Outside a block, any line but BEGIN is taken as a broadcast key event.
    if (!in_block_) {
        if (line == "BEGIN") {
            in_block_ = true;
            block_command_.clear();
            block_success_ = false;
        } else {
            ++events_seen_;
        }
        return true;
    }
    if (line == "END") {
        in_block_ = false;
        // Compares just the start, because the block's first line repeats the whole command:
        // "SIMULATE 0000000000000001 00 KEY_OK tv" matches "SIMULATE". Blocks of other commands
        // are read and not counted.
        if (block_command_.compare(0, strlen(command), command) == 0) {
            // A SIGHUP block is a notice and carries no SUCCESS, so its absence counts as a
            // refusal for other commands only.
            if (!block_success_ && std::string(command) != "SIGHUP") {
                error_ = "lircd refused " + block_command_;
                return false;
            }
            ++answered_;
        }
        return true;
    }
    // The first line after BEGIN names the command; SUCCESS can come only after it.
    if (block_command_.empty())
        block_command_ = line;
    else if (line == "SUCCESS")
        block_success_ = true;
    return true;
}

// Sends the events in order and returns true once lircd has answered each with success. Both
// counts start at 0 here, since the loops compare them with positions in this list.
bool LircdServer::simulate(const std::vector<std::string> &events)
{
    enum { LIRCD_READ_SIZE = 256 };
    if (!control())
        return false;
    answered_ = 0;
    events_seen_ = 0;
    std::vector<size_t> sizes;
    for (size_t i = 0; i < events.size(); ++i) {
        /* Whole, with its LF, in one send: lircd closes on anything else. */
        std::string command = "SIMULATE " + events[i] + "\n";
        sizes.push_back(command.size());
        /* Commands may wait in lircd's socket, but never more than it
         * reads at once, so that none is cut. Keeping it busy spares each
         * answer the wait for this side's acknowledgement of the one
         * before (lircd's socket delays small writes). */
        for (;;) {
            // Each event seen means that one command has been read, so the commands from
            // events_seen_ to i are the ones that may still wait, this one included. With 50 bytes
            // each, the sixth would make 300, so one event is awaited first and 250 remain.
            size_t waiting = 0;
            for (size_t k = events_seen_; k <= i; ++k)
                waiting += sizes[k];
            if (waiting <= LIRCD_READ_SIZE || events_seen_ >= i)
                break;
            if (!readReply("SIMULATE"))
                return false;
        }
        // When all earlier events have been seen, the loop above ends even for a command too long
        // by itself, so that case is refused here.
        if (command.size() > LIRCD_READ_SIZE ||
            ::send(control_, command.data(), (int)command.size(), 0) != (int)command.size()) {
            error_ = "cannot send " + command;
            return false;
        }
    }
    // The events may all be in while answers are still due; reading them now keeps them out of the
    // next call's count.
    while (answered_ < events.size())
        if (!readReply("SIMULATE"))
            return false;
    return true;
}

// The repeat count goes out as two hex digits, so 10 is sent as "0a".
bool LircdServer::press(const std::string &button, const std::string &remote, unsigned repeat)
{
    char count[16];
    snprintf(count, sizeof count, "%02x", repeat);
    return simulate({"0000000000000001 " + std::string(count) + " " + button + " " + remote});
}

bool LircdServer::hangUp()
{
    // The connection must exist before the signal, because lircd reports SIGHUP to the clients it
    // has at that moment. The block waits in the socket until the loop below reads it.
    if (!control())
        return false;
    if (!shell("kill -HUP $(cat '" + unixPath("lircd.pid") + "')"))
        return false;
    answered_ = 0;
    while (answered_ < 1)
        if (!readReply("SIGHUP"))
            return false;
    return true;
}

// The socket listens from here on, so a client can connect before accept is called; it waits in
// the queue, whose length backlog sets.
FakeLircServer::FakeLircServer(int backlog) : client_(INVALID_SOCKET), port_(0)
{
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    bind(listener_, (sockaddr *)&address, sizeof address);
    int length = sizeof address;
    getsockname(listener_, (sockaddr *)&address, &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, backlog);
}

FakeLircServer::~FakeLircServer()
{
    stop();
}

std::string FakeLircServer::address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

// Drops the client before, even if no new one comes within the time.
bool FakeLircServer::accept(int timeout_ms)
{
    hangUp();
    if (!Readable(listener_, timeout_ms))
        return false;
    client_ = ::accept(listener_, 0, 0);
    if (client_ == INVALID_SOCKET)
        return false;
    BOOL on = TRUE;
    setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, (const char *)&on, sizeof on);
    return true;
}

bool FakeLircServer::send(const std::string &bytes)
{
    return client_ != INVALID_SOCKET && SendWhole(client_, bytes);
}

// Does nothing without a client, so accept, stop and the destructor can call it at any time.
void FakeLircServer::hangUp()
{
    if (client_ != INVALID_SOCKET)
        closesocket(client_);
    client_ = INVALID_SOCKET;
}

// Closes the listening socket too, so later tries to connect find no listener. A second call, as
// from the destructor, changes nothing.
void FakeLircServer::stop()
{
    hangUp();
    if (listener_ != INVALID_SOCKET)
        closesocket(listener_);
    listener_ = INVALID_SOCKET;
}

// Reads and discards what the client still sends until recv reports the end or an error. Returns
// false if the time runs out first or there is no client.
bool FakeLircServer::peerClosed(int timeout_ms)
{
    if (client_ == INVALID_SOCKET)
        return false;
    DWORD until = GetTickCount() + (DWORD)timeout_ms;
    for (;;) {
        // The signed difference stays right when the tick count wraps: from 0xFFFFFFF6 to an end
        // at 5, 15 ms are left.
        LONG left = (LONG)(until - GetTickCount());
        if (left <= 0 || !Readable(client_, (int)left))
            return false;
        char buffer[256];
        int n = recv(client_, buffer, sizeof buffer, 0);
        if (n <= 0)
            return true;
    }
}
