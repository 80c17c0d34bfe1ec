/* The far end of a virtual null-modem cable (scripts/null-modem.sh): the
 * program under test opens COMn (n = 1..4), the test opens COMn+4 here and
 * plays a serial receiver on it, byte for byte at the receiver's speed.
 * Every test executable has cables of its own (scripts/wine-run.sh). */
#ifndef MIRABEAM_TEST_NULL_MODEM_H
#define MIRABEAM_TEST_NULL_MODEM_H

#include <windows.h>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

/* Milliseconds of a steady high-resolution clock. */
double NowMs();
/* Waits until NowMs() reaches the given time (sleeps, then spins the last ms). */
void WaitUntilMs(double when);

class NullModem {
public:
    /* The cable whose program side is COM<near_number>. */
    explicit NullModem(int near_number);
    ~NullModem();

    std::string nearName() const;  /* "COM1" */
    std::string farName() const;   /* "COM5" */

    /* Opens the far end with the receiver's line settings (parity 0 none,
     * 1 odd, 2 even; one stop bit) and prepares the near end for the same
     * parity. False (with the reason in error()) if the cable is not there. */
    bool open(unsigned baud, int byte_size, int parity);
    /* The same without touching the program side, which the program may be
     * opening at this moment (a port that came back). */
    bool openFar(unsigned baud, int byte_size, int parity);

    /* A pty cannot take 7 data bits or parity, and Linux refuses a line
     * change that changes nothing it can keep; so that the program's
     * SetCommState succeeds as on a real port, call this before every open
     * by the program after the first (open() does it once). */
    void prepareNear(int parity);
    void close();
    bool isOpen() const { return far_ != INVALID_HANDLE_VALUE; }
    const std::string &error() const { return error_; }

    /* Time of one character on the wire at the line settings, in ms. */
    double byteTimeMs() const;

    /* Sends the bytes one at a time, each at its place on the wire: byte i
     * leaves byteTimeMs() * i after the first. Returns once the last one is
     * written; lastByteMs() is the time of that write. */
    bool play(const Bytes &bytes);
    /* Sends the bytes at once. */
    bool send(const Bytes &bytes);
    double lastByteMs() const { return last_byte_ms_; }

    /* Reads what the program sent, up to count bytes within timeout_ms. */
    Bytes receive(size_t count, int timeout_ms);

    /* Throws away what waits for the program side. Only while the program
     * side is closed. */
    void drainNear();

    /* Fills the cable from the program side (the far end open, never read)
     * with the pattern until it takes no more: a small write stays pending
     * for a second. Returns how many bytes it took. Only while the program
     * side is closed. */
    size_t fillFromNear(const Bytes &pattern);

    /* Pulls the cable out: the ports open on it now fail every read. Waits
     * until a fresh cable has taken its place (bounded). */
    bool unplug();

    /* Pulls the cable out and keeps it out: the port names lead nowhere
     * until plugIn(), which waits for the fresh cable (bounded). */
    bool pullOut();
    bool plugIn();

private:
    bool writeByte(unsigned char byte);
    std::string pidFile() const;
    std::string holdFile() const;
    bool endCable(bool wait_for_fresh);

    int near_;
    HANDLE far_;
    unsigned baud_;
    int byte_size_;
    int parity_;
    double last_byte_ms_;
    std::string error_;
};

#endif
