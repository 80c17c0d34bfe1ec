/*
 * Matches learned network remote buttons to player functions by name. AssignLircDefaultKeys does
 * it for one button across all players and writes the key maps and the INI file, while
 * LircDefaultCodesFor goes through all slots for one player and only fills the caller's array.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "core/settings.h"
#include "keys/default_keys.h"
#include "keys/lirc_default_keys.h"
#include "players/catalogue.h"
#include "remote/lirc_codes.h"

static int FunctionByName(int player, const char *name)
{
    for (int f = 0; f < PlayerCatalogue[player].function_count; ++f)
        if (strcmp(FunctionName(player, f), name) == 0)
            return f;
    return -1;
}

static int ColumnHolds(int player, int code)
{
    const PlayerEntry &entry = PlayerCatalogue[player];
    for (int f = 0; f < entry.function_count; ++f)
        if (entry.key_map[f][LIRC_KEY_SOURCE] == code)
            return 1;
    return 0;
}

int AssignLircDefaultKeys(int code)
{
    const char *text = LircSlotText(code);
    // Only the part before the first space is the button's name: "KEY_PLAY tv" gives a length of
    // 8.
    const char *space = strchr(text, ' ');
    int button_length = space ? (int)(space - text) : (int)strlen(text);
    const char *const *names = DefaultFunctionsForNetworkKey(text, button_length);
    /* A button keeps what the user made of its defaults, even after it was
     * forgotten and learned again. */
    if (!names || LircDefaultsGiven(text))
        return 0;
    int assigned = 0;
    for (int player = 0; player < PLAYER_COUNT; ++player) {
        int f = -1;
        for (const char *const *name = names; *name && f < 0; ++name)
            f = FunctionByName(player, *name);
        const PlayerEntry &entry = PlayerCatalogue[player];
        // A player is skipped when it has none of the functions, when the function already has a
        // network key, or when code already serves a function there.
        if (f < 0 || entry.key_map[f][LIRC_KEY_SOURCE] != -1 || ColumnHolds(player, code))
            continue;
        char key[96];
        int length = snprintf(key, sizeof key, "%s_%d", FunctionName(player, f), LIRC_KEY_SOURCE);
        if (length <= 0 || length >= (int)sizeof key)
            continue;
        // Written directly because StoreKeyAssignment works on the selected player only.
        WriteIniInt(entry.name, key, code);
        entry.key_map[f][LIRC_KEY_SOURCE] = code;
        ++assigned;
    }
    /* Windows 9x caches profile writes; flush so the change is on disk. */
    if (assigned) {
        WritePrivateProfileStringA(0, 0, 0, iniPath);
        // Remembered only after at least one assignment, so a button that found no free function
        // can still get its defaults later.
        LircRememberDefaultsGiven(text);
    }
    return assigned;
}

void LircDefaultCodesFor(int player, int *codes, int count)
{
    for (int f = 0; f < count; ++f)
        codes[f] = -1;
    for (int code = 0; code < LIRC_SLOT_COUNT; ++code) {
        const char *text = LircSlotText(code);
        if (!text[0])
            continue;
        const char *space = strchr(text, ' ');
        int button_length = space ? (int)(space - text) : (int)strlen(text);
        const char *const *names = DefaultFunctionsForNetworkKey(text, button_length);
        int f = -1;
        for (const char *const *name = names; name && *name && f < 0; ++name)
            f = FunctionByName(player, *name);
        // The lowest slot wins: if slots 2 and 5 both match function 4, codes[4] stays 2.
        if (f >= 0 && f < count && codes[f] == -1)
            codes[f] = code;
    }
}
