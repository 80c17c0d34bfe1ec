/*
 * Plays the device at one end of a serial cable between two COM ports under Wine, and makes that
 * cable vanish and return. A successful open() or openFar() comes before play(), send() and
 * receive(), which all work on the handle far_. The cable is a Unix process found through a pid
 * file; ending it also closes far_, so the far end must be opened again afterwards. Ports are
 * opened without sharing, so a function that opens the program side needs it to be free. Failures
 * in opening, pulling or plugging the cable leave their reason in error_.
 */
#include "support/null_modem.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

double NowMs()
{
    // The counter's frequency is fixed while the system runs, so one query serves all calls.
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

void WaitUntilMs(double when)
{
    for (;;) {
        double left = when - NowMs();
        if (left <= 0)
            return;
        // Sleep() can overrun, so it stops short: with 10 ms left it is asked for 8. The last 2 ms
        // go by in Sleep(0), which only yields the processor.
        if (left > 2)
            Sleep((DWORD)(left - 1.5));
        else
            Sleep(0);
    }
}

static std::string PortName(int number)
{
    char name[16];
    snprintf(name, sizeof name, "COM%d", number);
    return name;
}

// These line settings let byteTimeMs() work before a port is opened, without dividing by zero.
NullModem::NullModem(int near_number)
    : near_(near_number), far_(INVALID_HANDLE_VALUE), baud_(9600), byte_size_(8), parity_(0),
      last_byte_ms_(0)
{
}

NullModem::~NullModem() { close(); }

std::string NullModem::nearName() const { return PortName(near_); }
std::string NullModem::farName() const { return PortName(near_ + 4); }

static bool SetLineOnce(HANDLE port, unsigned baud, int byte_size, int parity)
{
    DCB line;
    memset(&line, 0, sizeof line);
    line.DCBlength = sizeof line;
    // Starting from the port's present settings keeps the fields that are not set below.
    if (!GetCommState(port, &line))
        return false;
    line.BaudRate = baud;
    line.ByteSize = (BYTE)byte_size;
    line.Parity = (BYTE)parity;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    // With flow control and null stripping off, bytes such as 0x00, 0x11 and 0x13 pass as plain
    // data.
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fNull = FALSE;
    return SetCommState(port, &line) != 0;
}

/* A pty has no data bits or parity of its own: Linux keeps it at 8 bits
 * without parity, and newer kernels refuse (EINVAL) a line change that
 * changes nothing else, which Wine reports as a failed SetCommState. The
 * parity-odd flag does stay, so setting it opposite to the wanted parity
 * first makes the wanted line change something. */
static void FlipParityFlag(HANDLE port, int parity)
{
    // Wanted odd parity (1) sets even first; none (0) or even (2) sets odd first. The result is
    // ignored, as only the line change that follows matters.
    SetLineOnce(port, 9600, 8, parity == ODDPARITY ? EVENPARITY : ODDPARITY);
}

static bool SetLine(HANDLE port, unsigned baud, int byte_size, int parity)
{
    FlipParityFlag(port, parity);
    return SetLineOnce(port, baud, byte_size, parity);
}

/* Reads return what is there, waiting at most wait_ms for the first byte. */
static void SetReadWait(HANDLE port, DWORD wait_ms)
{
    COMMTIMEOUTS timeouts;
    memset(&timeouts, 0, sizeof timeouts);
    // MAXDWORD here with both totals zero makes a read return at once, even with nothing. With the
    // multiplier at MAXDWORD too, it waits up to the constant for a first byte.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    if (wait_ms) {
        timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
        timeouts.ReadTotalTimeoutConstant = wait_ms;
    }
    SetCommTimeouts(port, &timeouts);
}

bool NullModem::open(unsigned baud, int byte_size, int parity)
{
    if (!openFar(baud, byte_size, parity))
        return false;
    // This opens the program side for a moment. If that fails, open() still returns true, because
    // the far end is ready.
    prepareNear(parity);
    return true;
}

bool NullModem::openFar(unsigned baud, int byte_size, int parity)
{
    // An old handle would block the new open, since the port is not shared.
    close();
    baud_ = baud;
    byte_size_ = byte_size;
    parity_ = parity;
    std::string name = farName();
    /* A cable just pulled out is back within a moment. */
    for (int tries = 0; tries < 100; ++tries) {
        far_ = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0, OPEN_EXISTING, 0, 0);
        if (far_ != INVALID_HANDLE_VALUE)
            break;
        // A hundred tries 20 ms apart give the cable about two seconds to return.
        Sleep(20);
    }
    if (far_ == INVALID_HANDLE_VALUE) {
        error_ = "no null-modem cable at " + name + " (run the tests through scripts/with-wine.sh)";
        return false;
    }
    if (!SetLine(far_, baud, byte_size, parity)) {
        error_ = "cannot set the line of " + name;
        close();
        return false;
    }
    SetReadWait(far_, 0);
    // Drops bytes left from before, so that the first receive() does not take them for new ones.
    PurgeComm(far_, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return true;
}

