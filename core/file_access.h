/* Opening drivers and files for reading. */
#ifndef MIRABEAM_FILE_ACCESS_H
#define MIRABEAM_FILE_ACCESS_H

#include <windows.h>

/* A driver or file opened for reading (shared read and write), or
 * INVALID_HANDLE_VALUE. */
HANDLE OpenDevice(const char *name);

/* 1 when the file at path exists and opens for reading. */
int FileReadable(const char *path);

#endif
