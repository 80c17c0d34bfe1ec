#include "core/ini_places.h"

#include <string.h>

static char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

static int SameText(const char *a, const char *b, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return 0;
    return 1;
}

int PathBelowFolder(const char *folder, const char *path, char *out, size_t size)
{
    if (size)
        out[0] = 0;
    size_t length = strlen(folder);
    while (length && folder[length - 1] == '\\')
        --length;
    if (!length || strlen(path) <= length + 1 || !SameText(folder, path, length) ||
        path[length] != '\\')
        return 0;
    const char *rest = path + length + 1;
    size_t rest_length = strlen(rest);
    if (!rest_length || rest[0] == '\\' || rest_length + 1 > size)
        return 0;
    memcpy(out, rest, rest_length + 1);
    return 1;
}

int ProfileIniPath(const char *profile, const char *appdata, const char *ini_name, char *out,
                   size_t size)
{
    if (!size)
        return 0;
    out[0] = 0;
    const char *parts[] = {profile, appdata, INI_PLACE_FOLDER, ini_name};
    size_t used = 0;
    for (size_t i = 0; i < sizeof parts / sizeof parts[0]; ++i) {
        size_t length = strlen(parts[i]);
        while (length && parts[i][length - 1] == '\\')
            --length;
        if (!length || (i && parts[i][0] == '\\'))
            break;
        size_t separator = i ? 1 : 0;
        if (used + separator + length + 1 > size)
            break;
        if (separator)
            out[used++] = '\\';
        memcpy(out + used, parts[i], length);
        used += length;
        out[used] = 0;
        if (i + 1 == sizeof parts / sizeof parts[0])
            return 1;
    }
    out[0] = 0;
    return 0;
}

int AddIniPlace(IniPlaces *places, const char *path)
{
    size_t length = strlen(path);
    for (int i = 0; length && i < places->count; ++i)
        if (strlen(places->paths[i]) == length && SameText(places->paths[i], path, length))
            return 0;
    if (!length || length >= INI_PLACE_PATH_SIZE || places->count >= INI_PLACES_MAX) {
        ++places->missed;
        return -1;
    }
    memcpy(places->paths[places->count++], path, length + 1);
    return 1;
}
