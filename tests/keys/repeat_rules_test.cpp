/* The held-key rules from tables of timed packets, one table per kind of
 * source: serial receivers and vendor remotes by time, the network remote
 * by lircd's repeat count, the joystick by its polls, the keyboard by the
 * previous-state bit (repeat count 1 on every repeat). */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/repeat_rules.h"

namespace {

// The tests pass flags 0 with SERIAL and KEY_EVENT_COUNTED with the other three; Play does not
// derive one from the other.
enum { SERIAL = 1, NETWORK = 13, JOYSTICK = 9, KEYBOARD = 0 };

struct Packet {
    unsigned time_ms;
    int code;          /* -1: a release packet */
    int repeat_count;  /* as the source gives it (counted sources) */
};

// run_at holds only the times of packets for which RepeatStep returned true, while counts has an
// entry for every packet, releases included.
struct Played {
    std::vector<unsigned> run_at;
    std::vector<int> counts;  /* repeat_count after the step, per packet */
};

// Feeds a whole table through one HeldKey, so each packet is judged against those before it. The
// state is started afresh on each call, which keeps the cases independent of one another.
Played Play(int source, int flags, int kind, const std::vector<Packet> &packets)
{
    HeldKey held;
    HeldKeyStart(&held);
    Played run;
    for (const Packet &p : packets) {
        KeyEvent event = {source, p.code, p.repeat_count, p.time_ms,
                          flags | (p.code < 0 ? KEY_EVENT_RELEASE : 0)};
        if (RepeatStep(&held, &event, kind))
            run.run_at.push_back(p.time_ms);
        // Read after the step, because RepeatStep may rewrite the count in the event: the
        // keyboard's 1, 1, 1 come out as 1, 2, 3.
        run.counts.push_back(event.repeat_count);
    }
    return run;
}

/* A key sent every step ms from start to end (inclusive), repeat counts from 0. */
std::vector<Packet> Held(int code, unsigned start, unsigned end, unsigned step)
{
    std::vector<Packet> packets;
    // Counts packets instead of comparing times, so a range that crosses the 32-bit wrap still
    // works: end - start is 600 even when end is the smaller number. The division rounds down:
    // 1000 to 3000 by 110 gives n up to 18, the last packet at 2980. step must not be 0.
    for (unsigned n = 0; n <= (end - start) / step; ++n)
        packets.push_back({start + n * step, code, (int)n});
    return packets;
}

std::vector<Packet> Join(std::vector<Packet> a, const std::vector<Packet> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<unsigned> Every(unsigned first, unsigned last, unsigned step, std::vector<unsigned> before = {})
{
    // Compares the times themselves, so first to last must not cross the wrap; the wrap case lists
    // its times by hand. Every(1400, 3000, 100, {1000}) gives 1000 and then 1400, 1500 and so on
    // to 3000.
    for (unsigned t = first; t <= last; t += step)
        before.push_back(t);
    return before;
}

// Gaps count from the previous packet, not from the press: 1199 is 199 ms after 1000 and still
// held, 1399 is 200 ms after 1199 and a new press. With a byte every 40 ms, the first repeat runs
// at 1400; 1440 and 1480 come too soon after it, and 1520 is the next to run. The early-byte case
// allows a few ms of slack, since 1395 runs 395 ms after the press and 1493 runs 98 ms later, but
// the 80 ms at 1480 is not enough.
TEST(RepeatRules, SerialReceiverTellsRepeatsByTime)
{
    struct Case {
        const char *what;
        int kind;
        std::vector<Packet> packets;
        std::vector<unsigned> run_at;
    } cases[] = {
        {"Vol+ held 2 s, byte every 100 ms: the press, then from 400 ms every packet",
         REPEAT_HELD, Held(7, 1000, 3000, 100), Every(1400, 3000, 100, {1000})},
        {"Play/Pause held 2 s: the press only", REPEAT_ONCE, Held(7, 1000, 3000, 100), {1000}},
        {"two presses 300 ms apart run twice", REPEAT_ONCE, {{1000, 7, 0}, {1300, 7, 0}},
         {1000, 1300}},
        {"a gap of 200 ms is a release", REPEAT_ONCE, {{1000, 7, 0}, {1199, 7, 0}, {1399, 7, 0}},
         {1000, 1399}},
        {"a release packet between ends the hold at once", REPEAT_ONCE,
         {{1000, 7, 0}, {1050, -1, 0}, {1100, 7, 0}}, {1000, 1100}},
        {"another key between ends the hold", REPEAT_ONCE,
         {{1000, 7, 0}, {1050, 8, 0}, {1100, 7, 0}}, {1000, 1050, 1100}},
        {"a remote that repeats every 40 ms runs at most every 100 ms", REPEAT_HELD,
         Held(7, 1000, 1800, 40), {1000, 1400, 1520, 1640, 1760}},
        {"a byte a little early still keeps the 100 ms pace", REPEAT_HELD,
         {{1000, 7, 0}, {1100, 7, 0}, {1200, 7, 0}, {1300, 7, 0}, {1395, 7, 0}, {1493, 7, 0},
          {1600, 7, 0}},
         {1000, 1395, 1493, 1600}},
        {"the tick count wrapping around changes nothing", REPEAT_HELD,
         Held(7, 0xFFFFFF00u, 0xFFFFFF00u + 600, 100),
         {0xFFFFFF00u, 0xFFFFFF00u + 400, 0xFFFFFF00u + 500, 0xFFFFFF00u + 600}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.run_at, Play(SERIAL, 0, c.kind, c.packets).run_at) << c.what;
}

// Key 8 starts again at 0 although it comes 50 ms after key 7, reaches 1 after 100 ms, and is back
// at 0 after a gap of 350 ms. The kind is REPEAT_ONCE, so the count also rises on packets that run
// nothing.
TEST(RepeatRules, SerialRepeatCountCountsEveryPacketOfTheHeldKey)
{
    Played run = Play(SERIAL, 0, REPEAT_ONCE,
                   Join(Held(7, 1000, 1300, 100), {{1350, 8, 0}, {1450, 8, 0}, {1800, 8, 0}}));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 0, 1, 0}), run.counts);
}

