/*
 * Turns the byte stream of a LIRC server into key events and prepares the texts around them. Bytes
 * go through the framer, whose state lasts between calls; each finished line reaches a sink, which
 * can parse it into an event and ask the limiter whether to post it. Framer and limiter must be
 * started before use and again for a new connection, or remains of the old one would leak in. The
 * server parser and the shown-name builder stand apart from this path and keep no state.
 */
#include "remote/lirc_lines.h"

#include <string.h>

void LircFramerStart(LircLineFramer *framer)
{
    memset(framer, 0, sizeof *framer);
}

static int SameText(const char *line, const char *word)
{
    return strcmp(line, word) == 0;
}

/* A whole line has come: dropped, part of a block, or handed over. */
static int EndLine(LircLineFramer *framer, LircLineSink sink, void *context)
{
    int handed = 0;
    int length = framer->length;
    if (length > 0 && framer->line[length - 1] == '\r')
        --length;
    framer->line[length] = 0;
    // This test comes first, so a dropped line neither ends a block nor counts towards its limit,
    // and a damaged BEGIN opens none.
    if (framer->overlong || length > LIRC_LINE_MAX || framer->has_nul) {
        ++framer->lines_dropped;
    } else if (framer->block_lines > 0) {
        // BEGIN sets the count to 1, so the 1024th line after it raises the count to 1025 and
        // closes the block even without END. That line is swallowed too; the next one is treated
        // as outside.
        if (SameText(framer->line, "END") || ++framer->block_lines > LIRC_BLOCK_LINES_MAX) {
            framer->block_lines = 0;
            ++framer->blocks_skipped;
        }
    } else if (SameText(framer->line, "BEGIN")) {
        framer->block_lines = 1;
    } else if (length > 0) {
        sink(context, framer->line);
        handed = 1;
    }
    framer->length = 0;
    framer->overlong = 0;
    framer->has_nul = 0;
    return handed;
}

int LircFramerFeed(LircLineFramer *framer, const unsigned char *bytes, int count, LircLineSink sink,
                   void *context)
{
    int handed = 0;
    for (int i = 0; i < count; ++i) {
        unsigned char byte = bytes[i];
        if (byte == '\n') {
            handed += EndLine(framer, sink, context);
            continue;
        }
        if (framer->overlong)
            continue;
        /* Room for the longest line and a CR before its LF. */
        if (framer->length > LIRC_LINE_MAX) {
            framer->overlong = 1;
            continue;
        }
        // A NUL would end the text early for strcmp and the sink, so it marks the whole line for
        // dropping.
        if (byte == 0)
            framer->has_nul = 1;
        // The length is at most 255 here, so this writes index 255 at the latest and EndLine's
        // terminator index 256, the last of the buffer. A 256th character is accepted only because
        // it may be the CR; otherwise EndLine drops the line.
        framer->line[framer->length++] = (char)byte;
    }
    return handed;
}

static int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static const char *SkipSpaces(const char *p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

/* A run of 1..max_digits hex digits ending at a space; its value. */
static const char *HexField(const char *p, int max_digits, unsigned *value)
{
    int digits = 0;
    unsigned v = 0;
    while (HexValue(*p) >= 0) {
        if (++digits > max_digits)
            return 0;
        // Sixteen digits can exceed an unsigned, which then wraps. That does no harm to the code
        // field, whose value LircParseEvent ignores; the eight digits of a repeat count fit.
        v = v * 16 + (unsigned)HexValue(*p);
        ++p;
    }
    if (digits == 0 || (*p != ' ' && *p != '\t'))
        return 0;
    *value = v;
    return p;
}

// The terminating 0 fails this test as well, so NameLength stops at the end of the text.
static int NameCharacter(char c)
{
    return (unsigned char)c > 0x20 && (unsigned char)c < 0x7F;
}

/* A name of printable characters; its length, 0 when there is none. */
static int NameLength(const char *p)
{
    int length = 0;
    while (NameCharacter(p[length]))
        ++length;
    return length;
}

// Walks the four fields from left to right and fills event only after all checks have passed, so a
// refused line leaves it untouched. "1a 0 UP  tv" gives repeat 0, key "UP tv" with a single space,
// and button_length 2. The single space matters because the key is compared as a whole text when
// its slot is looked up.
int LircParseEvent(const char *line, LircEvent *event)
{
    unsigned code_part, repeat;
    const char *p = HexField(line, LIRC_CODE_DIGITS_MAX, &code_part);
    if (!p)
        return 0;
    p = HexField(SkipSpaces(p), LIRC_REPEAT_DIGITS_MAX, &repeat);
    if (!p)
        return 0;
    const char *button = SkipSpaces(p);
    int button_length = NameLength(button);
    if (button_length == 0 || (button[button_length] != ' ' && button[button_length] != '\t'))
        return 0;
    const char *remote = SkipSpaces(button + button_length);
    int remote_length = NameLength(remote);
    if (remote_length == 0 || *SkipSpaces(remote + remote_length) != 0)
        return 0;
    /* The line is at most LIRC_LINE_MAX characters, so the key always fits. */
    if (button_length + 1 + remote_length >= LIRC_KEY_TEXT_SIZE)
        return 0;
    event->repeat = repeat;
    memcpy(event->key, button, (size_t)button_length);
    event->key[button_length] = ' ';
    memcpy(event->key + button_length + 1, remote, (size_t)remote_length);
    event->key[button_length + 1 + remote_length] = 0;
    event->button_length = button_length;
    return 1;
}

void LircLimiterStart(LircRepeatLimiter *limiter)
{
    // No slot has code -1, so the first key passes whatever its repeat count.
    limiter->last_code = -1;
    limiter->last_post = 0;
}

int LircLimiterPass(LircRepeatLimiter *limiter, int code, unsigned repeat, unsigned now)
{
    // The unsigned difference stays right when the tick count wraps. With last_post 1000, a held
    // key is refused at 1400 and passes at 1500. A refused key leaves last_post alone; otherwise
    // steady repeats would keep pushing the next post away.
    int pass = repeat == 0 || code != limiter->last_code ||
               now - limiter->last_post >= (unsigned)LIRC_REPEAT_INTERVAL_MS;
    if (pass)
        limiter->last_post = now;
    limiter->last_code = code;
    return pass;
}

static int LetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/* Dotted decimal: four numbers 0..255 of one to three digits. */
int LircDottedAddress(const char *host, unsigned char address[4])
{
    const char *p = host;
    unsigned char bytes[4];
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && *p++ != '.')
            return 0;
        int digits = 0;
        unsigned value = 0;
        while (*p >= '0' && *p <= '9') {
            // Three digits at most keep value below 1000, so it cannot overflow before the range
            // check.
            if (++digits > 3)
                return 0;
            value = value * 10 + (unsigned)(*p++ - '0');
        }
        if (digits == 0 || value > 255)
            return 0;
        bytes[part] = (unsigned char)value;
    }
    if (*p != 0)
        return 0;
    memcpy(address, bytes, 4);
    return 1;
}