void NullModem::prepareNear(int parity)
{
    HANDLE port = CreateFileA(nearName().c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0,
                              OPEN_EXISTING, 0, 0);
    if (port == INVALID_HANDLE_VALUE)
        return;
    FlipParityFlag(port, parity);
    CloseHandle(port);
}

void NullModem::close()
{
    if (far_ != INVALID_HANDLE_VALUE)
        CloseHandle(far_);
    // Marks the port as closed, so that a second close(), such as the destructor's, does nothing.
    far_ = INVALID_HANDLE_VALUE;
}

double NullModem::byteTimeMs() const
{
    // Start bit, data bits, parity bit if used, and one stop bit: 8 data bits without parity make
    // 10 bits, about 1.04 ms at 9600 baud.
    int bits = 1 + byte_size_ + (parity_ ? 1 : 0) + 1;
    return bits * 1000.0 / baud_;
}

bool NullModem::writeByte(unsigned char byte)
{
    DWORD written = 0;
    return WriteFile(far_, &byte, 1, &written, 0) && written == 1;
}

bool NullModem::play(const Bytes &bytes)
{
    double start = NowMs();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Each time is reckoned from the start, so one late write does not delay the rest: at 9600
        // baud with 10 bits a byte, byte 96 is due at 100 ms.
        WaitUntilMs(start + byteTimeMs() * (double)i);
        // The time is taken just before the write, so a delay measured from it includes the write
        // itself.
        if (i + 1 == bytes.size())
            last_byte_ms_ = NowMs();
        if (!writeByte(bytes[i]))
            return false;
    }
    return true;
}

bool NullModem::send(const Bytes &bytes)
{
    if (bytes.empty())
        return true;
    DWORD written = 0;
    last_byte_ms_ = NowMs();
    return WriteFile(far_, bytes.data(), (DWORD)bytes.size(), &written, 0) &&
           written == bytes.size();
}

Bytes NullModem::receive(size_t count, int timeout_ms)
{
    Bytes got;
    // One deadline covers the whole call. On a timeout or a failed read the caller gets the bytes
    // that came so far.
    double deadline = NowMs() + timeout_ms;
    while (got.size() < count) {
        double left = deadline - NowMs();
        if (left <= 0)
            break;
        // The cast cuts 0.4 ms to 0, which would mean no waiting at all; adding 1 keeps the wait
        // above zero.
        SetReadWait(far_, (DWORD)left + 1);
        unsigned char buffer[64];
        // Never asks for more than is still missing, so surplus bytes stay in the port for the
        // next call.
        DWORD want = (DWORD)(count - got.size() < sizeof buffer ? count - got.size() : sizeof buffer);
        DWORD read = 0;
        if (!ReadFile(far_, buffer, want, &read, 0))
            break;
        got.insert(got.end(), buffer, buffer + read);
    }
    SetReadWait(far_, 0);
    return got;
}

void NullModem::drainNear()
{
    HANDLE port = CreateFileA(nearName().c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0,
                              OPEN_EXISTING, 0, 0);
    if (port == INVALID_HANDLE_VALUE)
        return;
    SetReadWait(port, 0);
    unsigned char buffer[256];
    DWORD read;
    // With no read wait, an empty port gives a successful read of 0 bytes, which ends the loop.
    while (ReadFile(port, buffer, sizeof buffer, &read, 0) && read > 0) {
    }
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);
    CloseHandle(port);
}

size_t NullModem::fillFromNear(const Bytes &pattern)
{
    // Overlapped, so that a write that cannot finish can be timed and cancelled instead of
    // blocking the test.
    HANDLE port = CreateFileA(nearName().c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, 0);
    if (port == INVALID_HANDLE_VALUE || pattern.empty())
        return 0;
    /* Small writes, so that every bit of room the cable's copier makes
     * completes one: a write that stays pending a whole second means that
     * nothing moves. (A copier that is only slow on a loaded machine still
     * moves a few bytes in a second.) */
    Bytes chunk;
    // Only whole patterns are added, so that the pattern runs on unbroken from one chunk to the
    // next: 10 bytes make a chunk of 70.
    while (chunk.size() < 64)
        chunk.insert(chunk.end(), pattern.begin(), pattern.end());
    HANDLE done = CreateEventA(0, TRUE, FALSE, 0);
    size_t total = 0;
    for (int i = 0; i < 16384; ++i) {
        OVERLAPPED o;
        memset(&o, 0, sizeof o);
        o.hEvent = done;
        ResetEvent(done);
        DWORD written = 0;
        if (!WriteFile(port, chunk.data(), (DWORD)chunk.size(), &written, &o)) {
            if (GetLastError() != ERROR_IO_PENDING)
                break;
            if (WaitForSingleObject(done, 1000) != WAIT_OBJECT_0) {
                CancelIo(port);
                WaitForSingleObject(done, 1000);
                // Part of the cancelled write may have gone out, so its count is fetched and
                // added.
                GetOverlappedResult(port, &o, &written, FALSE);
                total += written;
                break;
            }
            GetOverlappedResult(port, &o, &written, FALSE);
        }
        total += written;
    }
    CloseHandle(done);
    CloseHandle(port);
    return total;
}

