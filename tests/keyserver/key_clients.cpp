/*
 * A TCP client for the loopback address, and a lookup of the addresses a port listens on. Received
 * bytes enter through fill(), which adds them to pending_; readLine() cuts lines from there, and
 * readLines() and linesWithin() build on it. ended_ is set once the connection has closed or
 * failed and stays set until the next connectTo(), but lines already in pending_ can still be
 * read.
 */
#include "keyserver/key_clients.h"

#include <stdio.h>
#include <stdlib.h>

#include "support/harness.h"

KeyClient::~KeyClient()
{
    close();
}

void KeyClient::close()
{
    if (socket_ != INVALID_SOCKET)
        closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

bool KeyClient::connectTo(unsigned port, int receive_buffer)
{
    close();
    pending_.clear();
    ended_ = false;
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connecting, because TCP settles window scaling in the handshake. 0 or less keeps
    // the system's default size.
    if (receive_buffer > 0)
        setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, (const char *)&receive_buffer,
                   sizeof receive_buffer);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((u_short)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(socket_, (sockaddr *)&address, sizeof address) == 0;
}

bool KeyClient::send(const std::string &bytes)
{
    size_t sent = 0;
    // One call may take only part of the bytes. On false, some may already have gone out.
    while (sent < bytes.size()) {
        int n = ::send(socket_, bytes.data() + sent, (int)(bytes.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += (size_t)n;
    }
    return true;
}

// False means either that nothing came in time or that the connection is over; ended_ tells the
// two apart.
bool KeyClient::fill(int timeout_ms)
{
    if (ended_ || socket_ == INVALID_SOCKET)
        return false;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket_, &set);
    // 2500 ms becomes 2 s and 500000 microseconds.
    timeval limit = {timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    if (select(0, &set, 0, 0, &limit) != 1)
        return false;
    char buffer[4096];
    int n = recv(socket_, buffer, sizeof buffer, 0);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    pending_.append(buffer, (size_t)n);
    return true;
}

bool KeyClient::readLine(std::string *line, int timeout_ms)
{
    DWORD deadline = GetTickCount() + (DWORD)timeout_ms;
    size_t end;
    while ((end = pending_.find('\n')) == std::string::npos) {
        // The signed difference stays right when the tick count wraps. The deadline covers the
        // whole line, however many pieces it arrives in.
        LONG left = (LONG)(deadline - GetTickCount());
        if (left <= 0 || !fill((int)left))
            return false;
    }
    *line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return true;
}

// The timeout applies to each line, so 3 lines at 1000 ms may take 3 s. On a timeout the lines
// read so far are returned.
std::string KeyClient::readLines(int count, int timeout_ms)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line;
        if (!readLine(&line, timeout_ms))
            break;
        text += line + "\n";
    }
    return text;
}

bool KeyClient::closedByServer(int timeout_ms)
{
    DWORD deadline = GetTickCount() + (DWORD)timeout_ms;
    while (!ended_) {
        LONG left = (LONG)(deadline - GetTickCount());
        if (left <= 0)
            return false;
        // Unread data is dropped while waiting for the end, so read any lines still needed first.
        pending_.clear();
        fill((int)left);
    }
    return true;
}

std::vector<std::string> KeyClient::linesWithin(int wait_ms)
{
    std::vector<std::string> lines;
    std::string line;
    // The wait starts anew after each line, so this returns only after wait_ms without a complete
    // line, or when the connection ends.
    while (readLine(&line, wait_ms))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ListeningAddresses(unsigned port)
{
    std::vector<std::string> found;
    HANDLE file = CreateFileA("Z:\\proc\\net\\tcp", GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING,
                              0, 0);
    if (file == INVALID_HANDLE_VALUE)
        return found;
    std::string text;
    char buffer[8192];
    DWORD got = 0;
    // Reads until nothing more comes, since files under /proc do not report their real size.
    while (ReadFile(file, buffer, sizeof buffer, &got, 0) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string row = text.substr(at, end - at);
        at = end + 1;
        unsigned slot, address, local_port, remote_address, remote_port, state;
        // The heading row does not fit the pattern and is skipped here. Ports are in hexadecimal.
        if (sscanf(row.c_str(), " %u: %8X:%4X %8X:%4X %2X", &slot, &address, &local_port,
                   &remote_address, &remote_port, &state) != 6)
            continue;
        if (local_port != port || state != 0x0A)  /* TCP_LISTEN */
            continue;
        char dotted[32];
        /* The kernel prints the address as a host-order word of network-order bytes. */
        snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF,
                 (address >> 16) & 0xFF, address >> 24);
        found.push_back(dotted);
    }
    return found;
}
