/* A held key as its source sends it: packets at a steady pace, with the
 * times they really went out (a loaded machine sends some late), and the
 * most runs of a held function that the rule allows for them: the press,
 * then a packet at least 400 ms after the press and 100 ms after the last
 * run (10 ms less each, for a pace measured a little short). */
#ifndef MIRABEAM_TEST_HELD_KEY_H
#define MIRABEAM_TEST_HELD_KEY_H

#include <windows.h>
#include <vector>

class KeyPace {
public:
    KeyPace();
    /* Waits until at_ms after the first packet (at once for the first) and
     * notes when the packet due then goes out. */
    void wait(double at_ms);
    /* When each packet went out, in ms after the first. */
    const std::vector<double> &sent() const { return sent_; }

private:
    double now() const;
    LARGE_INTEGER frequency_, start_;
    std::vector<double> sent_;
};

/* The most runs of a held function for packets sent at these times, one
 * more allowed for a packet handed on late into a 100 ms of its own. */
int MostHeldRuns(const std::vector<double> &sent_ms);

#endif
