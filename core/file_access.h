/* Opening drivers and files for reading. */
#ifndef MIRABEAM_FILE_ACCESS_H
#define MIRABEAM_FILE_ACCESS_H

#include <windows.h>

/* A driver or file opened for reading (shared read and write), or
 * INVALID_HANDLE_VALUE. */
HANDLE OpenDevice(const char *name);

/* 1 when the file at path exists and opens for reading. */
int FileReadable(const char *path);

/* 1 when the file at path holds exactly size bytes, equal to bytes. It is
 * opened with read sharing only: a copy that someone holds open for
 * writing is not a settled copy and does not count. */
int FileHoldsBytes(const char *path, const void *bytes, DWORD size);

#endif
