/*
 * Exercises the text side of a key server: wire names and key lines, packet answers to commands,
 * the output ring, and the framer that cuts received bytes into command lines. Results come back
 * through callbacks taking a void context, so small collectors here gather text, refuse it or stop
 * early. The last test chains the parts, feeding pseudo-random bytes through the framer into the
 * command answerer. Ring and framer must be started before use, and started again to drop what an
 * earlier case left in them.
 */
#include <gtest/gtest.h>

#include <string.h>
#include <algorithm>
#include <string>

#include "keyserver/server_lines.h"

namespace {

// Fields of a key line are separated by single spaces, so blanks and control characters in a name
// become underscores one for one. An empty or null name falls back to KEY_ and the decimal code;
// with a usable name the code is ignored.
TEST(ServerLines, WireNamesAndKeyLines)
{
    struct Case {
        const char *name;
        int code;
        const char *wire;
    } cases[] = {
        {"Tekram AV-100", 0, "Tekram_AV-100"},
        {"Vol +", 3, "Vol_+"},
        {"", 17, "KEY_17"},
        {nullptr, 5, "KEY_5"},
        {"tab\there\nnl", 0, "tab_here_nl"},
    };
    for (const Case &c : cases) {
        char out[SERVER_NAME_SIZE];
        ServerWireName(c.name, c.code, out);
        EXPECT_STREQ(c.wire, out) << c.wire;
    }
    std::string longName(300, 'x');
    char out[SERVER_NAME_SIZE];
    ServerWireName(longName.c_str(), 0, out);
    // An overlong name is cut, leaving one byte for the terminating NUL.
    EXPECT_EQ(strlen(out), (size_t)SERVER_NAME_SIZE - 1u);

    char line[SERVER_LINE_SIZE];
    // The key code takes 16 hex digits and the repeat count two; the returned length includes the
    // LF but not the NUL.
    int length = ServerFormatKeyLine(line, 0x1c, 0, "Play", "Tekram_AV-100");
    EXPECT_STREQ("000000000000001c 00 Play Tekram_AV-100\n", line);
    EXPECT_EQ(length, (int)strlen(line));
    ServerFormatKeyLine(line, 3, 0x2a, "Up", "Joysticks");
    EXPECT_STREQ("0000000000000003 2a Up Joysticks\n", line);
    // The repeat field stays two digits wide: 1000 is 0x3e8 and is held at ff, neither widened nor
    // wrapped to e8.
    ServerFormatKeyLine(line, 3, 1000, "Up", "Joysticks");
    EXPECT_STREQ("0000000000000003 ff Up Joysticks\n", line);
    // The longest names still end in LF within the buffer.
    std::string wide(SERVER_NAME_SIZE - 1, 'y');
    length = ServerFormatKeyLine(line, 0xFFFFFFFFu, 255, wide.c_str(), wide.c_str());
    // An ASSERT, because the next check indexes the buffer with this length.
    ASSERT_LT(length, (int)SERVER_LINE_SIZE);
    EXPECT_EQ('\n', line[length - 1]);
}

// Nonzero means the bytes were taken; a sink returning 0 makes the whole answer fail, as Refuse
// shows.
int Append(void *context, const char *bytes, int length)
{
    static_cast<std::string *>(context)->append(bytes, (size_t)length);
    return 1;
}

// Passes the size explicitly so that a NUL within the command counts. True means the answer was
// delivered, so ERROR packets are expected to return true as well.
std::string Answer(const std::string &command, const ServerCatalogue &catalogue)
{
    std::string out;
    EXPECT_TRUE(ServerAnswerCommand(command.data(), (int)command.size(), "Mirabeam 1.73", &catalogue,
                                    Append, &out));
    return out;
}

TEST(ServerLines, CommandsAreAnsweredInPacketForm)
{
    static ServerCatalogue catalogue;
    memset(&catalogue, 0, sizeof catalogue);
    strcpy(catalogue.remote, "Tekram_AV-100");
    catalogue.count = 2;
    // The two arrays run in parallel: codes[i] belongs to buttons[i], and LIST with the remote's
    // name prints them as pairs.
    catalogue.codes[0] = 0;
    strcpy(catalogue.buttons[0], "Power");
    catalogue.codes[1] = 0x1c;
    strcpy(catalogue.buttons[1], "Play");
    // The echo keeps the sender's letter case but drops a trailing CR, and control bytes show as
    // question marks. An extra word after VERSION makes the command unknown. Blank commands get no
    // packet at all.
    struct Case {
        const char *command;
        const char *answer;
    } cases[] = {
        {"VERSION", "BEGIN\nVERSION\nSUCCESS\nDATA\n1\nMirabeam 1.73\nEND\n"},
        {"version\r", "BEGIN\nversion\nSUCCESS\nDATA\n1\nMirabeam 1.73\nEND\n"},
        {"LIST", "BEGIN\nLIST\nSUCCESS\nDATA\n1\nTekram_AV-100\nEND\n"},
        {"LIST Tekram_AV-100",
         "BEGIN\nLIST Tekram_AV-100\nSUCCESS\nDATA\n2\n0000000000000000 Power\n"
         "000000000000001c Play\nEND\n"},
        {"LIST Other", "BEGIN\nLIST Other\nERROR\nDATA\n1\nunknown remote: \"Other\"\nEND\n"},
        {"SEND_ONCE Tekram_AV-100 Play",
         "BEGIN\nSEND_ONCE Tekram_AV-100 Play\nERROR\nDATA\n1\n"
         "unknown command: \"SEND_ONCE Tekram_AV-100 Play\"\nEND\n"},
        {"SIMULATE 0000000000000001 00 Play Tekram_AV-100",
         "BEGIN\nSIMULATE 0000000000000001 00 Play Tekram_AV-100\nERROR\nDATA\n1\n"
         "unknown command: \"SIMULATE 0000000000000001 00 Play Tekram_AV-100\"\nEND\n"},
        {"VERSION extra", "BEGIN\nVERSION extra\nERROR\nDATA\n1\nunknown command: \"VERSION extra\"\nEND\n"},
        {"VER\x01SION", "BEGIN\nVER?SION\nERROR\nDATA\n1\nunknown command: \"VER?SION\"\nEND\n"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.answer, Answer(c.command, catalogue)) << c.command;
    // A NUL inside the line is part of it, not its end.
    EXPECT_EQ("BEGIN\nLI?ST\nERROR\nDATA\n1\nunknown command: \"LI?ST\"\nEND\n",
              Answer(std::string("LI\0ST", 5), catalogue));

    // With no remote name, LIST still succeeds but leaves out the DATA section instead of sending
    // a count of 0.
    ServerCatalogue none;
    memset(&none, 0, sizeof none);
    EXPECT_EQ("BEGIN\nLIST\nSUCCESS\nEND\n", Answer("LIST", none));
}

int Refuse(void *, const char *, int) { return 0; }

TEST(ServerLines, ARefusedAnswerIsReported)
{
    ServerCatalogue none;
    memset(&none, 0, sizeof none);
    EXPECT_FALSE(ServerAnswerCommand("VERSION", 7, "1", &none, Refuse, nullptr));
}

TEST(ServerLines, OutputRingKeepsOrderAndRefusesOverflow)
{
    static ServerOutput output;
    ServerOutputStart(&output);
    std::string sent;
    std::string queued;
    char chunk[1000];
    int n = 0;
    // Fill to within a chunk of the limit, draining unevenly so that the
    // ring wraps.
    for (int round = 0; round < 300; ++round) {
        // The letters run on across chunks: 1000 % 26 is 12, so neighbouring chunks start on
        // different letters and a swapped or repeated one shows.
        for (int i = 0; i < (int)sizeof chunk; ++i)
            chunk[i] = (char)('a' + (n++ % 26));
        // Each round adds 1000 bytes and drains 990, so the backlog grows by 10. It peaks at 2990
        // + 1000 = 3990 in the last round, which the ring must be able to hold.
        ASSERT_TRUE(ServerOutputQueue(&output, chunk, sizeof chunk));
        queued.append(chunk, sizeof chunk);
        // Up to 990 bytes go per round, in the pieces the ring offers.
        for (int budget = 990; budget > 0 && output.count > 0;) {
            const unsigned char *bytes;
            // Pending may offer less than count, as a wrapped ring is not contiguous; Sent then
            // releases what was taken, so the two calls alternate.
            int pending = ServerOutputPending(&output, &bytes);
            int take = pending < budget ? pending : budget;
            sent.append((const char *)bytes, (size_t)take);
            ServerOutputSent(&output, take);
            budget -= take;
        }
    }
    EXPECT_LE(output.count, SERVER_OUTPUT_SIZE);
    while (output.count > 0) {
        const unsigned char *bytes;
        int pending = ServerOutputPending(&output, &bytes);
        // Stops the test if nothing is offered while count is above zero; the loop would otherwise
        // never end.
        ASSERT_GT(pending, 0);
        sent.append((const char *)bytes, (size_t)pending);
        ServerOutputSent(&output, pending);
    }
    EXPECT_EQ(queued, sent);

    ServerOutputStart(&output);
    std::string big(SERVER_OUTPUT_SIZE - 10, 'z');
    // Size - 10 bytes and then 10 fill the ring exactly; one more byte is refused and leaves count
    // unchanged.
    EXPECT_TRUE(ServerOutputQueue(&output, big.data(), (int)big.size()));
    EXPECT_TRUE(ServerOutputQueue(&output, "0123456789", 10));
    EXPECT_FALSE(ServerOutputQueue(&output, "x", 1));
    EXPECT_EQ(SERVER_OUTPUT_SIZE, output.count);
}

struct Seen {
    std::string lines;
    // Negative means no limit; a positive n makes Collect return 0 at the nth line.
    int stop_after = -1;
};

int Collect(void *context, const char *line, int length)
{
    Seen *seen = static_cast<Seen *>(context);
    seen->lines.append(line, (size_t)length);
    seen->lines += '|';
    // The short circuit keeps a negative limit from being decremented. With 1, the first line
    // brings it to 0 and stops the feed.
    return seen->stop_after < 0 || --seen->stop_after > 0;
}

TEST(ServerLines, CommandFramerCutsLinesAndClosesOnLongOnes)
{
    ServerCommandFramer framer;
    ServerCommandStart(&framer);
    Seen seen;
    // The unfinished "LI" has to stay in the framer until the next feed brings "ST" and the LF.
    const char *text = "VERSION\nLI";
    ASSERT_TRUE(ServerCommandFeed(&framer, (const unsigned char *)text, (int)strlen(text), Collect, &seen));
    ASSERT_TRUE(ServerCommandFeed(&framer, (const unsigned char *)"ST\n", 3, Collect, &seen));
    EXPECT_EQ("VERSION|LIST|", seen.lines);

    // The limit does not count the LF: a line of exactly the maximum passes, and the extra 1 below
    // is Collect's separator.
    std::string exact(SERVER_COMMAND_MAX, 'a');
    exact += '\n';
    ServerCommandStart(&framer);
    seen.lines.clear();
    EXPECT_TRUE(ServerCommandFeed(&framer, (const unsigned char *)exact.data(), (int)exact.size(), Collect, &seen));
    EXPECT_EQ((size_t)SERVER_COMMAND_MAX + 1, seen.lines.size());

    // No LF here: the framer gives up once the line is too long, without waiting for its end.
    std::string over(300, 'b');
    ServerCommandStart(&framer);
    EXPECT_FALSE(ServerCommandFeed(&framer, (const unsigned char *)over.data(), (int)over.size(), Collect, &seen));

    Seen stopping;
    stopping.stop_after = 1;
    ServerCommandStart(&framer);
    EXPECT_FALSE(ServerCommandFeed(&framer, (const unsigned char *)"A\nB\n", 4, Collect, &stopping));
    EXPECT_EQ("A|", stopping.lines);
}

struct Answers {
    std::string out;
    ServerCatalogue catalogue;
};

// Returns 1 for every line, so in the random test only the framer's length limit can end a feed.
int AnswerInto(void *context, const char *line, int length)
{
    Answers *answers = static_cast<Answers *>(context);
    std::string answer;
    EXPECT_TRUE(ServerAnswerCommand(line, length, "1.0", &answers->catalogue, Append, &answer));
    if (!answer.empty()) {
        EXPECT_EQ(0u, answer.find("BEGIN\n"));
        EXPECT_EQ(answer.size() - 4, answer.rfind("END\n"));
        /* Between them only printable text and LFs. */
        for (char c : answer)
            EXPECT_TRUE(c == '\n' || (unsigned char)c >= ' ') << (int)(unsigned char)c;
        // An unknown command appears twice, in the echo and in the message, hence twice the
        // maximum plus room for the fixed text.
        EXPECT_LT(answer.size(), (size_t)SERVER_COMMAND_MAX * 2 + 128);
    }
    answers->out += answer;
    return 1;
}

TEST(ServerLines, ArbitraryBytesGiveWellFormedAnswersOrACloseNeverMore)
{
    static Answers answers;
    // Clears the catalogue alone; a memset over the whole struct would overwrite the std::string
    // beside it.
    memset(&answers.catalogue, 0, sizeof answers.catalogue);
    strcpy(answers.catalogue.remote, "R");
    // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
    unsigned state = 7;
    int closes = 0;
    for (int round = 0; round < 2000; ++round) {
        ServerCommandFramer framer;
        ServerCommandStart(&framer);
        /* Pieces: known commands, runs of arbitrary bytes, LFs. */
        std::string text;
        state = state * 1103515245u + 12345u;
        // Higher bits are used because the low bits of such a generator repeat after short
        // periods.
        int pieces = 1 + (int)((state >> 16) % 6);
        for (int p = 0; p < pieces; ++p) {
            state = state * 1103515245u + 12345u;
            unsigned pick = (state >> 16) % 4;
            static const char *const known[] = {"LIST\n", "VERSION\n", "LIST R\n", "SEND_ONCE R x\n"};
            if (pick == 0) {
                text += known[(state >> 8) % 4];
            } else if (pick == 1) {
                text += '\n';
            } else {
                int run = (int)((state >> 4) % 400);
                for (int i = 0; i < run; ++i) {
                    state = state * 1103515245u + 12345u;
                    text += (char)(state >> 24);
                }
            }
        }
        const unsigned char *bytes = (const unsigned char *)text.data();
        int count = (int)text.size();
        /* The longest line, the unfinished last one included. */
        size_t longest = 0;
        // For "LIST\nab" this measures 4, then 2, and ends as at becomes 8, past the size of 7.
        // After a final LF it measures one empty line.
        for (size_t at = 0; at <= text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            longest = std::max(longest, end - at);
            at = end + 1;
        }
        bool closed = !ServerCommandFeed(&framer, bytes, count, AnswerInto, &answers);
        closes += closed;
        EXPECT_EQ(longest > (size_t)SERVER_COMMAND_MAX, closed)
            << "closed exactly when one line passes the limit (longest " << longest << ")";
        EXPECT_LE(framer.length, SERVER_COMMAND_MAX);
    }
    // Guards against a run in which no line passed the limit, which would leave the closing path
    // untested.
    EXPECT_GT(closes, 0);
    EXPECT_NE(std::string::npos, answers.out.find("SUCCESS"));
}

}  // namespace
