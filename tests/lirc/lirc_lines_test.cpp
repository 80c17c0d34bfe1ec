/* The LIRC line framer, event parser, repeat limiter, server address and
 * shown names, from tables of byte streams and texts. */
#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

#include "remote/lirc_lines.h"

namespace {

// The framer's callback: context is the vector that Frame passes along. push_back builds its own
// std::string from line, so a collected line no longer depends on the framer's buffer.
void Collect(void *context, const char *line)
{
    static_cast<std::vector<std::string> *>(context)->push_back(line);
}

/* Feeds the stream cut into the given read sizes (the rest in one read). */
std::vector<std::string> Frame(const std::string &stream, std::vector<int> cuts = {},
                               LircLineFramer *keep = 0)
{
    // Without keep, a call stands for a fresh connection. With keep, the caller has already
    // started the framer and its unfinished line carries over to the next call; starting it again
    // here would wipe that half line.
    LircLineFramer local;
    LircLineFramer *framer = keep ? keep : &local;
    if (!keep)
        LircFramerStart(framer);
    std::vector<std::string> lines;
    size_t at = 0;
    // The loop ends with the stream, not with the cuts: PLAY and its LF are 38 bytes, so only 38
    // of the 60 one-byte cuts are used.
    for (size_t i = 0; at < stream.size(); ++i) {
        size_t size = i < cuts.size() ? (size_t)cuts[i] : stream.size() - at;
        // A cut larger than the rest is shortened to it, so that the feed stays inside the stream.
        if (size > stream.size() - at)
            size = stream.size() - at;
        int handed = LircFramerFeed(framer, (const unsigned char *)stream.data() + at, (int)size,
                                    Collect, &lines);
        EXPECT_GE(handed, 0);
        at += size;
    }
    return lines;
}

// 37 characters, of which the first 20 are the code, the repeat count and the blanks after them;
// the restart test cuts at that point.
const std::string PLAY = "0000000000000001 00 KEY_PLAY myremote";
const std::string STOP = "0000000000000002 00 KEY_STOP myremote";

// One row: the bytes, the sizes of the successive reads, and the lines that must come out, in
// order.
struct FrameCase {
    const char *what;
    std::string stream;
    std::vector<int> cuts;
    std::vector<std::string> lines;
};

TEST(LircFramer, LinesInAnyCutBlocksAndBadLinesSkipped)
{
    // 24 + 300 + 2 = 326 characters. With reads of 100 bytes the limit of 255 is passed in the
    // third read, so the framer must remember across reads that it is dropping this line.
    const std::string long_line = "0000000000000003 00 KEY_" + std::string(300, 'X') + " r";
    const std::string longest = std::string(255, 'a');
    // The cuts {5, 30, 1, 3} make the fourth read hold the last character of PLAY, its LF and the
    // first byte of STOP. {8, 6, 2} split both SIGHUP and END. The NUL row gives its length, 6,
    // because a plain literal would end at the NUL. Garbage without a NUL passes the framer;
    // refusing it is left to the event parser.
    const std::vector<FrameCase> cases = {
        {"two lines in one read", PLAY + "\n" + STOP + "\n", {}, {PLAY, STOP}},
        {"cut inside a line", PLAY + "\n" + STOP + "\n", {5, 30, 1, 3}, {PLAY, STOP}},
        {"one byte at a time", PLAY + "\n", std::vector<int>(60, 1), {PLAY}},
        {"CR LF", PLAY + "\r\n", {}, {PLAY}},
        {"no LF yet", PLAY, {}, {}},
        {"SIGHUP block between keys", PLAY + "\nBEGIN\nSIGHUP\nEND\n" + STOP + "\n", {}, {PLAY, STOP}},
        {"block cut across reads", "BEGIN\nSIG" "HUP\nEN" "D\n" + PLAY + "\n", {8, 6, 2}, {PLAY}},
        {"reply block with event-like lines", "BEGIN\nLIST\nSUCCESS\nDATA\n1\n" + PLAY + "\nEND\n" + STOP + "\n",
         {}, {STOP}},
        {"300-byte line dropped up to its LF", long_line + "\n" + PLAY + "\n", {100, 100, 100}, {PLAY}},
        {"255 characters kept", longest + "\n", {}, {longest}},
        {"255 characters and CR kept", longest + "\r\n", {}, {longest}},
        {"256 characters dropped", longest + "b\n" + PLAY + "\n", {}, {PLAY}},
        {"line with NUL dropped", std::string("00\0 x\n", 6) + PLAY + "\n", {}, {PLAY}},
        {"empty lines ignored", "\n\r\n" + PLAY + "\n", {}, {PLAY}},
        {"garbage bytes are a line of their own", "\xff\xfe\x01\x80\n" + PLAY + "\n", {},
         {"\xff\xfe\x01\x80", PLAY}},
    };
    for (const FrameCase &c : cases)
        EXPECT_EQ(c.lines, Frame(c.stream, c.cuts)) << c.what;
}

// The half line lives in the framer and not in the read, so the same framer is handed to
// successive Frame calls.
TEST(LircFramer, LineWithoutLfIsCompletedByTheNextReadAndForgottenOnRestart)
{
    LircLineFramer framer;
    LircFramerStart(&framer);
    EXPECT_TRUE(Frame(PLAY.substr(0, 20), {}, &framer).empty());
    EXPECT_EQ(std::vector<std::string>{PLAY}, Frame(PLAY.substr(20) + "\n", {}, &framer));
    EXPECT_TRUE(Frame(PLAY.substr(0, 20), {}, &framer).empty());
    /* A new connection starts a clean line: the half line is not glued on. */
    LircFramerStart(&framer);
    // Without the restart, the 20 kept characters and the 37 of STOP would come out as one line of
    // 57, well under the length limit.
    EXPECT_EQ(std::vector<std::string>{STOP}, Frame(STOP + "\n", {}, &framer));
}

TEST(LircFramer, BlockWithoutEndGivesUpAfterItsLimit)
{
    std::string stream = "BEGIN\n";
    // Exactly the limit of lines without an END. None of them is handed out, and the next line,
    // PLAY, is taken as an ordinary one again.
    for (int i = 0; i < LIRC_BLOCK_LINES_MAX; ++i)
        stream += "x\n";
    EXPECT_EQ(std::vector<std::string>{PLAY}, Frame(stream + PLAY + "\n"));
}

// ok is the parser's return value; repeat and key are compared only when it is 1.
struct EventCase {
    std::string line;
    int ok;
    unsigned repeat;
    const char *key;
};

TEST(LircEvent, ParsesEventLinesAndRejectsEverythingElse)
{
    // The repeat count is hexadecimal, so 1a is 26, and may have 8 digits at most, which just
    // fills 32 bits. Runs of blanks and tabs between fields shrink to one space in key and
    // trailing ones vanish, but a leading blank refuses the line. Control characters and bytes
    // above ASCII are refused too.
    const std::vector<EventCase> cases = {
        {PLAY, 1, 0, "KEY_PLAY myremote"},
        {"0000000000000001 01 KEY_PLAY myremote", 1, 1, "KEY_PLAY myremote"},
        {"00000000000000ff 1a KEY_VOLUMEUP tv", 1, 0x1a, "KEY_VOLUMEUP tv"},
        {"1 0 a b", 1, 0, "a b"},
        {"0000000000000001 ffffffff KEY_PLAY r", 1, 0xffffffffu, "KEY_PLAY r"},
        {"0000000000000001  00\tKEY_PLAY   myremote  ", 1, 0, "KEY_PLAY myremote"},
        {"00000000000000001 00 KEY_PLAY r", 0, 0, ""},        /* 17 digits */
        {"0000000000000001 100000000 KEY_PLAY r", 0, 0, ""},  /* repeat of 9 digits */
        {"000000000000000g 00 KEY_PLAY r", 0, 0, ""},
        {"0000000000000001 0x KEY_PLAY r", 0, 0, ""},
        {"0000000000000001 00 KEY_PLAY", 0, 0, ""},
        {"0000000000000001 00 KEY_PLAY r extra", 0, 0, ""},
        {"0000000000000001 00", 0, 0, ""},
        {"BEGIN", 0, 0, ""},
        {"SIGHUP", 0, 0, ""},
        {"", 0, 0, ""},
        {" 0000000000000001 00 KEY_PLAY r", 0, 0, ""},
        {"0000000000000001 00 KEY_\x01PLAY r", 0, 0, ""},
        {"0000000000000001 00 KEY_PLAY r\xe9", 0, 0, ""},
    };
    for (const EventCase &c : cases) {
        LircEvent event;
        // Filled with a non-zero pattern so that a field the parser leaves unset, or a missing
        // terminator in key, shows up in the comparisons.
        memset(&event, 0x55, sizeof event);
        ASSERT_EQ(c.ok, LircParseEvent(c.line.c_str(), &event)) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(c.repeat, event.repeat) << c.line;
        EXPECT_STREQ(c.key, event.key) << c.line;
        // button_length is the index of the space in key, which is 8 for "KEY_PLAY myremote".
        EXPECT_EQ(std::string(c.key).find(' '), (size_t)event.button_length) << c.line;
    }
}

TEST(LircEvent, LongestNamesThatALineCanHoldFit)
{
    // 20 + 200 + 1 + 34 = 255, the longest line the framer hands out. The key keeps button, space
    // and remote: 200 + 1 + 34 = 235 characters.
    std::string line = "0000000000000001 00 " + std::string(200, 'b') + " " + std::string(34, 'r');
    ASSERT_EQ(255u, line.size());
    LircEvent event;
    ASSERT_EQ(1, LircParseEvent(line.c_str(), &event));
    EXPECT_EQ(235u, strlen(event.key));
}

// now is a tick count in milliseconds, passed in so that the test needs no waiting.
struct LimitStep {
    int code;
    unsigned repeat, now;
    int pass;
};

TEST(LircLimiter, NewPressAtOnceHeldKeyEvery500ms)
{
    // The steps share one limiter, so their order matters. The 500 ms run from the last press that
    // passed: after 1000, 1499 is held back and 1500 passes, then 1999 is held back and 2000
    // passes. Repeat 0 or a change of code passes regardless of time. The last step comes
    // 0x80000000 ms after the one before, negative as a signed number, so the elapsed time has to
    // be compared unsigned.
    const std::vector<LimitStep> steps = {
        {0, 0, 1000, 1},
        {0, 1, 1100, 0}, {0, 2, 1200, 0}, {0, 3, 1300, 0}, {0, 4, 1499, 0},
        {0, 5, 1500, 1},
        {0, 6, 1600, 0}, {0, 9, 1999, 0}, {0, 10, 2000, 1},
        {0, 0, 2050, 1},   /* pressed again: at once */
        {0, 0, 2060, 1},
        {1, 3, 2070, 1},   /* another button, even held, at once */
        {0, 1, 2080, 1},
        {0, 2, 2100, 0},
        {0, 1, 0x7FFFFFFFu, 1},
        {0, 2, 0x80000000u + 0x7FFFFFFFu, 1},  /* tick count wrapped */
    };
    LircRepeatLimiter limiter;
    LircLimiterStart(&limiter);
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].pass, LircLimiterPass(&limiter, steps[i].code, steps[i].repeat, steps[i].now))
            << "step " << i;
}

