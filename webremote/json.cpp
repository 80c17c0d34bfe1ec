/*
 * Reads one JSON object into a fixed table of members, and writes JSON into a caller's buffer.
 * Reading keeps only the top level: strings and whole numbers are stored, while nested objects and
 * arrays are checked for syntax and dropped. The reading functions share a Reader, and an error in
 * one of them makes JsonReadObject refuse the whole text. Writing starts with JsonStart; the later
 * calls append through Put, and JsonDone tells at the end whether everything fitted.
 */
#include "webremote/json.h"

#include <stdio.h>
#include <string.h>

namespace {

// The text need not end in a zero, so at has to be compared with end before a byte is read.
struct Reader {
    const unsigned char *at;
    const unsigned char *end;
};

void SkipSpace(Reader *r)
{
    while (r->at < r->end && (*r->at == ' ' || *r->at == '\t' || *r->at == '\n' || *r->at == '\r'))
        ++r->at;
}

int Hex(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int ReadHex4(Reader *r, unsigned *value)
{
    if (r->end - r->at < 4)
        return 0;
    *value = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = Hex(r->at[i]);
        if (digit < 0)
            return 0;
        *value = *value * 16 + (unsigned)digit;
    }
    r->at += 4;
    return 1;
}

/* Appends one byte to a kept text, cutting it when full. */
void Keep(char *out, int size, int *length, int *too_long, unsigned char c)
{
    if (!out)
        return;
    // One byte is held back for the terminator: size 4 keeps 3 bytes. Once full, further bytes are
    // dropped and too_long is set, but the string is still read to its end.
    if (*length + 1 < size)
        out[(*length)++] = (char)c;
    else
        *too_long = 1;
    out[*length] = 0;
}

void KeepCodePoint(char *out, int size, int *length, int *too_long, unsigned cp)
{
    unsigned char bytes[4];
    int n;
    if (cp < 0x80) {
        bytes[0] = (unsigned char)cp;
        n = 1;
    } else if (cp < 0x800) {
        bytes[0] = (unsigned char)(0xC0 | cp >> 6);
        bytes[1] = (unsigned char)(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        bytes[0] = (unsigned char)(0xE0 | cp >> 12);
        bytes[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        bytes[0] = (unsigned char)(0xF0 | cp >> 18);
        bytes[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        bytes[3] = (unsigned char)(0x80 | (cp & 0x3F));
        n = 4;
    }
    /* A character is kept whole or not at all. */
    if (out && *length + n >= size) {
        *too_long = 1;
        return;
    }
    for (int i = 0; i < n; ++i)
        Keep(out, size, length, too_long, bytes[i]);
}

/* One UTF-8 sequence starting at r->at (its lead byte from 0x80): the
 * shortest form, no surrogates, at most U+10FFFF. */
int ReadUtf8(Reader *r, unsigned *cp)
{
    unsigned char lead = *r->at;
    int n;
    unsigned least;
    // C0 and C1 could only start over-long forms, and F5 and up would pass U+10FFFF, so none of
    // them is accepted as a lead byte. The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 1;
        *cp = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 2;
        *cp = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 3;
        *cp = lead & 0x07;
        least = 0x10000;
    } else
        return 0;
    if (r->end - r->at <= n)
        return 0;
    for (int i = 1; i <= n; ++i) {
        if ((r->at[i] & 0xC0) != 0x80)
            return 0;
        *cp = *cp << 6 | (r->at[i] & 0x3F);
    }
    // Catches what the lead byte alone doesn't show: E0 80 80 decodes to 0, below the least value
    // 0x800, and ED A0 80 to the surrogate 0xD800.
    if (*cp < least || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF))
        return 0;
    r->at += n + 1;
    return 1;
}

/* A string at r->at (its opening quote); decoded into out when given. */
int ReadString(Reader *r, char *out, int size, int *too_long)
{
    int length = 0;
    if (out)
        out[0] = 0;
    ++r->at;
    while (r->at < r->end) {
        unsigned char c = *r->at;
        if (c == '"') {
            ++r->at;
            return 1;
        }
        if (c < 0x20)
            return 0;
        if (c == '\\') {
            if (r->end - r->at < 2)
                return 0;
            unsigned char e = r->at[1];
            r->at += 2;
            const char *plain = strchr("\"\\/bfnrt", e);
            // strchr also finds the terminator, so a zero byte after the backslash has to be ruled
            // out separately.
            if (e && plain) {
                static const char decoded[] = "\"\\/\b\f\n\r\t";
                // The two strings run in parallel: 'n' is at index 5 of the first, where decoded
                // holds the newline.
                Keep(out, size, &length, too_long, (unsigned char)decoded[plain - "\"\\/bfnrt"]);
                continue;
            }
            if (e != 'u')
                return 0;
            unsigned cp;
            if (!ReadHex4(r, &cp))
                return 0;
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return 0;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                unsigned low;
                if (r->end - r->at < 2 || r->at[0] != '\\' || r->at[1] != 'u')
                    return 0;
                r->at += 2;
                if (!ReadHex4(r, &low) || low < 0xDC00 || low > 0xDFFF)
                    return 0;
                // Joins ten bits from each half. For D83D DE00: 0x3D << 10 = 0xF400, plus 0x200,
                // plus 0x10000 gives U+1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            if (cp == 0)
                return 0;  /* a NUL would cut the kept text short */
            KeepCodePoint(out, size, &length, too_long, cp);
            continue;
        }
        if (c < 0x80) {
            Keep(out, size, &length, too_long, c);
            ++r->at;
            continue;
        }
        unsigned cp;
        if (!ReadUtf8(r, &cp))
            return 0;
        KeepCodePoint(out, size, &length, too_long, cp);
    }
    return 0;
}

/* A number; *integer set and 1 returned in *whole when it is a whole number
 * within +-2^31. */
int ReadNumber(Reader *r, long *integer, int *whole)
{
    const unsigned char *start = r->at;
    int negative = 0;
    if (r->at < r->end && *r->at == '-') {
        negative = 1;
        ++r->at;
    }
    if (r->at >= r->end || *r->at < '0' || *r->at > '9')
        return 0;
    long long value = 0;
    int big = 0;
    // A leading zero stands alone: in "012" reading stops after the 0, and the caller then refuses
    // the 1 because it expects a comma or a closing bracket.
    if (*r->at == '0')
        ++r->at;
    else
        while (r->at < r->end && *r->at >= '0' && *r->at <= '9') {
            value = value * 10 + (*r->at - '0');
            // The cap keeps value from overflowing however many digits follow, while they are
            // still consumed. 2147483648 itself passes, because with a minus sign it is in range.
            if (value > 0x80000000LL) {
                big = 1;
                value = 0x80000000LL;
            }
            ++r->at;
        }
    *whole = !big;
    // A fraction or an exponent makes the number count as not whole, even where its value is, as
    // in 1.0 or 1e3.
    if (r->at < r->end && *r->at == '.') {
        ++r->at;
        if (r->at >= r->end || *r->at < '0' || *r->at > '9')
            return 0;
        while (r->at < r->end && *r->at >= '0' && *r->at <= '9')
            ++r->at;
        *whole = 0;
    }
    if (r->at < r->end && (*r->at == 'e' || *r->at == 'E')) {
        ++r->at;
        if (r->at < r->end && (*r->at == '+' || *r->at == '-'))
            ++r->at;
        if (r->at >= r->end || *r->at < '0' || *r->at > '9')
            return 0;
        while (r->at < r->end && *r->at >= '0' && *r->at <= '9')
            ++r->at;
        *whole = 0;
    }
    if (negative)
        value = -value;
    // Refuses 2147483648 without a minus sign, the one value that passes the cap but is too large.
    if (value > 0x7FFFFFFFLL)
        *whole = 0;
    *integer = *whole ? (long)value : 0;
    return r->at > start;
}

// Doesn't look past the word: "truex" is refused by the caller, which finds the x where a comma or
// a closing bracket must be.
int ReadWord(Reader *r, const char *word)
{
    size_t n = strlen(word);
    if ((size_t)(r->end - r->at) < n || memcmp(r->at, word, n) != 0)
        return 0;
    r->at += n;
    return 1;
}

// Declared ahead because ReadContainer and ReadValue call each other; depth is the number of
// containers around the value.
int ReadValue(Reader *r, int depth);

int ReadContainer(Reader *r, int depth, unsigned char close, int members)
{
    // Limits the recursion, so that a long run of opening brackets can't use up the stack.
    if (depth >= JSON_DEPTH_MAX)
        return 0;
    ++r->at;
    SkipSpace(r);
    if (r->at < r->end && *r->at == close) {
        ++r->at;
        return 1;
    }
    for (;;) {
        SkipSpace(r);
        if (members) {
            int ignored = 0;
            if (r->at >= r->end || *r->at != '"' || !ReadString(r, 0, 0, &ignored))
                return 0;
            SkipSpace(r);
            if (r->at >= r->end || *r->at != ':')
                return 0;
            ++r->at;
            SkipSpace(r);
        }
        if (!ReadValue(r, depth + 1))
            return 0;
        SkipSpace(r);
        if (r->at >= r->end)
            return 0;
        if (*r->at == close) {
            ++r->at;
            return 1;
        }
        if (*r->at != ',')
            return 0;
        // Another item must follow the comma, so "[1,]" fails at its bracket.
        ++r->at;
    }
}

int ReadValue(Reader *r, int depth)
{
    if (r->at >= r->end)
        return 0;
    unsigned char c = *r->at;
    if (c == '"') {
        int ignored = 0;
        return ReadString(r, 0, 0, &ignored);
    }
    if (c == '{')
        return ReadContainer(r, depth, '}', 1);
    if (c == '[')
        return ReadContainer(r, depth, ']', 0);
    if (c == 't')
        return ReadWord(r, "true");
    if (c == 'f')
        return ReadWord(r, "false");
    if (c == 'n')
        return ReadWord(r, "null");
    long integer;
    int whole;
    return ReadNumber(r, &integer, &whole);
}

}  // namespace

// Returns 1 only when the whole text is one object with nothing but space around it. On failure
// the members read so far stay in object, so callers must go by the result and not by count.
int JsonReadObject(const char *text, int length, JsonObject *object)
{
    object->count = 0;
    if (!text || length < 0)
        return 0;
    Reader r = {(const unsigned char *)text, (const unsigned char *)text + length};
    SkipSpace(&r);
    if (r.at >= r.end || *r.at != '{')
        return 0;
    ++r.at;
    SkipSpace(&r);
    if (r.at < r.end && *r.at == '}')
        ++r.at;
    else
        for (;;) {
            SkipSpace(&r);
            if (object->count >= JSON_MEMBERS_MAX || r.at >= r.end || *r.at != '"')
                return 0;
            JsonMember *member = &object->members[object->count];
            memset(member, 0, sizeof *member);
            // The key and the text share one too_long flag, so it doesn't tell which of the two
            // was cut.
            if (!ReadString(&r, member->key, JSON_KEY_SIZE, &member->too_long))
                return 0;
            // The new member isn't counted yet, so it isn't compared with itself. Keys are
            // compared as kept: two long keys cut to the same text count as duplicates.
            for (int i = 0; i < object->count; ++i)
                if (strcmp(object->members[i].key, member->key) == 0)
                    return 0;
            SkipSpace(&r);
            if (r.at >= r.end || *r.at != ':')
                return 0;
            ++r.at;
            SkipSpace(&r);
            if (r.at >= r.end)
                return 0;
            if (*r.at == '"') {
                member->kind = JSON_STRING;
                if (!ReadString(&r, member->text, JSON_TEXT_SIZE, &member->too_long))
                    return 0;
            } else if (*r.at == '-' || (*r.at >= '0' && *r.at <= '9')) {
                int whole;
                if (!ReadNumber(&r, &member->integer, &whole))
                    return 0;
                member->kind = whole ? JSON_INTEGER : JSON_OTHER;
            } else {
                member->kind = JSON_OTHER;
                // The outer object is level 0, so its values start at 1.
                if (!ReadValue(&r, 1))
                    return 0;
            }
            ++object->count;
            SkipSpace(&r);
            if (r.at >= r.end)
                return 0;
            if (*r.at == '}') {
                ++r.at;
                break;
            }
            if (*r.at != ',')
                return 0;
            ++r.at;
        }
    SkipSpace(&r);
    return r.at == r.end;
}

const JsonMember *JsonFind(const JsonObject *object, const char *key)
{
    for (int i = 0; i < object->count; ++i)
        if (strcmp(object->members[i].key, key) == 0)
            return &object->members[i];
    return 0;
}

void JsonStart(JsonWriter *writer, char *out, int size)
{
    writer->out = out;
    writer->size = size;
    writer->length = 0;
    writer->overflow = size < 1;
    if (size >= 1)
        out[0] = 0;
}

// Writes all of the bytes or none, and nothing more after the first piece that doesn't fit, so the
// buffer holds an unbroken beginning of the output. The terminator needs a place: size 8 with 5
// used takes 2 more bytes, not 3.
static void Put(JsonWriter *writer, const char *bytes, int n)
{
    if (writer->overflow)
        return;
    if (writer->length + n >= writer->size) {
        writer->overflow = 1;
        return;
    }
    memcpy(writer->out + writer->length, bytes, (size_t)n);
    writer->length += n;
    writer->out[writer->length] = 0;
}

void JsonRaw(JsonWriter *writer, const char *text)
{
    Put(writer, text, (int)strlen(text));
}

/* Code page 1252's characters at 0x80..0x9F (0: not a character there). */
static const unsigned short cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Takes text as code page 1252 and writes it as UTF-8; a null text is written as an empty string.
void JsonString(JsonWriter *writer, const char *text)
{
    Put(writer, "\"", 1);
    for (const unsigned char *p = (const unsigned char *)(text ? text : ""); *p; ++p) {
        unsigned char c = *p;
        char escaped[8];
        if (c == '"' || c == '\\') {
            escaped[0] = '\\';
            escaped[1] = (char)c;
            Put(writer, escaped, 2);
        } else if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&') {
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            Put(writer, escaped, 6);
        } else if (c < 0x80) {
            Put(writer, (const char *)p, 1);
        } else {
            // From 0xA0 up a byte is its own code point; below that the table decides. 0x80 gives
            // U+20AC, while 0x81 has a 0 there and becomes U+FFFD.
            unsigned cp = c >= 0xA0 ? c : cp1252High[c - 0x80];
            if (!cp)
                cp = 0xFFFD;
            char bytes[4];
            int n = 0;
            // Two or three bytes are enough, because no code point here is above 0xFFFF. 0xE9 is
            // written as C3 A9.
            if (cp < 0x800) {
                bytes[n++] = (char)(0xC0 | cp >> 6);
            } else {
                bytes[n++] = (char)(0xE0 | cp >> 12);
                bytes[n++] = (char)(0x80 | ((cp >> 6) & 0x3F));
            }
            bytes[n++] = (char)(0x80 | (cp & 0x3F));
            Put(writer, bytes, n);
        }
    }
    Put(writer, "\"", 1);
}

void JsonInteger(JsonWriter *writer, long value)
{
    char digits[24];
    int n = snprintf(digits, sizeof digits, "%ld", value);
    Put(writer, digits, n);
}

int JsonDone(const JsonWriter *writer)
{
    return !writer->overflow;
}
