/* One HTTP/1.1 request from a byte stream: the request line, the header
 * fields, and a body of Content-Length bytes, within fixed limits. Bytes may
 * come in any pieces: the result is the same however the stream is cut.
 * Needs no <windows.h>. */
#ifndef MIRABEAM_HTTP_REQUEST_H
#define MIRABEAM_HTTP_REQUEST_H

enum {
    HTTP_HEAD_MAX = 8192,   /* request line and header fields, with the blank line */
    HTTP_BODY_MAX = 4096
};

enum HttpState {
    HTTP_READING_HEAD = 0,
    HTTP_READING_BODY,
    HTTP_COMPLETE,
    HTTP_FAILED             /* status says why; the connection cannot go on */
};

/* A piece of the head: offset and length (0 length: absent). */
struct HttpSpan {
    int at;
    int length;
};

struct HttpRequest {
    int state;
    int status;             /* when failed: 400, 413, 431 or 501 */
    char head[HTTP_HEAD_MAX];
    int head_length;
    int line_start;         /* where the head's current line starts */
    unsigned char body[HTTP_BODY_MAX];
    int body_length;
    int content_length;     /* -1 without the field */
    /* Set once the head is complete. */
    HttpSpan method, target, host, origin, content_type, authorization;
    int has_host;
    int minor_version;      /* 1 for HTTP/1.1, 0 for HTTP/1.0 */
    int close;              /* the client asked for the connection to end */
};

void HttpRequestStart(HttpRequest *request);

/* Takes bytes until the request is complete or has failed; returns how many
 * it took (the rest belongs to the next request). */
int HttpRequestFeed(HttpRequest *request, const unsigned char *bytes, int length);

/* 1 when the span holds exactly text (case-sensitive). */
int HttpSpanIs(const HttpRequest *request, HttpSpan span, const char *text);
/* Copies the span, terminated, when it fits into size bytes; else 0. */
int HttpSpanCopy(const HttpRequest *request, HttpSpan span, char *out, int size);

#endif
