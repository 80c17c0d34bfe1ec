/* Bounded formatting of user-facing texts; no window system needed. */
#ifndef MIRABEAM_MESSAGE_TEXT_H
#define MIRABEAM_MESSAGE_TEXT_H

#include <stdarg.h>
#include <stddef.h>

/* Formats into buf (size bytes, size > 0); a longer text is cut at size - 1
 * characters. Always zero-terminated. Returns the length written. */
size_t FormatBounded(char *buf, size_t size, const char *format, va_list args);

#endif
