/*
 * Formats key lines, cuts received bytes into commands, answers them and buffers output, all in
 * the caller's memory and without a socket call. ServerCommandFeed passes each complete line to a
 * handler; ServerAnswerCommand takes such a line and writes its answer piece by piece to a sink.
 * ServerOutput is a ring filled by ServerOutputQueue and emptied in turns: ServerOutputPending
 * gives a piece, ServerOutputSent removes what was sent of it. Framer and ring must each be
 * started before their first use.
 */
#include "keyserver/server_lines.h"

#include <stdio.h>
#include <string.h>

void ServerWireName(const char *name, int code, char out[SERVER_NAME_SIZE])
{
    if (!name || !name[0]) {
        snprintf(out, SERVER_NAME_SIZE, "KEY_%d", code);
        return;
    }
    int n = 0;
    for (; name[n] && n < SERVER_NAME_SIZE - 1; ++n) {
        // The unsigned value matters: where char is signed, a byte from 0x80 up would compare
        // below a space and turn into "_". Spaces have to go because they separate the fields of a
        // key line.
        unsigned char c = (unsigned char)name[n];
        out[n] = c <= ' ' || c == 0x7F ? '_' : (char)c;
    }
    out[n] = 0;
}

int ServerFormatKeyLine(char out[SERVER_LINE_SIZE], unsigned code, int repeat, const char *button,
                        const char *remote)
{
    if (repeat < 0)
        repeat = 0;
    if (repeat > 0xFF)
        repeat = 0xFF;
    // With both names at 63 characters the line is 16+1+2+1+63+1+63+1 = 148 characters, which fits
    // SERVER_LINE_SIZE (151). Code 26 with repeat 2 starts "000000000000001a 02 ".
    int length = snprintf(out, SERVER_LINE_SIZE, "%016x %02x %.*s %.*s\n", code, repeat,
                          SERVER_NAME_SIZE - 1, button, SERVER_NAME_SIZE - 1, remote);
    if (length < 0)
        length = 0;
    // snprintf returns the length the text would have had, so a cut line must report what the
    // buffer really holds.
    return length < SERVER_LINE_SIZE ? length : SERVER_LINE_SIZE - 1;
}

/* The command as echoed back: at most SERVER_COMMAND_MAX characters,
 * control characters as "?". */
static void EchoText(const char *line, int length, char *out)
{
    int n = 0;
    for (; n < length && n < SERVER_COMMAND_MAX; ++n) {
        unsigned char c = (unsigned char)line[n];
        out[n] = c < ' ' || c == 0x7F ? '?' : (char)c;
    }
    out[n] = 0;
}

static int Put(ServerAnswerSink sink, void *context, const char *text)
{
    return sink(context, text, (int)strlen(text));
}

/* The words of a command line: the first two, and whether more follow. */
struct CommandWords {
    char first[16];
    char second[SERVER_COMMAND_MAX + 1];
    int words;
};

// Words after the second are counted but not kept, so that a command with too many of them fails
// the tests of the exact word count. The memset leaves words that are not there as empty strings.
static void SplitWords(const char *line, CommandWords *words)
{
    memset(words, 0, sizeof *words);
    char *targets[2] = {words->first, words->second};
    int sizes[2] = {(int)sizeof words->first, (int)sizeof words->second};
    const char *p = line;
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            return;
        int length = 0;
        while (p[length] && p[length] != ' ' && p[length] != '\t')
            ++length;
        if (words->words < 2) {
            // Only the first word can be cut here, at 15 characters: the echo has at most
            // SERVER_COMMAND_MAX characters and the second buffer holds them all.
            int kept = length < sizes[words->words] - 1 ? length : sizes[words->words] - 1;
            memcpy(targets[words->words], p, (size_t)kept);
            targets[words->words][kept] = 0;
            /* A first word too long to keep is no command of ours. */
            if (words->words == 0 && kept < length)
                targets[0][0] = '?';
        }
        ++words->words;
        p += length;
    }
}

// Only a is folded to upper case, so b must be given in capitals. The last comparison refuses a
// mere prefix: "LIS" ends while "LIST" still has its T.
static int SameWord(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a >= 'a' && *a <= 'z' ? (char)(*a - 32) : *a;
        if (x != *b)
            return 0;
    }
    return *a == *b;
}

static int Data(ServerAnswerSink sink, void *context, int count)
{
    char text[32];
    snprintf(text, sizeof text, "DATA\n%d\n", count);
    return Put(sink, context, text);
}

