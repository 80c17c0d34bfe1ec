/* A file of kept records, as the X10 originals use it: a heading line
 * "[<name>]", then one "<key>=<value>" line per record, CR LF after each.
 * Read and written whole, not through the profile functions, so that its
 * size has no limit of theirs. Needs no <windows.h>. */
#ifndef MIRABEAM_KEPT_RECORDS_H
#define MIRABEAM_KEPT_RECORDS_H

#include <stddef.h>

/* The value of key in text (length bytes; keys compared exactly, lines of
 * other forms skipped). 1 and the value in out (size bytes, ended), or 0
 * when the key is missing or its value does not fit. */
int KeptRecordValue(const char *text, size_t length, const char *key, char *out, size_t size);

/* Appends "<key>=<value>\r\n" (or "[<key>]\r\n" for a null value) to the
 * text of *used bytes in out (size bytes, kept ended). 0, and nothing
 * appended, when it does not fit or key or value would break the line. */
int AppendKeptRecord(char *out, size_t size, size_t *used, const char *key, const char *value);

#endif
