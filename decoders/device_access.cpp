/*
 * Keeps the Dxr2 driver handle and finds files in the Creative driver folders through the
 * registry.
 */
#include <windows.h>
#include <stdio.h>

#include "core/settings.h"
#include "decoders/device_access.h"

HANDLE CreativeDriverHandle = INVALID_HANDLE_VALUE;

char *CreativeDriverPath(const char *driver_set, const char *file_name)
{
    char key[128];
    int len = snprintf(key, sizeof key, "SOFTWARE\\Creative Tech\\PC-DVD\\%s\\Drivers", driver_set);
    // A truncated key would name a different key, so it is refused.
    if (len < 0 || len >= (int)sizeof key)
        return 0;
    return GetMachinePath(key, "Home", file_name);
}
