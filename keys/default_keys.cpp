#include "keys/default_keys.h"

#include <stddef.h>

namespace {

/* One row: remote keys of these names (in order of preference) go to the
 * first of these functions that the player has and that has no key yet.
 * Rows are taken in order, so a remote's own Next key wins over its
 * channel key. The KEY_ names are the standard button names of lircd and
 * WinLIRC configurations. Lists end with a null. */
struct DefaultKeyRow {
    const char *key_names[6];
    const char *functions[4];
};

const DefaultKeyRow defaultKeyRows[] = {
    {{"Play", "KEY_PLAY"}, {"Play", "Play/Pause"}},
    {{"Play/Pause"}, {"Play/Pause", "Play"}},
    {{"Pause", "KEY_PAUSE"}, {"Pause", "Play/Pause"}},
    {{"Stop", "KEY_STOP"}, {"Stop"}},
    {{"Next", "KEY_NEXT"}, {"Next"}},
    {{"Prev", "Previous", "KEY_PREVIOUS"}, {"Previous"}},
    {{"FF", "FFWRD", "Forward", "Fast Forward", "KEY_FASTFORWARD"}, {"Fast Forward"}},
    {{"Rew", "Rewind", "FBWRD", "Fast Rewind", "KEY_REWIND"}, {"Fast Rewind", "Fast Backward"}},
    {{"Vol+", "Volume+", "Volume Up", "KEY_VOLUMEUP"}, {"Volume Up"}},
    {{"Vol-", "Volume-", "Volume Down", "KEY_VOLUMEDOWN"}, {"Volume Down"}},
    {{"Mute", "KEY_MUTE"}, {"Mute"}},
    {{"Eject", "KEY_EJECTCD"}, {"Eject"}},
    {{"Up"}, {"Up"}},
    {{"Down"}, {"Down"}},
    {{"Left"}, {"Left"}},
    {{"Right"}, {"Right"}},
    {{"OK", "Enter", "Ent", "Menu/Ok", "Select"}, {"OK"}},
    {{"Menu", "DVD Menu"}, {"Menu", "Root Menu"}},
    {{"Title"}, {"Title Menu"}},
    {{"Sub-title"}, {"Subpicture Menu", "Subtitle Menu"}},
    {{"Language"}, {"Audio Menu", "Language Menu"}},
    {{"Angle"}, {"Angle Menu"}},
    {{"Slow motion"}, {"Slow Motion", "Slow Forward", "Slow Play"}},
    {{"Disp", "Display", "OSD"}, {"Display"}},
    {{"Repeat"}, {"Repeat Mode"}},
    {{"CH+", "TK+", "Prog+", "Ch/Select+"}, {"Next"}},
    {{"CH-", "TK-", "Prog-", "Ch/Select-"}, {"Previous"}},
};

/* The network remote's defaults: only the standard KEY_ names of lircd and
 * WinLIRC configurations, one row per function, so that a button's own name
 * alone decides where it goes. */
struct NetworkKeyRow {
    const char *key_names[3];
    const char *functions[3];
};

const NetworkKeyRow networkKeyRows[] = {
    {{"KEY_PLAY"}, {"Play", "Play/Pause"}},
    {{"KEY_PLAYPAUSE"}, {"Play/Pause", "Play"}},
    {{"KEY_PAUSE"}, {"Pause", "Play/Pause"}},
    {{"KEY_STOP", "KEY_STOPCD"}, {"Stop"}},
    {{"KEY_NEXT", "KEY_NEXTSONG"}, {"Next"}},
    {{"KEY_PREVIOUS", "KEY_PREVIOUSSONG"}, {"Previous"}},
    {{"KEY_FASTFORWARD"}, {"Fast Forward"}},
    {{"KEY_REWIND"}, {"Fast Rewind", "Fast Backward"}},
    {{"KEY_VOLUMEUP"}, {"Volume Up"}},
    {{"KEY_VOLUMEDOWN"}, {"Volume Down"}},
    {{"KEY_MUTE"}, {"Mute"}},
    {{"KEY_EJECTCD"}, {"Eject"}},
    {{"KEY_UP"}, {"Up"}},
    {{"KEY_DOWN"}, {"Down"}},
    {{"KEY_LEFT"}, {"Left"}},
    {{"KEY_RIGHT"}, {"Right"}},
    {{"KEY_OK"}, {"OK"}},
    {{"KEY_MENU"}, {"Menu", "Root Menu"}},
};

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

/* Names compare without regard to ASCII case; empty names match nothing. */
int SameName(const char *a, const char *b)
{
    if (!a || !b || !*a)
        return 0;
    while (*a && Lower(*a) == Lower(*b))
        ++a, ++b;
    return *a == 0 && *b == 0;
}

/* The same for a name of length characters that need not end there. */
int SameNamePrefix(const char *a, const char *b, int length)
{
    if (!a || !b || length <= 0)
        return 0;
    int i = 0;
    while (i < length && a[i] && Lower(a[i]) == Lower(b[i]))
        ++i;
    return i == length && a[i] == 0;
}

int FindName(const char *const *names, int count, const char *name)
{
    for (int i = 0; i < count; ++i)
        if (SameName(names[i], name))
            return i;
    return -1;
}

int CodeTaken(const int *codes, int count, int code)
{
    for (int f = 0; f < count; ++f)
        if (codes[f] == code)
            return 1;
    return 0;
}

}  // namespace

int DefaultRemoteKeys(const char *const *function_names, int function_count,
                      const char *const *key_names, int key_count, int *codes)
{
    if (function_count <= 0 || !codes)
        return 0;
    for (int f = 0; f < function_count; ++f)
        codes[f] = -1;
    if (!function_names || !key_names || key_count <= 0)
        return 0;
    int assigned = 0;
    for (const DefaultKeyRow &row : defaultKeyRows)
        for (const char *const *key = row.key_names; *key; ++key) {
            int code = FindName(key_names, key_count, *key);
            if (code < 0 || CodeTaken(codes, function_count, code))
                continue;
            for (const char *const *function = row.functions; *function; ++function) {
                int f = FindName(function_names, function_count, *function);
                if (f >= 0 && codes[f] < 0) {
                    codes[f] = code;
                    ++assigned;
                    break;
                }
            }
        }
    return assigned;
}

const char *const *DefaultFunctionsForNetworkKey(const char *key_name, int length)
{
    for (const NetworkKeyRow &row : networkKeyRows)
        for (const char *const *key = row.key_names; *key && key < row.key_names + 3; ++key)
            if (SameNamePrefix(*key, key_name, length))
                return row.functions;
    return 0;
}
