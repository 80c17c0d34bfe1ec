/*
 * Parses a request in two steps: HttpRequestFeed stores the head byte by byte until a blank line,
 * then ReadHead goes over the stored text and fills in the spans, and a declared body is copied
 * after that. The state field drives this: each call carries on where the last one stopped, and a
 * request that is complete or failed takes nothing more until HttpRequestStart resets it. Spans
 * are offsets into head, so they are good only until that reset. A refusal ends in Fail, which
 * records the status to answer with.
 */
#include "webremote/http_request.h"

#include <string.h>

void HttpRequestStart(HttpRequest *request)
{
    request->state = HTTP_READING_HEAD;
    request->status = 0;
    request->head_length = 0;
    request->line_start = 0;
    request->body_length = 0;
    request->content_length = -1;
    request->method = request->target = request->host = request->origin = HttpSpan{0, 0};
    request->content_type = request->authorization = HttpSpan{0, 0};
    request->has_host = 0;
    request->minor_version = 1;
    request->close = 0;
}

// Returns 0 so that a parsing function can fail and report it in one return statement.
static int Fail(HttpRequest *request, int status)
{
    request->state = HTTP_FAILED;
    request->status = status;
    return 0;
}

static char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

// Only a is folded, so name has to be given in lower case.
static int SameName(const char *a, int length, const char *name)
{
    int n = (int)strlen(name);
    if (n != length)
        return 0;
    for (int i = 0; i < n; ++i)
        if (Lower(a[i]) != name[i])
            return 0;
    return 1;
}

static int TokenCharacter(unsigned char c)
{
    // The test against ' ' also keeps out 0, which strchr would find as the string's terminator.
    return c > ' ' && c < 0x7F && !strchr("()<>@,;:\\\"/[]?={}", c);
}

/* "HTTP/1.0" or "HTTP/1.1". */
static int ReadVersion(HttpRequest *request, const char *text, int length)
{
    if (length != 8 || memcmp(text, "HTTP/1.", 7) != 0 || (text[7] != '0' && text[7] != '1'))
        return 0;
    request->minor_version = text[7] - '0';
    // HTTP/1.0 closes by default and 1.1 stays open; a Connection field read later can change
    // either.
    request->close = request->minor_version == 0;
    return 1;
}

static int ReadRequestLine(HttpRequest *request, int at, int end)
{
    const char *line = request->head;
    int first = at;
    while (at < end && TokenCharacter((unsigned char)line[at]))
        ++at;
    if (at == first || at >= end || line[at] != ' ')
        return 0;
    request->method = HttpSpan{first, at - first};
    int target = ++at;
    while (at < end && (unsigned char)line[at] > ' ' && line[at] != 0x7F)
        ++at;
    // The parts are one space apart: a second space leaves the target empty and fails here. For
    // "GET /a HTTP/1.1" the method is {0, 3} and the target {4, 2}.
    if (at == target || at >= end || line[at] != ' ')
        return 0;
    request->target = HttpSpan{target, at - target};
    /* Only the origin form: a path from the root. */
    if (line[target] != '/')
        return 0;
    ++at;
    return ReadVersion(request, line + at, end - at);
}

/* Digits only, at most HTTP_BODY_MAX + 1 kept (a larger length is refused
 * anyway); -1 when not a number. */
static int ReadLength(const char *text, int length)
{
    if (length == 0)
        return -1;
    long value = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
        // Keeps a long run of digits from overflowing: "99999" goes 9, 99, 999, then 9999 becomes
        // 4097, and the last digit makes 40979, which becomes 4097 again.
        if (value > HTTP_BODY_MAX)
            value = HTTP_BODY_MAX + 1;
    }
    return (int)value;
}

static int HasToken(const char *text, int length, const char *token)
{
    int n = (int)strlen(token);
    for (int at = 0; at + n <= length; ++at) {
        // Matches whole words between commas or spaces: "close" is found in "keep-alive, close"
        // but not in "closed".
        if (at > 0 && text[at - 1] != ',' && text[at - 1] != ' ')
            continue;
        if (!SameName(text + at, n, token))
            continue;
        int after = at + n;
        if (after == length || text[after] == ',' || text[after] == ' ')
            return 1;
    }
    return 0;
}

