/*
 * Decides from the raw values of a request's fields whether its host, origin, content type and
 * bearer token will do. The values come as a pointer and a length and need no closing null;
 * nothing is copied or kept, so no call depends on an earlier one. Text is compared through
 * SameText, which ignores the case of ASCII letters whatever the locale.
 */
#include "webremote/web_checks.h"

#include <string.h>

static char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

static int SameText(const char *a, int length, const char *b, int b_length)
{
    if (length != b_length)
        return 0;
    for (int i = 0; i < length; ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return 0;
    return 1;
}

/* Four decimal parts of 0..255, no leading zeros beyond a single 0. */
static int Ipv4Literal(const char *text, int length)
{
    int parts = 0;
    int at = 0;
    while (parts < 4) {
        int start = at;
        int value = 0;
        // Takes three digits at most, so value stays within 999. A fourth digit then fails as a
        // missing dot, or at the end as text left over.
        while (at < length && text[at] >= '0' && text[at] <= '9' && at - start < 3)
            value = value * 10 + (text[at++] - '0');
        int digits = at - start;
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0'))
            return 0;
        ++parts;
        if (parts < 4) {
            if (at >= length || text[at] != '.')
                return 0;
            ++at;
        }
    }
    return at == length;
}

int WebHostAllowed(const char *host, int length, const char *computer_name, unsigned port)
{
    if (!host || length <= 0)
        return 0;
    int name_length = length;
    for (int i = 0; i < length; ++i)
        if (host[i] == ':') {
            name_length = i;
            break;
        }
    // The port may be absent, but a colon needs 1 to 5 digits after it, which keeps value within
    // 99999. "[::1]" is split at its first colon and fails on the second.
    if (name_length < length) {
        int digits = length - name_length - 1;
        if (digits < 1 || digits > 5)
            return 0;
        unsigned value = 0;
        for (int i = name_length + 1; i < length; ++i) {
            if (host[i] < '0' || host[i] > '9')
                return 0;
            value = value * 10 + (unsigned)(host[i] - '0');
        }
        if (value != port)
            return 0;
    }
    if (name_length == 0)
        return 0;
    // Any IPv4 literal passes, not only this computer's own: DNS rebinding needs a name that the
    // browser looks up.
    if (Ipv4Literal(host, name_length) || SameText(host, name_length, "localhost", 9))
        return 1;
    return computer_name && computer_name[0] &&
           SameText(host, name_length, computer_name, (int)strlen(computer_name));
}

int WebOriginMatches(const char *origin, int origin_length, const char *host, int host_length)
{
    return origin_length == 7 + host_length && SameText(origin, 7, "http://", 7) &&
           SameText(origin + 7, host_length, host, host_length);
}

int WebContentTypeIsJson(const char *type, int length)
{
    int end = 0;
    while (end < length && type[end] != ';')
        ++end;
    // For "application/json ; charset=utf-8" end stops at 17, and the trim brings it to the 16
    // that are compared.
    while (end > 0 && (type[end - 1] == ' ' || type[end - 1] == '\t'))
        --end;
    return SameText(type, end, "application/json", 16);
}

int WebBearerToken(const char *field, int length, const char **token, int *token_length)
{
    if (length < 8 || !SameText(field, 7, "Bearer ", 7))
        return 0;
    int at = 7;
    while (at < length && field[at] == ' ')
        ++at;
    if (at == length)
        return 0;
    // A space inside or after the token refuses the field, and the outputs are then left as they
    // were.
    for (int i = at; i < length; ++i)
        if (field[i] == ' ')
            return 0;
    *token = field + at;
    *token_length = length - at;
    return 1;
}