// A started limiter must know that it has no previous press: with time 0 and repeat 7, neither the
// clock nor the count would let this one through.
TEST(LircLimiter, HeldKeyFirstSeenPassesAtOnce)
{
    LircRepeatLimiter limiter;
    LircLimiterStart(&limiter);
    EXPECT_EQ(1, LircLimiterPass(&limiter, 0, 7, 0));
    EXPECT_EQ(0, LircLimiterPass(&limiter, 0, 8, 100));
}

struct ServerCase {
    std::string text;
    int ok;
    std::string host;
    unsigned port;
};

TEST(LircServer, HostAndPortParsedBadAddressesRefused)
{
    // One character over the 63 that a label may have.
    const std::string long_label(64, 'a');
    // 63 + 1 + 63 + 1 + 63 + 1 + 61 = 253, the longest name accepted. One more "d" makes 254 while
    // its label has only 62, so that row fails on the total length alone.
    const std::string long_name = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                                  std::string(63, 'c') + "." + std::string(61, 'd');
    const std::vector<ServerCase> cases = {
        {"localhost:8765", 1, "localhost", 8765},
        {"localhost", 1, "localhost", 8765},
        {"  192.168.1.20:9000 ", 1, "192.168.1.20", 9000},
        {"media-pc.home.lan:1", 1, "media-pc.home.lan", 1},
        {"127.0.0.1:65535", 1, "127.0.0.1", 65535},
        {"3com.example", 1, "3com.example", 8765},
        {long_name, 1, long_name, 8765},
        {long_name + "d", 0, "", 0},
        {long_label + ".lan", 0, "", 0},
        {"", 0, "", 0},
        {"   ", 0, "", 0},
        {":8765", 0, "", 0},
        {"localhost:", 0, "", 0},
        {"localhost:0", 0, "", 0},
        {"localhost:65536", 0, "", 0},
        {"localhost:123456", 0, "", 0},
        {"localhost:-1", 0, "", 0},
        {"localhost:87 65", 0, "", 0},
        {"local host", 0, "", 0},
        {"localhost:8765:1", 0, "", 0},
        {"-bad.lan", 0, "", 0},
        {"bad-.lan", 0, "", 0},
        {"bad..lan", 0, "", 0},
        {"bad.lan.", 0, "", 0},
        {"under_score", 0, "", 0},
        {"256.1.1.1", 0, "", 0},
        {"1.2.3", 0, "", 0},
        {"1.2.3.4.5", 0, "", 0},
        {"http://host", 0, "", 0},
        {"%s%s%n", 0, "", 0},
    };
    for (const ServerCase &c : cases) {
        // Marker values: a refused address must leave both outputs as they were.
        char host[LIRC_HOST_SIZE] = "unchanged";
        unsigned port = 7;
        ASSERT_EQ(c.ok, LircParseServer(c.text.c_str(), host, &port)) << c.text;
        EXPECT_EQ(c.ok ? c.host : "unchanged", std::string(host)) << c.text;
        EXPECT_EQ(c.ok ? c.port : 7u, port) << c.text;
    }
    char host[LIRC_HOST_SIZE];
    unsigned port;
    EXPECT_EQ(0, LircParseServer(0, host, &port));
}

