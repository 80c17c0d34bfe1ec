/* The LIRC line protocol as lircd and WinLIRC speak it on their TCP port:
 * the line framer (bytes in, event lines out, BEGIN..END blocks and
 * over-long lines skipped), the event-line parser, the repeat limiter of
 * network keys, the server address and the names shown for learned
 * buttons. Needs no <windows.h>: bytes, texts and tick counts only. */
#ifndef MIRABEAM_LIRC_LINES_H
#define MIRABEAM_LIRC_LINES_H

enum {
    LIRC_LINE_MAX = 255,           /* longer lines are dropped up to their LF */
    LIRC_KEY_TEXT_SIZE = LIRC_LINE_MAX + 1,
    LIRC_CODE_DIGITS_MAX = 16,
    LIRC_REPEAT_DIGITS_MAX = 8,
    LIRC_BLOCK_LINES_MAX = 1024,   /* a block without its END ends here */
    LIRC_DEFAULT_PORT = 8765,
    LIRC_HOST_SIZE = 254,          /* a host name of at most 253 characters */
    LIRC_REPEAT_INTERVAL_MS = 500
};

/* Lines are handed over without their LF (and without a CR before it). */
typedef void (*LircLineSink)(void *context, const char *line);

struct LircLineFramer {
    char line[LIRC_LINE_MAX + 2];
    int length;
    int overlong;           /* the line in progress passed LIRC_LINE_MAX */
    int block_lines;        /* lines since BEGIN; 0 outside a block */
    unsigned blocks_skipped;
    unsigned lines_dropped; /* over-long lines and lines with a NUL byte */
    int has_nul;
};

void LircFramerStart(LircLineFramer *framer);

/* Takes count bytes as they were read, in any cut. Each complete line
 * outside a BEGIN..END block goes to sink; a line without its LF waits for
 * the next bytes. Returns the number of lines handed to sink. */
int LircFramerFeed(LircLineFramer *framer, const unsigned char *bytes, int count, LircLineSink sink,
                   void *context);

/* One key event: "<code> <repeat> <button> <remote>". */
struct LircEvent {
    unsigned repeat;                /* 0 a new press, above 0 the key held */
    char key[LIRC_KEY_TEXT_SIZE];   /* "<button> <remote>", one space between */
    int button_length;              /* characters of the button in key */
};

/* 1 when line is an event line: 1..16 hex digits, 1..8 hex digits of
 * repeat count, a button name and a remote name (printable characters
 * without spaces), separated by spaces, nothing after but spaces; else 0. */
int LircParseEvent(const char *line, LircEvent *event);

/* The repeat limiter: a new press passes at once, a held key again every
 * 500 ms at the earliest (a held key of another button passes at once). */
struct LircRepeatLimiter {
    int last_code;
    unsigned last_post;
};

void LircLimiterStart(LircRepeatLimiter *limiter);
/* 1 when the key is to be posted now (now is a millisecond tick count). */
int LircLimiterPass(LircRepeatLimiter *limiter, int code, unsigned repeat, unsigned now);

/* "host" or "host:port" with spaces around allowed. host is a host name
 * (labels of letters, digits and hyphens, not beginning or ending with a
 * hyphen) or a dotted IPv4 address; port 1..65535, 8765 when left out.
 * 1 and the parts on success, else 0 (host and port untouched). */
int LircParseServer(const char *text, char host[LIRC_HOST_SIZE], unsigned *port);

/* 1 and the four bytes, first byte first, when host is a dotted IPv4
 * address in decimal; else 0. */
int LircDottedAddress(const char *host, unsigned char address[4]);

/* The name shown for slot code of the learned-key table (slot texts
 * "<button> <remote>", empty for a free slot): the button, or
 * "<button> (<remote>)" where another slot holds the same button of
 * another remote. Empty for a free slot or a code outside the table. */
void LircShownName(const char (*slots)[LIRC_KEY_TEXT_SIZE], int slot_count, int code, char *out,
                   int out_size);

#endif