static int ReadField(HttpRequest *request, int at, int end)
{
    const char *line = request->head;
    int name = at;
    while (at < end && TokenCharacter((unsigned char)line[at]))
        ++at;
    /* No name, or space before the colon, or a folded line. */
    if (at == name || at >= end || line[at] != ':')
        return Fail(request, 400);
    int name_length = at - name;
    ++at;
    while (at < end && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    int value_end = end;
    while (value_end > at && (line[value_end - 1] == ' ' || line[value_end - 1] == '\t'))
        --value_end;
    for (int i = at; i < value_end; ++i) {
        unsigned char c = (unsigned char)line[i];
        if ((c < ' ' && c != '\t') || c == 0x7F)
            return Fail(request, 400);
    }
    HttpSpan value = {at, value_end - at};
    const char *field = line + name;
    HttpSpan *kept = 0;
    if (SameName(field, name_length, "host")) {
        // The flag is needed because an empty Host value is allowed, and its zero length alone
        // would look like no field.
        if (request->has_host)
            return Fail(request, 400);
        request->has_host = 1;
        kept = &request->host;
    } else if (SameName(field, name_length, "origin"))
        kept = &request->origin;
    else if (SameName(field, name_length, "content-type"))
        kept = &request->content_type;
    else if (SameName(field, name_length, "authorization"))
        kept = &request->authorization;
    else if (SameName(field, name_length, "content-length")) {
        int length = ReadLength(line + value.at, value.length);
        // A repeated length is accepted only when it agrees with the first, since the number
        // decides where the body ends.
        if (length < 0 || (request->content_length >= 0 && request->content_length != length))
            return Fail(request, 400);
        request->content_length = length;
    } else if (SameName(field, name_length, "transfer-encoding"))
        return Fail(request, 501);
    else if (SameName(field, name_length, "connection")) {
        // When one field holds both words, close wins; with several Connection fields, the last
        // one holding either word decides.
        if (HasToken(line + value.at, value.length, "close"))
            request->close = 1;
        else if (HasToken(line + value.at, value.length, "keep-alive"))
            request->close = 0;
    }
    if (kept) {
        /* A field given twice is refused rather than one of them picked. */
        if (kept != &request->host && kept->length)
            return Fail(request, 400);
        *kept = value;
        // Zero length means absent in a span, so an empty value is refused instead of being stored
        // as if the field were missing.
        if (!value.length && kept != &request->host)
            return Fail(request, 400);
    }
    return 1;
}

/* The head is complete: its lines, without their ends. */
static void ReadHead(HttpRequest *request)
{
    int at = 0;
    int first = 1;
    while (at < request->head_length) {
        int end = at;
        while (end < request->head_length && request->head[end] != '\n')
            ++end;
        // Taken before end steps back over the CR, so that the next line starts after the LF.
        int next = end + 1;
        if (end > at && request->head[end - 1] == '\r')
            --end;
        if (end == at)
            break;  /* the blank line */
        if (first) {
            if (!ReadRequestLine(request, at, end)) {
                Fail(request, 400);
                return;
            }
            first = 0;
        } else if (!ReadField(request, at, end))
            return;
        at = next;
    }
    if (first || (request->minor_version == 1 && !request->has_host)) {
        Fail(request, 400);
        return;
    }
    // ReadLength stops at HTTP_BODY_MAX + 1, which is just enough to land here. This check is what
    // bounds the later copy into body.
    if (request->content_length > HTTP_BODY_MAX) {
        Fail(request, 413);
        return;
    }
    request->state = request->content_length > 0 ? HTTP_READING_BODY : HTTP_COMPLETE;
}

int HttpRequestFeed(HttpRequest *request, const unsigned char *bytes, int length)
{
    int taken = 0;
    while (taken < length && request->state == HTTP_READING_HEAD) {
        unsigned char c = bytes[taken++];
        /* Blank lines before a request are skipped. */
        if (request->head_length == 0 && (c == '\r' || c == '\n'))
            continue;
        if (c == 0) {
            Fail(request, 400);
            break;
        }
        if (request->head_length >= HTTP_HEAD_MAX) {
            Fail(request, 431);
            break;
        }
        request->head[request->head_length++] = (char)c;
        if (c != '\n')
            continue;
        // Measures the line without its LF and, below, without a CR, so both "\n" and "\r\n" count
        // as blank.
        int line_length = request->head_length - 1 - request->line_start;
        if (line_length > 0 && request->head[request->head_length - 2] == '\r')
            --line_length;
        request->line_start = request->head_length;
        if (line_length == 0)
            ReadHead(request);
    }
    if (request->state == HTTP_READING_BODY && taken < length) {
        // With 10 body bytes declared, 4 already held and 20 on hand, 6 are taken and 14 are left
        // for the next request.
        int want = request->content_length - request->body_length;
        int n = length - taken < want ? length - taken : want;
        memcpy(request->body + request->body_length, bytes + taken, (size_t)n);
        request->body_length += n;
        taken += n;
        if (request->body_length == request->content_length)
            request->state = HTTP_COMPLETE;
    }
    return taken;
}

int HttpSpanIs(const HttpRequest *request, HttpSpan span, const char *text)
{
    int n = (int)strlen(text);
    return span.length == n && memcmp(request->head + span.at, text, (size_t)n) == 0;
}

// The terminator needs a byte too: size 5 takes at most 4 characters. An absent span copies as an
// empty string and returns 1; on failure out is left untouched.
int HttpSpanCopy(const HttpRequest *request, HttpSpan span, char *out, int size)
{
    if (size < 1 || span.length >= size)
        return 0;
    memcpy(out, request->head + span.at, (size_t)span.length);
    out[span.length] = 0;
    return 1;
}
