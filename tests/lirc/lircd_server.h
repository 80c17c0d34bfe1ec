/* A private lircd for the tests: Debian's lircd started from the Wine
 * process as a Unix program, on 127.0.0.1 with a free port, its hardware-
 * less "file" driver and --allow-simulate, in a run folder of its own under
 * MIRABEAM_RUN_DIR (never the system service). Keys are injected with
 * SIMULATE sent whole over its TCP port; the control connection also sees
 * every broadcast, so a SIGHUP is waited for there. Stopped and removed by
 * the destructor. Also a tiny server of the tests' own (FakeLircServer) for
 * byte streams that lircd never sends. */
#ifndef MIRABEAM_TEST_LIRC_LIRCD_SERVER_H
#define MIRABEAM_TEST_LIRC_LIRCD_SERVER_H

#include <winsock2.h>
#include <windows.h>
#include <string>
#include <vector>

/* A free TCP port of 127.0.0.1 (bound and let go). */
unsigned FreeTcpPort();
/* 1 when something accepts a connection on 127.0.0.1:port now. */
bool TcpPortAnswers(unsigned port);

class LircdServer {
public:
    explicit LircdServer(unsigned port = 0);  /* 0: a free port */
    ~LircdServer();
    LircdServer(const LircdServer &) = delete;
    LircdServer &operator=(const LircdServer &) = delete;

    bool start();     /* true once it answers on its port */
    bool stop();      /* SIGTERM; true once it has ended */
    bool hangUp();    /* SIGHUP; true once the SIGHUP block has come back */
    bool running() const { return running_; }
    unsigned port() const { return port_; }
    std::string address() const;  /* "127.0.0.1:port" */
    /* Clients connected to lircd now, from its log: accepted and not yet
     * removed since it last became ready. The probes of start() are gone
     * when it returns; the control connection counts once it is open. */
    int clients() const;

    /* SIMULATE "<16 hex digits> <repeat> <button> <remote>" for each event
     * (16 hex digits of 1), each answered SUCCESS before the next. */
    bool press(const std::string &button, const std::string &remote, unsigned repeat = 0);
    bool simulate(const std::vector<std::string> &events);
    std::string error() const { return error_; }

private:
    bool control();
    bool readLine(std::string *line);
    bool readReply(const char *command);
    bool shell(const std::string &script, int timeout_ms = 10000);
    std::string unixPath(const char *name) const { return dir_ + "/" + name; }
    std::string windowsPath(const char *name) const;
    std::string dir_;
    unsigned port_;
    bool running_;
    int commands_;
    SOCKET control_;
    std::string pending_;
    bool in_block_, block_success_;
    std::string block_command_;
    size_t events_seen_, answered_;
    std::string error_;
};

/* A server socket of the test on 127.0.0.1 playing the server's side. */
class FakeLircServer {
public:
    explicit FakeLircServer(int backlog = 4);
    ~FakeLircServer();
    unsigned port() const { return port_; }
    std::string address() const;
    /* Waits for the next connection; true when one came. */
    bool accept(int timeout_ms = 10000);
    bool send(const std::string &bytes);  /* on the accepted connection */
    void hangUp();                        /* closes the accepted connection */
    void stop();                          /* hangs up and listens no more */
    /* true when the accepted connection was closed by the other side. */
    bool peerClosed(int timeout_ms);
    SOCKET listener() const { return listener_; }

private:
    SOCKET listener_;
    SOCKET client_;
    unsigned port_;
};

#endif