TEST(LircServer, DottedAddressesAreDecimalBytes)
{
    // Starts from values that differ from each expected byte, so that an unwritten one is noticed.
    unsigned char a[4] = {9, 9, 9, 9};
    ASSERT_EQ(1, LircDottedAddress("192.168.001.010", a));
    EXPECT_EQ(192, a[0]);
    EXPECT_EQ(168, a[1]);
    EXPECT_EQ(1, a[2]);
    EXPECT_EQ(10, a[3]) << "decimal, not octal";
    for (const char *bad : {"localhost", "1.2.3", "1.2.3.4.", "1.2.3.4x", "1..3.4", "1000.1.1.1", ""})
        EXPECT_EQ(0, LircDottedAddress(bad, a)) << bad;
}

TEST(LircShownName, ButtonAloneUnlessAnotherRemoteHasTheSameButton)
{
    // The index is the key code. Slot 4 begins with the text of slot 0, so buttons must be
    // compared whole: KEY_PLAYER must not count as a second KEY_PLAY.
    static char slots[5][LIRC_KEY_TEXT_SIZE] = {"KEY_PLAY tv", "KEY_STOP tv", "", "KEY_PLAY dvd",
                                                "KEY_PLAYER tv"};
    // An empty slot and codes outside 0 to 4 give an empty text.
    struct Case {
        int code;
        const char *shown;
    } cases[] = {{0, "KEY_PLAY (tv)"}, {1, "KEY_STOP"}, {2, ""}, {3, "KEY_PLAY (dvd)"},
                 {4, "KEY_PLAYER"}, {-1, ""}, {5, ""}};
    for (const Case &c : cases) {
        char out[LIRC_KEY_TEXT_SIZE + 8];
        LircShownName(slots, 5, c.code, out, sizeof out);
        EXPECT_STREQ(c.shown, out) << c.code;
    }
    // Room for five characters and the terminator.
    char small[6];
    LircShownName(slots, 5, 0, small, sizeof small);
    EXPECT_STREQ("KEY_P", small) << "cut to the buffer";
}

}  // namespace
