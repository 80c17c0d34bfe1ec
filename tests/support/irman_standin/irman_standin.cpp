/*
 * A worker thread polls the cable, logs each byte, replies to each "IR" pair and then plays the
 * codes waiting in the queue. The caller's side shares the log and the queue with it under lock_,
 * and the stop flag and the two counts as atomics. Since the loop alone empties the queue, flush()
 * needs a running thread to get queued codes out.
 */
#include "irman_standin/irman_standin.h"

#include <windows.h>

namespace {
const int LATE_ANSWER_MS = 300;
}

IrmanStandIn::IrmanStandIn(int near_number)
    : cable_(near_number), answer_(IrmanAnswer::Ok), stop_(false), handshakes_(0), pending_(0)
{
}

IrmanStandIn::~IrmanStandIn() { stop(); }

bool IrmanStandIn::start(IrmanAnswer answer)
{
    // Joining any earlier thread first lets the fields below be rewritten without the lock. Codes
    // already queued are kept and go out once the new thread runs.
    stop();
    answer_ = answer;
    received_.clear();
    handshakes_ = 0;
    if (!cable_.open(9600, 8, 0)) {
        error_ = cable_.error();
        return false;
    }
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void IrmanStandIn::stop()
{
    // The flag must be set before the join or the loop would not end, and the cable is closed last
    // because run() uses it until it returns.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    cable_.close();
}

void IrmanStandIn::sendCode(const Bytes &code)
{
    std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(code);
    // Raised under the lock run() takes to fetch the queue, so a code is counted before it can be
    // played and subtracted.
    ++pending_;
}

bool IrmanStandIn::flush(int timeout_ms)
{
    // The count drops after play() returns, not when a code is dequeued. Time is counted in
    // nominal 5 ms sleeps: 2000 allows 400 of them.
    for (int waited = 0; pending_ > 0; waited += 5) {
        if (waited >= timeout_ms)
            return false;
        Sleep(5);
    }
    return true;
}

std::string IrmanStandIn::received()
{
    std::lock_guard<std::mutex> hold(lock_);
    return received_;
}

void IrmanStandIn::run()
{
    // Kept across receive() calls, so an "I" and an "R" that arrive in separate reads still make a
    // pair.
    char last = 0;
    while (!stop_) {
        Bytes in = cable_.receive(1, 5);
        for (unsigned char byte : in) {
            {
                std::lock_guard<std::mutex> hold(lock_);
                received_ += (char)byte;
            }
            if (last == 'I' && byte == 'R') {
                ++handshakes_;
                switch (answer_) {
                case IrmanAnswer::Ok:
                    cable_.send({'O', 'K'});
                    break;
                case IrmanAnswer::Late:
                    Sleep(LATE_ANSWER_MS);
                    cable_.send({'O', 'K'});
                    break;
                case IrmanAnswer::OnlyO:
                    cable_.send({'O'});
                    break;
                case IrmanAnswer::Wrong:
                    cable_.send({'K', 'O'});
                    break;
                case IrmanAnswer::Silent:
                    break;
                }
            }
            last = (char)byte;
        }
        std::vector<Bytes> out;
        {
            std::lock_guard<std::mutex> hold(lock_);
            // Taking the whole queue at once frees the lock before playing, so sendCode() and
            // received() do not wait for the cable.
            out.swap(queue_);
        }
        for (const Bytes &code : out) {
            cable_.play(code);
            --pending_;
        }
    }
}
