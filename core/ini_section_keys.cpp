#include <windows.h>

#include "core/ini_section_keys.h"

void ReadIniSectionKeys(const char *section, const char *path, IniSectionKeys *keys)
{
    DWORD length = GetPrivateProfileStringA(section, 0, "", keys->names, sizeof keys->names, path);
    /* A list cut at the buffer's end comes back two characters short. */
    keys->listed = length + 2 < sizeof keys->names;
    if (!keys->listed)
        keys->names[0] = keys->names[1] = 0;
}

int IniSectionMayHold(const IniSectionKeys *keys, const char *key)
{
    if (!keys->listed)
        return 1;
    for (const char *p = keys->names; *p; p += lstrlenA(p) + 1)
        if (lstrcmpiA(p, key) == 0)
            return 1;
    return 0;
}