std::string NullModem::pidFile() const
{
    const char *dir = getenv("NULL_MODEM_DIR");
    if (!dir || !*dir)
        return "";
    // Z: is Wine's drive for the Unix root: /tmp/nm gives Z:\tmp\nm\pid-COM1. Without the variable
    // the path is empty, which callers take as no cable.
    std::string path = dir[0] == '/' ? "Z:" : "";
    for (const char *p = dir; *p; ++p)
        path += *p == '/' ? '\\' : *p;
    return path + "\\pid-" + nearName();
}

static long ReadPid(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "r");
    if (!f)
        return 0;
    long pid = 0;
    if (fscanf(f, "%ld", &pid) != 1)
        pid = 0;
    fclose(f);
    return pid;
}

std::string NullModem::holdFile() const
{
    std::string pid = pidFile();
    if (pid.empty())
        return "";
    // Same folder as the pid file, with only the last part of the path exchanged.
    return pid.substr(0, pid.rfind('\\')) + "\\hold-" + nearName();
}

bool NullModem::unplug() { return endCable(true); }

bool NullModem::pullOut()
{
    std::string hold = holdFile();
    // The hold file must exist before the cable ends, or a fresh cable could take its place first.
    FILE *f = hold.empty() ? 0 : fopen(hold.c_str(), "w");
    if (!f) {
        error_ = "cannot hold the cable of " + nearName() + " out";
        return false;
    }
    fclose(f);
    if (!endCable(false))
        return false;
    /* Out means the port name leads nowhere. */
    for (int waited = 0; waited < 5000; waited += 20) {
        HANDLE probe = CreateFileA(farName().c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0,
                                   OPEN_EXISTING, 0, 0);
        if (probe == INVALID_HANDLE_VALUE)
            return true;
        CloseHandle(probe);
        Sleep(20);
    }
    error_ = "the cable of " + nearName() + " is still there";
    return false;
}

bool NullModem::plugIn()
{
    std::string hold = holdFile();
    // Removal fails when there is no hold file, so plugIn() works only after a pullOut().
    if (hold.empty() || remove(hold.c_str()) != 0) {
        error_ = "the cable of " + nearName() + " was not held out";
        return false;
    }
    for (int waited = 0; waited < 5000; waited += 20) {
        HANDLE probe = CreateFileA(farName().c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0,
                                   OPEN_EXISTING, 0, 0);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            return true;
        }
        Sleep(20);
    }
    error_ = "the cable of " + nearName() + " did not come back";
    return false;
}

bool NullModem::endCable(bool wait_for_fresh)
{
    std::string path = pidFile();
    long pid = path.empty() ? 0 : ReadPid(path);
    // ReadPid() gives 0 for a missing or unreadable file. Zero and negative numbers must not reach
    // kill, where they mean process groups.
    if (pid <= 0) {
        error_ = "no cable process for " + nearName();
        return false;
    }
    // An open far end would also make the probes below fail, since the port is not shared.
    close();
    /* Wine starts Unix programs too: this is the cable's socat going away. */
    char command[64];
    snprintf(command, sizeof command, "/bin/kill -TERM %ld", pid);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(0, command, 0, 0, FALSE, 0, 0, 0, &startup, &process)) {
        error_ = "cannot run /bin/kill";
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!wait_for_fresh)
        return true;
    for (int waited = 0; waited < 5000; waited += 20) {
        long now = ReadPid(path);
        // A different pid shows a new process, but the cable counts as back only once its port
        // opens too.
        if (now > 0 && now != pid) {
            HANDLE probe = CreateFileA(farName().c_str(), GENERIC_READ | GENERIC_WRITE, 0, 0,
                                       OPEN_EXISTING, 0, 0);
            if (probe != INVALID_HANDLE_VALUE) {
                CloseHandle(probe);
                return true;
            }
        }
        Sleep(20);
    }
    error_ = "the cable of " + nearName() + " did not come back";
    return false;
}
