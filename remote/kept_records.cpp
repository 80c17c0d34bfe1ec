/*
 * Looks up and builds key=value lines in memory the caller supplies. Appending refuses text that
 * would break a line, so the lookup can find each record again.
 */
#include "remote/kept_records.h"

#include <string.h>

int KeptRecordValue(const char *text, size_t length, const char *key, char *out, size_t size)
{
    size_t key_length = strlen(key);
    if (size == 0)
        return 0;
    out[0] = 0;
    size_t at = 0;
    while (at < length) {
        size_t end = at;
        while (end < length && text[end] != '\n' && text[end] != '\r' && text[end] != 0)
            ++end;
        // The length test comes first so that the character after the key is still inside the
        // line; it also skips the empty line between CR and LF.
        if (end - at > key_length && memcmp(text + at, key, key_length) == 0 &&
            text[at + key_length] == '=') {
            size_t value = at + key_length + 1, value_length = end - value;
            // The first matching line decides: when its value is too long, later duplicates are
            // not tried.
            if (value_length >= size)
                return 0;
            memcpy(out, text + value, value_length);
            out[value_length] = 0;
            return 1;
        }
        at = end + 1;
    }
    return 0;
}

static int BreaksLine(const char *text)
{
    return strpbrk(text, "\r\n") != 0;
}

int AppendKeptRecord(char *out, size_t size, size_t *used, const char *key, const char *value)
{
    if (!key[0] || BreaksLine(key) || strchr(key, '=') || (value && BreaksLine(value)) ||
        *used >= size)
        return 0;
    size_t key_length = strlen(key), value_length = value ? strlen(value) : 0;
    size_t need = key_length + (value ? value_length + 1 : 2) + 2;
    // One byte stays free for the terminator: a=b takes 5 bytes with its line end, so 6 must be
    // left.
    if (need >= size - *used)
        return 0;
    char *p = out + *used;
    if (value) {
        memcpy(p, key, key_length);
        p[key_length] = '=';
        memcpy(p + key_length + 1, value, value_length);
    } else {
        p[0] = '[';
        memcpy(p + 1, key, key_length);
        p[key_length + 1] = ']';
    }
    // The third byte copied is the terminator, which *used leaves out, so the next append
    // overwrites it.
    memcpy(p + need - 2, "\r\n", 3);
    *used += need;
    return 1;
}
