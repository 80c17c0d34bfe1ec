/*
 * Runs lircd, irw and irexec as Unix processes from a Windows program under Wine, and lets a test
 * read what they write. The constructor fills a private folder with their settings, start()
 * launches them from one shell script and polls lircd's log until all are connected, and the
 * destructor stops them and removes the folder. Data comes back through files in that folder:
 * scripts use their Unix paths, Win32 calls the Z: form of the same paths. After a failed start(),
 * error_ holds the reason.
 */
#include "keyserver/chained_lircd.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include "support/harness.h"

namespace {

// Wine's drive Z: is the Unix root, so /tmp/a becomes Z:\tmp\a. The path must be absolute.
std::string WindowsFor(std::string path)
{
    path = "Z:" + path;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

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

int Count(const std::string &text, const char *what)
{
    int n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at)
        ++n;
    return n;
}

}  // namespace

ChainedLircd::ChainedLircd(const std::string &lircrc)
{
    // The process id separates test programs running side by side, and the counter separates
    // objects within one program.
    static int count;
    const char *run = getenv("MIRABEAM_RUN_DIR");
    char name[64];
    snprintf(name, sizeof name, "/chained-lircd-%lu-%d", GetCurrentProcessId(), ++count);
    dir_ = std::string(run && *run ? run : "/tmp") + name;
    CreateDirectoryA(windowsPath("").c_str(), 0);
    // start() names both files on lircd's command line, so they must exist before it runs.
    WriteWholeFile(windowsPath("lircd.options"), "");
    WriteWholeFile(windowsPath("lircd.conf"), "");
    std::string rc = lircrc;
    for (size_t at; (at = rc.find("MARK")) != std::string::npos;)
        rc.replace(at, 4, unixPath("marked.txt"));
    WriteWholeFile(windowsPath("lircrc"), rc);
}

ChainedLircd::~ChainedLircd()
{
    // The clients go before lircd. Each pid file is tested first because a start that failed
    // halfway may not have written all of them. For irw and irexec the pid is that of timeout,
    // which passes the signal on to its child.
    if (started_)
        shell("for p in irw.pid irexec.pid lircd.pid; do [ -f '" + dir_ + "/'$p ] && kill -TERM "
              "$(cat '" + dir_ + "/'$p) 2>/dev/null; done; sleep 0.2");
    std::string folder = windowsPath("");
    shell("rm -rf '" + dir_ + "'", 5000);
    WaitFor([&] { return !FileExists(folder); }, 5000);
}

std::string ChainedLircd::windowsPath(const char *name) const
{
    // An empty name gives the folder itself, without a trailing separator.
    return WindowsFor(dir_ + (*name ? "/" : "") + name);
}

std::string ChainedLircd::read(const char *name) const
{
    HANDLE file = CreateFileA(windowsPath(name).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, 0, OPEN_EXISTING, 0, 0);
    // A file not yet written reads as empty, so callers can poll before the Unix side has created
    // it.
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

std::string ChainedLircd::irwOutput() const { return read("irw.out"); }
std::string ChainedLircd::marked() const { return read("marked.txt"); }
std::string ChainedLircd::log() const { return read("lircd.log"); }

/* Runs a Unix shell script (Wine starts Unix programs without a handle) and
 * waits for the mark it leaves when done. */
bool ChainedLircd::shell(const std::string &script, int timeout_ms)
{
    // The script and its mark lie beside dir_, not in it, so the destructor's rm -rf does not
    // delete the mark it is waiting for.
    std::string base = dir_ + ".command" + std::to_string(++commands_);
    std::string done = base + ".done";
    // The mark is written under another name and then moved, so it appears complete. The exit
    // status inside it is not read: true from shell() means that the script ran to its end, not
    // that its commands succeeded.
    std::string body = script + "\necho $? > '" + done + ".part'; mv '" + done + ".part' '" +
                       done + "'\n";
    if (!WriteWholeFile(WindowsFor(base + ".sh"), body)) {
        error_ = "cannot write " + base + ".sh";
        return false;
    }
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
    bool finished = WaitFor([&] { return FileExists(WindowsFor(done)); }, timeout_ms);
    DeleteFileA(WindowsFor(base + ".sh").c_str());
    DeleteFileA(WindowsFor(done).c_str());
    if (!finished)
        error_ = "shell command did not finish: " + script;
    return finished;
}

bool ChainedLircd::start(unsigned port)
{
    // irw and irexec need the socket when they start, so the script first waits up to about 10 s
    // for it. A failed cd exits before the done mark is written, so shell() then returns false at
    // its timeout.
    std::string socket = unixPath("lircd.sock");
    /* timeout: what a crashed test leaves behind ends by itself. */
    std::string script =
        "cd '" + dir_ + "' || exit 1\nPATH=$PATH:/usr/sbin:/sbin\n"
        "timeout 600 lircd -O '" + unixPath("lircd.options") + "' -H file -n --connect=127.0.0.1:" +
        std::to_string(port) + " -o '" + socket + "' -P '" + unixPath("lircd.pid") + "' -L '" +
        unixPath("lircd.log") + "' --loglevel=info '" + unixPath("lircd.conf") + "' > '" +
        unixPath("lircd.out") + "' 2>&1 < /dev/null &\n"
        "for i in $(seq 100); do [ -S '" + socket + "' ] && break; sleep 0.1; done\n"
        "timeout 600 irw '" + socket + "' > '" + unixPath("irw.out") + "' 2>&1 < /dev/null &\n"
        "echo $! > '" + unixPath("irw.pid") + "'\n"
        "LIRC_SOCKET_PATH='" + socket + "' timeout 600 irexec '" + unixPath("lircrc") + "' > '" +
        unixPath("irexec.out") + "' 2>&1 < /dev/null &\n"
        "echo $! > '" + unixPath("irexec.pid") + "'\n";
    // Set before the script runs, so the destructor also stops what a failed start left running.
    started_ = true;
    if (!shell(script))
        return false;
    // lircd broadcasts only to clients already connected, so a key sent before both are accepted
    // could be missed.
    bool ready = WaitFor([&] {
        std::string text = log();
        return text.find("Connected to 127.0.0.1") != std::string::npos &&
               Count(text, "accepted new client") >= 2;
    });
    if (!ready)
        error_ = "lircd did not connect or take irw and irexec; its log:\n" + log() +
                 "\nlircd.out: " + read("lircd.out") + "\nirexec.out: " + read("irexec.out");
    return ready;
}
