#include <windows.h>
#include <string.h>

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

int FileHoldsBytes(const char *path, const void *bytes, DWORD size)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    int same = 0;
    DWORD high = 0;
    DWORD file_size = GetFileSize(file, &high);
    if (file_size == size && high == 0) {
        void *copy = HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
        DWORD got = 0;
        if (copy && ReadFile(file, copy, size, &got, 0) && got == size)
            same = memcmp(copy, bytes, size) == 0;
        if (copy)
            HeapFree(GetProcessHeap(), 0, copy);
    }
    CloseHandle(file);
    return same;
}
