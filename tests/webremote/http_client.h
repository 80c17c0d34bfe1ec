/* Raw HTTP to the program's web remote on 127.0.0.1, for the tests and the
 * bench: requests written as given, answers read whole. */
#ifndef MIRABEAM_TEST_HTTP_CLIENT_H
#define MIRABEAM_TEST_HTTP_CLIENT_H

#include <winsock2.h>
#include <string>

struct HttpAnswer {
    int status = 0;       /* 0: no answer (closed, timed out) */
    std::string head;
    std::string body;
};

class HttpClient {
public:
    explicit HttpClient(unsigned port) : port_(port) {}
    ~HttpClient() { close(); }
    bool connect(int receive_buffer = 0);
    bool sendRaw(const std::string &bytes);
    /* One answer, within timeout_ms. */
    HttpAnswer read(int timeout_ms = 5000);
    /* True when the server ends the connection within timeout_ms. */
    bool closedByServer(int timeout_ms = 5000);
    void close();
    SOCKET socket() const { return socket_; }

private:
    unsigned port_;
    SOCKET socket_ = INVALID_SOCKET;
    std::string pending_;
};

/* A request with the usual fields: Host 127.0.0.1:port, and for a body
 * Content-Type application/json; extra fields end in CRLF. */
std::string Request(unsigned port, const std::string &method, const std::string &target,
                    const std::string &body = "", const std::string &extra = "");
std::string Bearer(const std::string &token);

/* One request on a connection of its own. */
HttpAnswer Exchange(unsigned port, const std::string &request, int timeout_ms = 5000);

/* The value of "key" in a flat JSON text: a string's text or a number's
 * digits; "" when absent. */
std::string JsonValue(const std::string &json, const std::string &key);

#endif