/* Host-name labels; a name of digits and dots only must be an address. */
static int ValidHost(const char *host, int length)
{
    if (length == 0 || length > LIRC_HOST_SIZE - 1)
        return 0;
    int label = 0, letters = 0;
    for (int i = 0; i <= length; ++i) {
        // An imagined dot after the last character closes the final label with the same checks. A
        // host ending in a dot therefore has an empty last label and is refused.
        char c = i < length ? host[i] : '.';
        if (c == '.') {
            // The empty-label test must come first: it keeps host[i - 1] from reading before the
            // text when the host begins with a dot.
            if (label == 0 || label > 63 || host[i - 1] == '-')
                return 0;
            label = 0;
            continue;
        }
        if (!LetterOrDigit(c) && c != '-')
            return 0;
        if (c == '-' && label == 0)
            return 0;
        // Hyphens count here too, so "1-2" is taken as a name, while "1.2.3" must pass as an
        // address and fails.
        if (!(c >= '0' && c <= '9'))
            ++letters;
        ++label;
    }
    if (letters == 0) {
        char copy[LIRC_HOST_SIZE];
        memcpy(copy, host, (size_t)length);
        copy[length] = 0;
        unsigned char address[4];
        return LircDottedAddress(copy, address);
    }
    return 1;
}

int LircParseServer(const char *text, char host[LIRC_HOST_SIZE], unsigned *port)
{
    if (!text)
        return 0;
    const char *start = SkipSpaces(text);
    const char *end = start + strlen(start);
    while (end > start && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    // Without a colon this stops at end, and the default port stays. "pc:80" splits into host "pc"
    // and port 80, while "pc:" fails for want of digits.
    const char *colon = start;
    while (colon < end && *colon != ':')
        ++colon;
    int host_length = (int)(colon - start);
    if (!ValidHost(start, host_length))
        return 0;
    unsigned value = LIRC_DEFAULT_PORT;
    if (colon < end) {
        const char *p = colon + 1;
        int digits = 0;
        value = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            // Five digits reach 99999 at most, so the range check below sees the true number.
            if (++digits > 5)
                return 0;
            value = value * 10 + (unsigned)(*p++ - '0');
        }
        if (digits == 0 || p != end || value < 1 || value > 65535)
            return 0;
    }
    memcpy(host, start, (size_t)host_length);
    host[host_length] = 0;
    *port = value;
    return 1;
}

static int ButtonLength(const char *text)
{
    const char *space = strchr(text, ' ');
    return space ? (int)(space - text) : (int)strlen(text);
}

void LircShownName(const char (*slots)[LIRC_KEY_TEXT_SIZE], int slot_count, int code, char *out,
                   int out_size)
{
    if (out_size <= 0)
        return;
    out[0] = 0;
    if (code < 0 || code >= slot_count || slots[code][0] == 0)
        return;
    const char *text = slots[code];
    int button = ButtonLength(text);
    int shared = 0;
    // Equal lengths are required before the bytes are compared, so "UP" does not match "UPPER" and
    // memcmp stays inside both texts. With "UP tv" and "UP dvd" in the table, the first is shown
    // as "UP (tv)".
    for (int i = 0; i < slot_count && !shared; ++i)
        shared = i != code && slots[i][0] != 0 && ButtonLength(slots[i]) == button &&
                 memcmp(slots[i], text, (size_t)button) == 0;
    const char *remote = text[button] == ' ' ? text + button + 1 : "";
    int length = 0;
    // Each copy stops one short of out_size, so a long name is cut and the terminator still fits.
    for (int i = 0; i < button && length < out_size - 1; ++i)
        out[length++] = text[i];
    if (shared && *remote) {
        const char *parts[3] = {" (", remote, ")"};
        for (int k = 0; k < 3; ++k)
            for (const char *p = parts[k]; *p && length < out_size - 1; ++p)
                out[length++] = *p;
    }
    out[length] = 0;
}
