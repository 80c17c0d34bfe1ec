/* The text that keeps an original X10 button value in the INI file: "-"
 * for a value that was absent, else its registry type in decimal, a colon
 * and its bytes in hexadecimal (upper case). Needs no <windows.h>. */
#ifndef MIRABEAM_X10_KEPT_TEXT_H
#define MIRABEAM_X10_KEPT_TEXT_H

#include <stddef.h>

#define X10_KEPT_ABSENT "-"

/* Writes the text of a value of type with size bytes into out. Its length,
 * or 0 (and out empty, when it has room for that) if it does not fit. */
int X10KeptText(unsigned long type, const unsigned char *bytes, size_t size, char *out,
                size_t out_size);

enum { X10_KEPT_INVALID = -1, X10_KEPT_WAS_ABSENT = 0, X10_KEPT_VALUE = 1 };

/* Reads a kept text: X10_KEPT_WAS_ABSENT for "-"; X10_KEPT_VALUE with the
 * type, the bytes (at most capacity) and their count; X10_KEPT_INVALID for
 * any other text (no type digits, a type above 2684354559, an odd or
 * non-hex byte part, more bytes than capacity), when nothing is written. */
int X10ReadKept(const char *text, unsigned long *type, unsigned char *bytes, size_t capacity,
                size_t *size);

#endif
