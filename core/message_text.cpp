/*
 * Formats with vsnprintf and turns its result into the length really held in the buffer.
 */
#include "core/message_text.h"

#include <stdio.h>
#include <string.h>

size_t FormatBounded(char *buf, size_t size, const char *format, va_list args)
{
    int n = vsnprintf(buf, size, format, args);
    buf[size - 1] = 0;
    if (n < 0) {
        buf[0] = 0;
        return 0;
    }
    // 600 characters wanted in 512 bytes give 511.
    return (size_t)n < size ? (size_t)n : size - 1;
}