int ServerAnswerCommand(const char *line, int length, const char *version,
                        const ServerCatalogue *catalogue, ServerAnswerSink sink, void *context)
{
    if (length > 0 && line[length - 1] == '\r')
        --length;
    char echo[SERVER_COMMAND_MAX + 1];
    EchoText(line, length, echo);
    CommandWords words;
    SplitWords(echo, &words);
    if (words.words == 0)
        return 1;  /* an empty line is no command: lircd ignores it too */
    // Each Put can be refused by the sink; the && chains then stop at once, and the 0 returned
    // tells the caller that the answer is incomplete.
    if (!Put(sink, context, "BEGIN\n") || !Put(sink, context, echo) || !Put(sink, context, "\n"))
        return 0;
    int ok = 1;
    char text[SERVER_COMMAND_MAX + 64];
    if (SameWord(words.first, "VERSION") && words.words == 1) {
        ok = Put(sink, context, "SUCCESS\n") && Data(sink, context, 1) &&
             Put(sink, context, version) && Put(sink, context, "\n");
    } else if (SameWord(words.first, "LIST") && words.words == 1) {
        ok = Put(sink, context, "SUCCESS\n");
        // Without a served remote the answer is SUCCESS and END with no DATA block, not an error.
        if (ok && catalogue->remote[0])
            ok = Data(sink, context, 1) && Put(sink, context, catalogue->remote) &&
                 Put(sink, context, "\n");
    } else if (SameWord(words.first, "LIST") && words.words == 2 && catalogue->remote[0] &&
               strcmp(words.second, catalogue->remote) == 0) {
        ok = Put(sink, context, "SUCCESS\n");
        // The count goes out ahead of the lines, so it must equal the number of lines the loop
        // writes. An empty catalogue sends no DATA at all.
        if (ok && catalogue->count > 0)
            ok = Data(sink, context, catalogue->count);
        for (int i = 0; ok && i < catalogue->count; ++i) {
            snprintf(text, sizeof text, "%016x %s\n", (unsigned)catalogue->codes[i],
                     catalogue->buttons[i]);
            ok = Put(sink, context, text);
        }
    } else if (SameWord(words.first, "LIST") && words.words == 2) {
        snprintf(text, sizeof text, "ERROR\nDATA\n1\nunknown remote: \"%s\"\n", words.second);
        ok = Put(sink, context, text);
    } else {
        // The longest echo makes 31 + 256 + 2 = 289 characters, within the 320 of text.
        snprintf(text, sizeof text, "ERROR\nDATA\n1\nunknown command: \"%s\"\n", echo);
        ok = Put(sink, context, text);
    }
    return ok && Put(sink, context, "END\n");
}

void ServerOutputStart(ServerOutput *output)
{
    output->start = 0;
    output->count = 0;
}

int ServerOutputQueue(ServerOutput *output, const char *bytes, int length)
{
    // Comparing with the room left, instead of adding length to count, cannot overflow for a large
    // length.
    if (length < 0 || length > SERVER_OUTPUT_SIZE - output->count)
        return 0;
    int end = (output->start + output->count) % SERVER_OUTPUT_SIZE;
    // The bytes may wrap: with start 65000 and count 500, end is 65500, so of 100 new bytes 36 go
    // to the end of the ring and 64 to its beginning.
    int first = SERVER_OUTPUT_SIZE - end < length ? SERVER_OUTPUT_SIZE - end : length;
    memcpy(output->bytes + end, bytes, (size_t)first);
    memcpy(output->bytes, bytes + first, (size_t)(length - first));
    output->count += length;
    return 1;
}

int ServerOutputPending(const ServerOutput *output, const unsigned char **bytes)
{
    *bytes = output->bytes + output->start;
    // Wrapped output takes two rounds: with start 65000 and count 600, 536 bytes come first and,
    // once they are marked as sent, the other 64 from index 0.
    int piece = SERVER_OUTPUT_SIZE - output->start;
    return output->count < piece ? output->count : piece;
}

void ServerOutputSent(ServerOutput *output, int count)
{
    if (count <= 0)
        return;
    if (count > output->count)
        count = output->count;
    output->start = (output->start + count) % SERVER_OUTPUT_SIZE;
    output->count -= count;
    // An empty ring starts again at index 0, so that the next output lies in one piece.
    if (output->count == 0)
        output->start = 0;
}

void ServerCommandStart(ServerCommandFramer *framer)
{
    framer->length = 0;
}

int ServerCommandFeed(ServerCommandFramer *framer, const unsigned char *bytes, int count,
                      ServerCommandHandler handle, void *context)
{
    for (int i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            framer->line[framer->length] = 0;
            int length = framer->length;
            // The length is cleared before the handler runs, so the framer is ready for the next
            // line whatever the handler answers.
            framer->length = 0;
            if (!handle(context, framer->line, length))
                return 0;
            continue;
        }
        // A line of exactly 256 bytes still passes when its LF follows; a further byte ends the
        // feed. A CR counts as one of the 256.
        if (framer->length >= SERVER_COMMAND_MAX)
            return 0;
        framer->line[framer->length++] = (char)bytes[i];
    }
    return 1;
}
