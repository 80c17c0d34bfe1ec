/* The key server's side of the LIRC line protocol: the broadcast line of a
 * key, the command parser and its lircd-style answers, and each client's
 * command and output buffers. Needs no <windows.h>: bytes and texts only. */
#ifndef MIRABEAM_SERVER_LINES_H
#define MIRABEAM_SERVER_LINES_H

#include <stddef.h>

enum {
    SERVER_NAME_SIZE = 64,           /* a button or remote name, "_" for spaces */
    SERVER_LINE_SIZE = 16 + 1 + 2 + 1 + SERVER_NAME_SIZE + 1 + SERVER_NAME_SIZE + 2,
    SERVER_COMMAND_MAX = 256,        /* a longer command line closes the client */
    SERVER_OUTPUT_SIZE = 65536,      /* a client with this much waiting is dropped */
    SERVER_LIST_CODES = 256,         /* codes of one remote named in LIST <remote> */
    SERVER_DEFAULT_PORT = 8765
};

/* A name as it goes on the wire: spaces and control characters as "_",
 * at most SERVER_NAME_SIZE - 1 characters; "KEY_<code>" for an empty name. */
void ServerWireName(const char *name, int code, char out[SERVER_NAME_SIZE]);

/* "<code, 16 hex digits> <repeat, 2 hex digits> <button> <remote>\n" with
 * the names already in wire form; repeat counts above 255 stay at ff.
 * Returns the length (without the NUL), always below SERVER_LINE_SIZE. */
int ServerFormatKeyLine(char out[SERVER_LINE_SIZE], unsigned code, int repeat, const char *button,
                        const char *remote);

/* What LIST and LIST <remote> answer from: the one served remote. */
struct ServerCatalogue {
    char remote[SERVER_NAME_SIZE];             /* empty: no remote served */
    int count;
    int codes[SERVER_LIST_CODES];
    char buttons[SERVER_LIST_CODES][SERVER_NAME_SIZE];
};

/* Appends bytes to an answer; returns 0 when they do not fit. */
typedef int (*ServerAnswerSink)(void *context, const char *bytes, int length);

/* Answers one command line (without LF; a CR before it is ignored) in
 * lircd's packet form: BEGIN, the command, SUCCESS or ERROR, DATA and the
 * count with the data lines where there are any, END. VERSION, LIST and
 * LIST <remote> are served; every other command gets ERROR. 0 when the
 * sink refused bytes. */
int ServerAnswerCommand(const char *line, int length, const char *version,
                        const ServerCatalogue *catalogue, ServerAnswerSink sink, void *context);

/* Bytes that wait for one client, oldest first, in a ring. */
struct ServerOutput {
    unsigned char bytes[SERVER_OUTPUT_SIZE];
    int start;
    int count;
};

void ServerOutputStart(ServerOutput *output);
/* 1 when all length bytes were queued; 0 (nothing queued) when they would
 * make more than SERVER_OUTPUT_SIZE wait: the client is to be dropped. */
int ServerOutputQueue(ServerOutput *output, const char *bytes, int length);
/* The oldest waiting bytes that lie in one piece, and their number. */
int ServerOutputPending(const ServerOutput *output, const unsigned char **bytes);
/* The first count waiting bytes have been sent. */
void ServerOutputSent(ServerOutput *output, int count);

/* One client's command line in progress. */
struct ServerCommandFramer {
    char line[SERVER_COMMAND_MAX + 1];
    int length;
};

void ServerCommandStart(ServerCommandFramer *framer);

/* Takes received bytes in any cut; each complete line (without LF) goes to
 * handle, which answers 0 to stop. Returns 0 when a command line passes
 * SERVER_COMMAND_MAX bytes or handle stopped: the client is to be closed. */
typedef int (*ServerCommandHandler)(void *context, const char *line, int length);
int ServerCommandFeed(ServerCommandFramer *framer, const unsigned char *bytes, int count,
                      ServerCommandHandler handle, void *context);

#endif
