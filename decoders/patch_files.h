/* The patch engine on files: reading a whole file, scanning it, writing
 * the chosen variants in place with the file's times kept. */
#ifndef MIRABEAM_PATCH_FILES_H
#define MIRABEAM_PATCH_FILES_H

#include <stddef.h>

#include "decoders/patch_engine.h"

/* The whole file, zero-filled up to its size, or null; *size is the number
 * of bytes read. Release it with FreeWholeFile. */
unsigned char *ReadWholeFile(const char *path, size_t *size);
void FreeWholeFile(unsigned char *buffer);

/* Fills state and offset of each record from the file. 0 (records
 * untouched) when the file cannot be read. */
int ScanPatchRecords(const char *path, PatchRecord *records, int count);

/* Writes variant number state of each record where the file holds a known
 * variant of it now: the file is scanned again, under the same exclusive
 * open, right before it is written, so a library that changed since an
 * earlier scan is never written at a stale offset. Records with a negative
 * state, or whose site holds no known variant, are skipped; each record's
 * offset is that of this scan. The file's creation, last-access and
 * last-write times are put back. 1 when the last write made succeeded, 0
 * when a write failed or none was made. */
int WritePatchRecords(const char *path, PatchRecord *records, int count);

#endif
