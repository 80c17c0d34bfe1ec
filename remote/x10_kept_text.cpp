/*
 * Turns a typed value into text and back: type 3 with bytes 0A FF becomes "3:0AFF". The writer
 * makes sure the whole text fits before adding digits, and the reader checks all of it before
 * storing anything, so a failure leaves no partial result.
 */
#include "remote/x10_kept_text.h"

#include <stdio.h>
#include <string.h>

int X10KeptText(unsigned long type, const unsigned char *bytes, size_t size, char *out,
                size_t out_size)
{
    static const char digits[] = "0123456789ABCDEF";
    if (out_size == 0)
        return 0;
    int length = snprintf(out, out_size, "%lu:", type);
    // Dividing the room left, instead of doubling size, cannot overflow: with out_size 8 and "3:",
    // 5 / 2 lets 2 bytes in.
    if (length <= 0 || (size_t)length >= out_size || size > (out_size - (size_t)length - 1) / 2) {
        out[0] = 0;
        return 0;
    }
    char *p = out + length;
    for (size_t i = 0; i < size; ++i) {
        *p++ = digits[bytes[i] >> 4];
        *p++ = digits[bytes[i] & 15];
    }
    *p = 0;
    return (int)(p - out);
}

static int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int X10ReadKept(const char *text, unsigned long *type, unsigned char *bytes, size_t capacity,
                size_t *size)
{
    if (strcmp(text, X10_KEPT_ABSENT) == 0)
        return X10_KEPT_WAS_ABSENT;
    const char *colon = strchr(text, ':');
    if (!colon || colon == text)
        return X10_KEPT_INVALID;
    unsigned long value = 0;
    for (const char *p = text; p < colon; ++p) {
        // The limit is tested before multiplying, so 32 bits never wrap: at most 268435455 * 10 +
        // 9.
        if (*p < '0' || *p > '9' || value > 0x0FFFFFFF)
            return X10_KEPT_INVALID;
        value = value * 10 + (unsigned long)(*p - '0');
    }
    const char *hex = colon + 1;
    size_t digits = strlen(hex);
    // An empty digit part passes: "3:" is a value of zero bytes.
    if (digits % 2 || digits / 2 > capacity)
        return X10_KEPT_INVALID;
    for (size_t i = 0; i < digits; ++i)
        if (HexValue(hex[i]) < 0)
            return X10_KEPT_INVALID;
    for (size_t i = 0; i < digits / 2; ++i)
        bytes[i] = (unsigned char)(HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]));
    *type = value;
    *size = digits / 2;
    return X10_KEPT_VALUE;
}
