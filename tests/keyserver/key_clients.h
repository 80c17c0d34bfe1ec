/* TCP clients of the tests for the key server, and a look at the system's
 * socket table (Linux's /proc/net/tcp, through Wine's Z: drive). */
#ifndef MIRABEAM_TEST_KEYSERVER_KEY_CLIENTS_H
#define MIRABEAM_TEST_KEYSERVER_KEY_CLIENTS_H

#include <winsock2.h>
#include <windows.h>
#include <string>
#include <vector>

class KeyClient {
public:
    KeyClient() = default;
    ~KeyClient();
    KeyClient(const KeyClient &) = delete;
    KeyClient &operator=(const KeyClient &) = delete;
    /* receive_buffer: SO_RCVBUF before connecting, 0 for the system's. */
    bool connectTo(unsigned port, int receive_buffer = 0);
    bool send(const std::string &bytes);
    /* The next line without its LF; false on a timeout or the end. */
    bool readLine(std::string *line, int timeout_ms = 5000);
    /* The next count lines joined with LF each. */
    std::string readLines(int count, int timeout_ms = 5000);
    /* true when the server has closed (what was sent before is read away). */
    bool closedByServer(int timeout_ms = 5000);
    /* Lines already here or coming within wait_ms, without blocking longer. */
    std::vector<std::string> linesWithin(int wait_ms);
    void close();
    SOCKET socket() const { return socket_; }

private:
    bool fill(int timeout_ms);
    SOCKET socket_ = INVALID_SOCKET;
    std::string pending_;
    bool ended_ = false;
};

/* Listening sockets of TCP port in the system's socket table: their local
 * addresses as "a.b.c.d". */
std::vector<std::string> ListeningAddresses(unsigned port);

#endif
