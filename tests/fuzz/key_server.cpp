/* The key server's client side on any bytes in any cut: the command framer
 * hands on only lines within SERVER_COMMAND_MAX bytes and without LF, the
 * same lines whatever the cut, and closes on a longer one; every answer is
 * lircd's packet form (BEGIN, the command, SUCCESS or ERROR, END), SUCCESS
 * only for VERSION and LIST; and the output ring keeps every byte in order
 * up to its size and refuses what would pass it. */
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "keyserver/server_lines.h"

namespace {

struct Lines {
    std::vector<std::string> got;
};

int TakeLine(void *context, const char *line, int length)
{
    FUZZ_CHECK(length >= 0 && length <= SERVER_COMMAND_MAX);
    FUZZ_CHECK(memchr(line, '\n', (size_t)length) == 0);
    ((Lines *)context)->got.push_back(std::string(line, (size_t)length));
    return 1;
}

int Collect(void *context, const char *bytes, int length)
{
    FUZZ_CHECK(length >= 0);
    ((std::string *)context)->append(bytes, (size_t)length);
    return 1;
}

/* Feeds stream in pieces of cut bytes (0: one piece). */
bool Feed(const std::string &stream, size_t cut, Lines *lines)
{
    ServerCommandFramer framer;
    ServerCommandStart(&framer);
    for (size_t at = 0; at < stream.size();) {
        size_t n = cut ? cut : stream.size();
        if (n > stream.size() - at)
            n = stream.size() - at;
        std::vector<unsigned char> piece(stream.begin() + (long)at, stream.begin() + (long)(at + n));
        if (!ServerCommandFeed(&framer, piece.data(), (int)piece.size(), TakeLine, lines))
            return false;
        at += n;
    }
    return true;
}

/* The first word of a command line as the server reads it (control
 * characters count as "?", words end at spaces), upper case; "" for none. */
std::string FirstWord(const std::string &line)
{
    std::string shown;
    for (char c : line)
        shown += (unsigned char)c < ' ' || c == 0x7F ? '?' : c;
    size_t at = shown.find_first_not_of(' ');
    if (at == std::string::npos)
        return "";
    std::string word = shown.substr(at, shown.find(' ', at) - at);
    for (char &c : word)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 32);
    return word;
}

void CheckAnswer(const std::string &line, const ServerCatalogue &catalogue)
{
    std::string answer;
    FUZZ_CHECK(ServerAnswerCommand(line.data(), (int)line.size(), "Mirabeam 1.73", &catalogue, Collect,
                                   &answer));
    std::string command = line;
    if (!command.empty() && command.back() == '\r')
        command.pop_back();
    std::string first = FirstWord(command);
    if (answer.empty()) {
        /* A line of no words is no command, as in lircd. */
        FUZZ_CHECK(first.empty());
        return;
    }
    std::vector<std::string> lines;
    for (size_t at = 0; at < answer.size();) {
        size_t end = answer.find('\n', at);
        FUZZ_CHECK(end != std::string::npos);
        lines.push_back(answer.substr(at, end - at));
        at = end + 1;
    }
    FUZZ_CHECK(lines.size() >= 4 && lines.front() == "BEGIN" && lines.back() == "END");
    FUZZ_CHECK(lines[1].size() <= SERVER_COMMAND_MAX);
    FUZZ_CHECK(lines[2] == "SUCCESS" || lines[2] == "ERROR");
    FUZZ_CHECK(!first.empty());
    if (lines[2] == "SUCCESS")
        FUZZ_CHECK(first == "VERSION" || first == "LIST");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in{data, size};
    size_t cut = in.byte() % 8;
    std::string stream((const char *)in.data, in.size);
    /* The commands: the first 8 KB (lines are closed at 256 bytes; only the
     * ring below needs inputs past its size). */
    std::string commands = stream.substr(0, 8192);

    Lines whole, pieces;
    bool whole_open = Feed(commands, 0, &whole);
    bool pieces_open = Feed(commands, cut, &pieces);
    FUZZ_CHECK(whole_open == pieces_open);
    FUZZ_CHECK(whole.got == pieces.got);
    if (whole_open) {
        size_t newlines = 0;
        for (char c : commands)
            newlines += c == '\n';
        FUZZ_CHECK(whole.got.size() == newlines);
    }

    ServerCatalogue catalogue;
    memset(&catalogue, 0, sizeof catalogue);
    strcpy(catalogue.remote, "Tekram_AV-100");
    catalogue.count = 3;
    for (int i = 0; i < catalogue.count; ++i) {
        catalogue.codes[i] = i * 7;
        ServerWireName(i ? "Play Pause" : "", i * 7, catalogue.buttons[i]);
    }
    for (const std::string &line : whole.got)
        CheckAnswer(line, catalogue);

    /* The ring: the stream queued in pieces and sent in others (nothing,
     * half or all of what lies in one piece, as a piece's first byte says)
     * comes out whole and in order; a piece is refused exactly when it would
     * make more than the ring's size wait, and then nothing of it is kept.
     * Inputs past SERVER_OUTPUT_SIZE (fuzz.sh lets this target's reach
     * 128 KB) wrap the ring and reach the refusal. */
    static ServerOutput output;
    ServerOutputStart(&output);
    std::string sent, queued;
    for (size_t at = 0; at < stream.size();) {
        unsigned char first = (unsigned char)stream[at];
        size_t n = (size_t)(1 + first * 97) % 40000;
        if (n > stream.size() - at)
            n = stream.size() - at;
        int before = output.count;
        int fits = before + (int)n <= SERVER_OUTPUT_SIZE;
        FUZZ_CHECK(ServerOutputQueue(&output, stream.data() + at, (int)n) == fits);
        if (fits)
            queued.append(stream, at, n);
        FUZZ_CHECK(output.count == before + (fits ? (int)n : 0));
        at += n;
        const unsigned char *bytes;
        int pending = ServerOutputPending(&output, &bytes);
        FUZZ_CHECK(pending >= 0 && pending <= output.count);
        FUZZ_CHECK(bytes >= output.bytes && bytes + pending <= output.bytes + SERVER_OUTPUT_SIZE);
        FUZZ_CHECK(output.count == 0 || pending > 0);
        int take = first % 3 == 0 ? 0 : first % 3 == 1 ? pending / 2 : pending;
        sent.append((const char *)bytes, (size_t)take);
        ServerOutputSent(&output, take);
    }
    for (;;) {
        const unsigned char *bytes;
        int pending = ServerOutputPending(&output, &bytes);
        if (pending == 0)
            break;
        sent.append((const char *)bytes, (size_t)pending);
        ServerOutputSent(&output, pending);
    }
    FUZZ_CHECK(sent == queued);
    return 0;
}
