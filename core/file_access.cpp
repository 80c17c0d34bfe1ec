/*
 * Both functions open read-only and share reading and writing, so a file that another program
 * holds open can still pass.
 */
#include <windows.h>

#include "core/file_access.h"

HANDLE OpenDevice(const char *name)
{
    return CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, 0);
}

int FileReadable(const char *path)
{
    HANDLE file = OpenDevice(path);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(file);
    return 1;
}
