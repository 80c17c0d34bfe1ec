/* The key maps of all players, their INI form, and key assignment. */
#include <windows.h>
#include <stdio.h>

#include "core/app.h"
#include "core/key_event.h"
#include "core/settings.h"
#include "keys/key_defaults.h"
#include "keys/key_map.h"
#include "keys/lirc_default_keys.h"
#include "keys/remote_page.h"
#include "players/catalogue.h"
#include "remote/irman_codes.h"
#include "remote/lirc_codes.h"

int AssigningFunction = -1;

KeyPathSlots KeyPathHooks;

static int assignGuard;

/* INI key of function f of player with source: "<function name>_<source>". */
static int BuildKeyName(int player, int f, int source, char *out, size_t size)
{
    int len = snprintf(out, size, "%s_%d", FunctionName(player, f), source);
    return len > 0 && len < (int)size;
}

static int ValidSource(int source)
{
    return source >= 0 && source < KEY_SOURCE_COUNT;
}

/* Key names of one player's section: "name\0name\0\0". A section larger than
 * this is read key by key instead. */
static char sectionKeys[16384];

static int SectionHasKey(const char *keys, const char *key)
{
    for (const char *p = keys; *p; p += lstrlenA(p) + 1)
        if (lstrcmpiA(p, key) == 0)
            return 1;
    return 0;
}

void LoadKeyMaps(void)
{
    /* A first run starts from the default keys; an existing file is only
     * read, whatever it holds. */
    if (!IniFileExists()) {
        StartFromDefaultKeys();
        LoadLearnedCodes();
        return;
    }
    for (int player = 0; player < PLAYER_COUNT; ++player) {
        const PlayerEntry &entry = PlayerCatalogue[player];
        /* Only keys the section holds are read; the others are no key. */
        DWORD length = GetPrivateProfileStringA(entry.name, 0, "", sectionKeys,
                                                sizeof sectionKeys, iniPath);
        int listed = length + 2 < sizeof sectionKeys;
        if (!listed)
            sectionKeys[0] = 0;
        for (int f = 0; f < entry.function_count; ++f)
            for (int source = 0; source < KEY_SOURCE_COUNT; ++source) {
                char key[96];
                int code = -1;
                if (BuildKeyName(player, f, source, key, sizeof key) &&
                    (!listed || SectionHasKey(sectionKeys, key)))
                    code = (int)GetPrivateProfileIntA(entry.name, key, -1, iniPath);
                /* Negative values of an edited file are no key at all. */
                entry.key_map[f][source] = code < 0 ? -1 : code;
            }
    }
    LoadLearnedCodes();
    LoadLircSettings();
}

int FindFunctionForKey(int code, int source)
{
    if (code < 0 || !ValidSource(source))
        return -1;
    const PlayerEntry &entry = PlayerCatalogue[SelectedPlayer];
    for (int f = 0; f < entry.function_count; ++f)
        if (entry.key_map[f][source] == code)
            return f;
    return -1;
}

void StoreKeyAssignment(int function, int source, int code)
{
    const PlayerEntry &entry = PlayerCatalogue[SelectedPlayer];
    if (function < 0 || function >= entry.function_count || !ValidSource(source))
        return;
    if (code < 0)
        code = -1;
    char key[96];
    if (BuildKeyName(SelectedPlayer, function, source, key, sizeof key)) {
        if (code == -1)
            WritePrivateProfileStringA(entry.name, key, 0, iniPath);
        else
            WriteIniInt(entry.name, key, code);
        /* Windows 9x caches profile writes; flush so the change is on disk. */
        WritePrivateProfileStringA(0, 0, 0, iniPath);
    }
    entry.key_map[function][source] = code;
}

int AssignKey(int code, int source)
{
    if (assignGuard)
        return 0;
    assignGuard = 1;
    int target = AssigningFunction;
    int result = 0;
    if (code >= 0 && ValidSource(source) && target >= 0 &&
        target < PlayerCatalogue[SelectedPlayer].function_count) {
        result = 1;
        int holder = FindFunctionForKey(code, source);
        if (holder >= 0 && holder != target) {
            result = QuestionBox("This key is already assigned to \"%s\", reassign key to \"%s\"?",
                                 FunctionName(SelectedPlayer, holder),
                                 FunctionName(SelectedPlayer, target));
            if (result)
                StoreKeyAssignment(holder, source, -1);
        }
        if (result)
            StoreKeyAssignment(target, source, code);
    }
    assignGuard = 0;
    return result;
}

void DispatchKey(int code, int source)
{
    HWND assign_window = FindWindowA(0, ASSIGN_KEY_WINDOW_TITLE);
    /* A button just learned gets its default keys, unless it is being
     * assigned by hand; shown names may change with it. */
    if (source == LIRC_KEY_SOURCE && LircTakeNewlyLearned(code)) {
        if (!assign_window)
            AssignLircDefaultKeys(code);
        RefreshShownKeyList();
    }
    KeyEvent event = {source, code, 0, GetTickCount()};
    KeyOutcome outcome = {SelectedPlayer, -1, 0, 0};
    if (assign_window) {
        outcome.assigned = 1;
        if (AssignKey(code, source))
            PostMessageA(assign_window, WM_CLOSE, 0, 0);
    } else {
        outcome.function = FindFunctionForKey(code, source);
        if (outcome.function >= 0) {
            ExecuteFunction(outcome.function);
            outcome.ran = 1;
        }
    }
    for (int i = 0; i < KEY_OBSERVER_COUNT; ++i)
        if (KeyPathHooks.observers[i])
            KeyPathHooks.observers[i](&event, &outcome);
}

int KeyCodeInUse(int source, int code)
{
    if (!ValidSource(source))
        return 0;
    for (int player = 0; player < PLAYER_COUNT; ++player) {
        const PlayerEntry &entry = PlayerCatalogue[player];
        for (int f = 0; f < entry.function_count; ++f)
            if (entry.key_map[f][source] == code)
                return 1;
    }
    return 0;
}