// Here the count decides and the gap does not: 0 is a press even 50 ms after the last one, and 1
// is a repeat even after 500 ms. The 400 ms and 100 ms pacing still holds, so lircd's packet at
// 1330 is too early and 1440 runs. Key 3 coming back at 1200 with count 5 runs at once, then at
// 1300 without a new 400 ms wait.
TEST(RepeatRules, CountedSourcesTellPressFromRepeatThemselves)
{
    struct Case {
        const char *what;
        int source;
        int kind;
        std::vector<Packet> packets;
        std::vector<unsigned> run_at;
    } cases[] = {
        {"lircd, Vol+ held: packets 110 ms apart", NETWORK, REPEAT_HELD, Held(3, 1000, 3000, 110),
         {1000, 1440, 1550, 1660, 1770, 1880, 1990, 2100, 2210, 2320, 2430, 2540, 2650, 2760,
          2870, 2980}},
        {"lircd, KEY_PLAYPAUSE held", NETWORK, REPEAT_ONCE, Held(3, 1000, 3000, 110), {1000}},
        {"lircd: repeat count 0 is a new press, however soon", NETWORK, REPEAT_ONCE,
         {{1000, 3, 0}, {1050, 3, 0}, {1100, 3, 1}}, {1000, 1050}},
        {"lircd: a long gap with a count above 0 is still the held key", NETWORK, REPEAT_ONCE,
         {{1000, 3, 0}, {1500, 3, 1}}, {1000}},
        {"lircd: repeats of a key whose press went by run only as a held key", NETWORK,
         REPEAT_HELD, {{1000, 3, 0}, {1100, 4, 0}, {1200, 3, 5}, {1250, 3, 6}, {1300, 3, 7}},
         {1000, 1100, 1200, 1300}},
        {"joystick polled every 50 ms, button held", JOYSTICK, REPEAT_HELD,
         Held(0, 1000, 1700, 50), {1000, 1400, 1500, 1600, 1700}},
        {"joystick: a poll without the button releases it", JOYSTICK, REPEAT_ONCE,
         {{1000, 0, 0}, {1050, 0, 1}, {1100, -1, 0}, {1150, 0, 0}}, {1000, 1150}},
        {"keyboard: typematic repeats after 500 ms, 33 ms apart", KEYBOARD, REPEAT_HELD,
         {{1000, 30, 0}, {1500, 30, 1}, {1533, 30, 1}, {1566, 30, 1}, {1599, 30, 1},
          {1632, 30, 1}, {1665, 30, 1}, {1698, 30, 1}},
         {1000, 1500, 1599, 1698}},
        {"keyboard: a held Play key", KEYBOARD, REPEAT_ONCE,
         {{1000, 30, 0}, {1500, 30, 1}, {1533, 30, 1}}, {1000}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.run_at, Play(c.source, KEY_EVENT_COUNTED, c.kind, c.packets).run_at) << c.what;
}

// Both calls pass the same flags and kind, so only the source tells RepeatStep whether to count
// for itself or to keep the number it was given.
TEST(RepeatRules, CountedRepeatCountKeepsTheSourcesCountAndCountsTheKeyboards)
{
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}),
              Play(KEYBOARD, KEY_EVENT_COUNTED, REPEAT_ONCE,
                   {{1000, 30, 0}, {1500, 30, 1}, {1533, 30, 1}, {1566, 30, 1}})
                  .counts);
    EXPECT_EQ((std::vector<int>{0, 4, 9}),
              Play(NETWORK, KEY_EVENT_COUNTED, REPEAT_ONCE, {{1000, 3, 0}, {1110, 3, 4}, {1220, 3, 9}})
                  .counts)
        << "lircd's count wins where packets were lost on the way";
}

// Names must match whole and in the same case: "Go Up" and "volume up" fall to REPEAT_ONCE
// although "Up" and "Volume Up" are held. Unlisted, empty and null names get REPEAT_ONCE too.
TEST(RepeatRules, DefaultKindsByFunctionName)
{
    for (const char *held : {"Volume Up", "Volume Down", "Fast Forward", "Fast Rewind",
                             "Fast Backward", "Up", "Down", "Left", "Right"})
        EXPECT_EQ(REPEAT_HELD, DefaultRepeatKind(held)) << held;
    for (const char *once : {"Play", "Pause", "Play/Pause", "Stop", "Eject", "Next", "Previous",
                             "Start Player", "Stop Player", "Shutdown", "Refresh Video",
                             "Toggle 7.5 IRE", "Mute", "OK", "Go Up", "volume up", ""})
        EXPECT_EQ(REPEAT_ONCE, DefaultRepeatKind(once)) << once;
    EXPECT_EQ(REPEAT_ONCE, DefaultRepeatKind(nullptr));
}

}  // namespace
