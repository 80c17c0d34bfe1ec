#include <windows.h>
#include <stdio.h>

#include "core/settings.h"
#include "decoders/device_access.h"

HANDLE CreativeDriverHandle = INVALID_HANDLE_VALUE;

char *CreativeDriverPath(const char *driver_set, const char *file_name)
{
    char key[128];
    int len = snprintf(key, sizeof key, "SOFTWARE\\Creative Tech\\PC-DVD\\%s\\Drivers", driver_set);
    if (len < 0 || len >= (int)sizeof key)
        return 0;
    return GetMachinePath(key, "Home", file_name);
}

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
