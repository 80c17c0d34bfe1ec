/* An IRMan universal IR receiver at the far end of a null-modem cable
 * (support/null_modem.h), played on a thread of its own.
 *
 * What it simulates: the receiver answers the handshake, the bytes "I"
 * then "R" sent by the program, with "OK" (or, by its answer mode, not at
 * all, too late, with one byte only, or with the wrong bytes); afterwards it
 * sends every infrared code it is given as its six raw bytes. It records
 * every byte the program sent it. DTR and RTS cannot be seen on a pty
 * cable, so the power cycle before the handshake is not observed; the
 * receiver answers every "IR" it gets. */
#ifndef MIRABEAM_TEST_IRMAN_STANDIN_H
#define MIRABEAM_TEST_IRMAN_STANDIN_H

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/null_modem.h"

enum class IrmanAnswer {
    Ok,       /* "OK" at once */
    Silent,   /* nothing */
    Late,     /* "OK", 300 ms after the "R" */
    OnlyO,    /* "O" alone */
    Wrong     /* "KO" */
};

class IrmanStandIn {
public:
    /* The receiver on the cable whose program side is COM<near_number>. */
    explicit IrmanStandIn(int near_number = 1);
    ~IrmanStandIn();

    /* Opens the far end at 9600 8N1 and starts answering, with nothing
     * received yet. False with the
     * reason in error() when the cable is not there. */
    bool start(IrmanAnswer answer);
    void stop();
    const std::string &error() const { return error_; }
    std::string portName() const { return cable_.nearName(); }

    /* Queues the six bytes of one infrared code. */
    void sendCode(const Bytes &code);
    /* Waits until the queued codes have left (bounded). */
    bool flush(int timeout_ms = 2000);

    /* Handshakes answered so far ("IR" pairs received). */
    int handshakes() const { return handshakes_; }
    /* Every byte received from the program, in order. */
    std::string received();

private:
    void run();

    NullModem cable_;
    IrmanAnswer answer_;
    std::string error_;
    std::thread thread_;
    std::atomic<bool> stop_;
    std::atomic<int> handshakes_;
    std::atomic<int> pending_;
    std::mutex lock_;
    std::vector<Bytes> queue_;
    std::string received_;
};

#endif
