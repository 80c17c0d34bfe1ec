/*
 * Finds a button's row by a linear search that ignores case and returns that row's own function
 * list, which is static and needs no freeing.
 */
#include "keys/lirc_default_names.h"

#include <ctype.h>
#include <string.h>

struct LircDefaultRow {
    const char *button;
    // Room for two names and the null that ends the list.
    const char *functions[3];
};

/* "Play/Pause" stands in for Play or Pause where a player has neither. */
static const LircDefaultRow lircDefaults[] = {
    {"KEY_PLAY", {"Play", "Play/Pause", 0}},
    {"KEY_STOP", {"Stop", 0}},
    {"KEY_PAUSE", {"Pause", "Play/Pause", 0}},
    {"KEY_NEXT", {"Next", 0}},
    {"KEY_PREVIOUS", {"Previous", 0}},
    {"KEY_FASTFORWARD", {"Fast Forward", 0}},
    {"KEY_REWIND", {"Fast Rewind", "Fast Backward", 0}},
    {"KEY_VOLUMEUP", {"Volume Up", 0}},
    {"KEY_VOLUMEDOWN", {"Volume Down", 0}},
    {"KEY_MUTE", {"Mute", 0}},
    {"KEY_EJECTCD", {"Eject", 0}},
};

// button need not end at length, so only name is measured; equal lengths keep both indexes in
// bounds and stop "KEY_PLA" from matching "KEY_PLAY".
static int SameName(const char *name, const char *button, int length)
{
    if ((int)strlen(name) != length)
        return 0;
    for (int i = 0; i < length; ++i)
        if (toupper((unsigned char)name[i]) != toupper((unsigned char)button[i]))
            return 0;
    return 1;
}

const char *const *LircDefaultFunctions(const char *button, int button_length)
{
    if (!button || button_length <= 0)
        return 0;
    for (const LircDefaultRow &row : lircDefaults)
        if (SameName(row.button, button, button_length))
            return row.functions;
    return 0;
}
