/* Debian's lircd started privately with --connect to the program's key
 * server (no --listen, its own socket in a run folder of its own under
 * MIRABEAM_RUN_DIR), with Debian's irw printing what lircd broadcasts on
 * that socket and irexec running a command from an lircrc. Stopped and
 * removed by the destructor. */
#ifndef MIRABEAM_TEST_KEYSERVER_CHAINED_LIRCD_H
#define MIRABEAM_TEST_KEYSERVER_CHAINED_LIRCD_H

#include <string>

class ChainedLircd {
public:
    /* lircrc: the lircrc that irexec reads; "MARK" in it stands for the
     * Unix path of the file that marked() reads. */
    explicit ChainedLircd(const std::string &lircrc);
    ~ChainedLircd();
    ChainedLircd(const ChainedLircd &) = delete;
    ChainedLircd &operator=(const ChainedLircd &) = delete;
    /* Starts lircd --connect=127.0.0.1:port, then irw and irexec on its
     * socket; true once lircd is connected and both clients are taken. */
    bool start(unsigned port);
    std::string irwOutput() const;   /* what irw printed */
    std::string marked() const;      /* what irexec's commands wrote */
    std::string log() const;         /* lircd's log */
    const std::string &error() const { return error_; }

private:
    bool shell(const std::string &script, int timeout_ms = 10000);
    std::string read(const char *name) const;
    std::string unixPath(const char *name) const { return dir_ + "/" + name; }
    std::string windowsPath(const char *name) const;
    std::string dir_;
    int commands_ = 0;
    bool started_ = false;
    std::string error_;
};

#endif
