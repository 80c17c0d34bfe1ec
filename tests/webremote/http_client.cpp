/*
 * Blocking HTTP client for the loopback address, with helpers that build requests and pick values
 * out of JSON. After connect, sendRaw writes the bytes as given and read cuts one answer out of
 * pending_, leaving any surplus there for the next read. Exchange runs the whole sequence on a
 * connection of its own. Failures come back as false or as an answer with status 0.
 */
#include "webremote/http_client.h"

#include <stdlib.h>
#include <string.h>

static bool Started()
{
    // The static initializer runs WSAStartup once per process and keeps the result, so a failed
    // start is not tried again.
    static bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

bool HttpClient::connect(int receive_buffer)
{
    // Drops the old socket and pending_, or bytes left from an earlier connection would be read as
    // the next answer.
    close();
    if (!Started())
        return false;
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ == INVALID_SOCKET)
        return false;
    // Set before connecting, because TCP agrees on window scaling during the handshake. 0 keeps
    // the system's size.
    if (receive_buffer)
        setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, (const char *)&receive_buffer, sizeof receive_buffer);
    // Without this, small pieces of a request could be held back and joined.
    int no_delay = 1;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, (const char *)&no_delay, sizeof no_delay);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((u_short)port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket_, (sockaddr *)&address, sizeof address) != 0) {
        close();
        return false;
    }
    return true;
}

bool HttpClient::sendRaw(const std::string &bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        // send may take only part of the bytes, so the rest is offered again from at. An empty
        // string succeeds without a call.
        int sent = ::send(socket_, bytes.data() + at, (int)(bytes.size() - at), 0);
        if (sent <= 0)
            return false;
        at += (size_t)sent;
    }
    return true;
}

/* Reads more into pending_ within the time left; false at the end. */
static bool ReadMore(SOCKET s, std::string *pending, DWORD deadline)
{
    DWORD now = GetTickCount();
    // The signed difference survives the wrap of GetTickCount: deadline 5 and now 0xFFFFFFF0 still
    // give 21 ms left.
    if ((int)(deadline - now) <= 0)
        return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    // Seconds and microseconds: 2500 ms left become 2 and 500000.
    timeval wait = {(long)((deadline - now) / 1000), (long)((deadline - now) % 1000) * 1000};
    if (select(0, &readable, 0, 0, &wait) != 1)
        return false;
    char buffer[8192];
    int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0)
        return false;
    pending->append(buffer, (size_t)n);
    return true;
}

HttpAnswer HttpClient::read(int timeout_ms)
{
    HttpAnswer answer;
    DWORD deadline = GetTickCount() + (DWORD)timeout_ms;
    size_t end;
    // A timeout leaves the bytes in pending_, so a later read can carry on with them.
    while ((end = pending_.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore(socket_, &pending_, deadline))
            return answer;
    std::string head = pending_.substr(0, end + 4);
    size_t length_at = head.find("Content-Length: ");
    // 16 is the length of "Content-Length: ". The spelling must match exactly; without the field
    // the body counts as empty.
    size_t length = length_at == std::string::npos ? 0 : (size_t)atoi(head.c_str() + length_at + 16);
    while (pending_.size() < end + 4 + length)
        if (!ReadMore(socket_, &pending_, deadline))
            return answer;
    answer.head = head;
    // Skips the 9 characters of "HTTP/1.1 " to reach the status digits.
    answer.status = atoi(head.c_str() + 9);
    answer.body = pending_.substr(end + 4, length);
    pending_.erase(0, end + 4 + length);
    return answer;
}

bool HttpClient::closedByServer(int timeout_ms)
{
    DWORD deadline = GetTickCount() + (DWORD)timeout_ms;
    for (;;) {
        DWORD now = GetTickCount();
        if ((int)(deadline - now) <= 0)
            return false;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket_, &readable);
        timeval wait = {(long)((deadline - now) / 1000), (long)((deadline - now) % 1000) * 1000};
        if (select(0, &readable, 0, 0, &wait) != 1)
            return false;
        char buffer[4096];
        // Data arriving before the end is thrown away, not added to pending_. A receive error
        // counts as closed too.
        if (recv(socket_, buffer, sizeof buffer, 0) <= 0)
            return true;
    }
}

void HttpClient::close()
{
    if (socket_ != INVALID_SOCKET)
        closesocket(socket_);
    socket_ = INVALID_SOCKET;
    pending_.clear();
}

std::string Request(unsigned port, const std::string &method, const std::string &target,
                    const std::string &body, const std::string &extra)
{
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                       "\r\n" + extra;
    // Only POST gets a length; another method's body would follow the blank line unannounced.
    if (method == "POST")
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

std::string Bearer(const std::string &token)
{
    return "Authorization: Bearer " + token + "\r\n";
}

HttpAnswer Exchange(unsigned port, const std::string &request, int timeout_ms)
{
    HttpClient client(port);
    if (!client.connect() || !client.sendRaw(request))
        return HttpAnswer();
    return client.read(timeout_ms);
}

std::string JsonValue(const std::string &json, const std::string &key)
{
    size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos)
        return "";
    // Steps over the key, its two quotes and the colon: in {"serial":4} the match is at 1, and 1 +
    // 6 + 3 = 10 is the digit. No space may follow the colon.
    at += key.size() + 3;
    if (at < json.size() && json[at] == '"') {
        size_t end = json.find('"', at + 1);
        return end == std::string::npos ? "" : json.substr(at + 1, end - at - 1);
    }
    size_t end = json.find_first_of(",}]", at);
    return json.substr(at, end == std::string::npos ? std::string::npos : end - at);
}
