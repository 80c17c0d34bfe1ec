/* The key maps of all players, their INI form, and key assignment. */
#include <windows.h>
#include <stdio.h>

#include "core/app.h"
#include "core/key_event.h"
#include "core/settings.h"
#include "keys/key_defaults.h"
#include "keys/key_map.h"
#include "keys/repeat_rules.h"
#include "players/catalogue.h"
#include "remote/irman_codes.h"
#include "remote/lirc_codes.h"
#include "remote/remote.h"

int AssigningFunction = -1;

KeyPathSlots KeyPathHooks;

static int assignGuard;

/* Repeat kinds the user chose per player and function; REPEAT_UNSET keeps
 * the function's default. */
enum { REPEAT_UNSET = -1, MAX_REPEAT_FUNCTIONS = 64 };
static signed char repeatKinds[PLAYER_COUNT][MAX_REPEAT_FUNCTIONS];

/* The one key held now, for every source. */
static HeldKey heldKey;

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

/* INI key of the repeat kind of function f: "<function name>_Repeat". */
static int BuildRepeatKeyName(int player, int f, char *out, size_t size)
{
    int len = snprintf(out, size, "%s_Repeat", FunctionName(player, f));
    return len > 0 && len < (int)size;
}

/* "<function>_Repeat" of every function the section lists (all of them when
 * the section is too large to list); 1 and 0 are kinds, anything else the
 * default. */
static void LoadRepeatKinds(int player, int listed)
{
    const PlayerEntry &entry = PlayerCatalogue[player];
    for (int f = 0; f < MAX_REPEAT_FUNCTIONS; ++f) {
        repeatKinds[player][f] = REPEAT_UNSET;
        char key[96];
        if (f >= entry.function_count || !BuildRepeatKeyName(player, f, key, sizeof key) ||
            (listed && !SectionHasKey(sectionKeys, key)))
            continue;
        int value = (int)GetPrivateProfileIntA(entry.name, key, -1, iniPath);
        if (value == 0 || value == 1)
            repeatKinds[player][f] = (signed char)(value ? REPEAT_HELD : REPEAT_ONCE);
    }
}

int FunctionRepeatKind(int player, int function)
{
    if (player < 0 || player >= PLAYER_COUNT || function < 0 ||
        function >= PlayerCatalogue[player].function_count)
        return REPEAT_ONCE;
    if (function < MAX_REPEAT_FUNCTIONS && repeatKinds[player][function] != REPEAT_UNSET)
        return repeatKinds[player][function];
    return DefaultRepeatKind(FunctionName(player, function));
}

void StoreRepeatKind(int function, int kind)
{
    const PlayerEntry &entry = PlayerCatalogue[SelectedPlayer];
    if (function < 0 || function >= entry.function_count || function >= MAX_REPEAT_FUNCTIONS)
        return;
    char key[96];
    if (!BuildRepeatKeyName(SelectedPlayer, function, key, sizeof key))
        return;
    kind = kind == REPEAT_HELD ? REPEAT_HELD : REPEAT_ONCE;
    WriteIniInt(entry.name, key, kind == REPEAT_HELD ? 1 : 0);
    /* Windows 9x caches profile writes; flush so the change is on disk. */
    WritePrivateProfileStringA(0, 0, 0, iniPath);
    repeatKinds[SelectedPlayer][function] = (signed char)kind;
}

void LoadKeyMaps(void)
{
    for (int player = 0; player < PLAYER_COUNT; ++player)
        for (int f = 0; f < MAX_REPEAT_FUNCTIONS; ++f)
            repeatKinds[player][f] = REPEAT_UNSET;
    HeldKeyStart(&heldKey);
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
        LoadRepeatKinds(player, listed);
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

static int PlayerFunction(int player, const char *name)
{
    for (int f = 0; f < PlayerCatalogue[player].function_count; ++f)
        if (lstrcmpA(FunctionName(player, f), name) == 0)
            return f;
    return -1;
}

/* The remote names the key Play/Pause ("KEY_PLAYPAUSE" on the network
 * remote, whose shown name may add its remote in brackets). */
static int NamedPlayPause(const KeyEvent *event)
{
    if (event->source == KEY_SOURCE_KEYBOARD)
        return 0;
    const char *name = RemoteKeyName(event->source - 1, event->code);
    if (lstrcmpiA(name, "Play/Pause") == 0)
        return 1;
    static const char playpause[] = "KEY_PLAYPAUSE";
    int length = (int)sizeof playpause - 1;
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, name, length, playpause,
                          length) == CSTR_EQUAL &&
           (name[length] == 0 || name[length] == ' ');
}

/* A player with Play and Pause but no Play/Pause: a Play/Pause key given
 * to Play pauses while the player plays. */
static int MendedFunction(int function, const KeyEvent *event)
{
    int player = SelectedPlayer;
    if (lstrcmpA(FunctionName(player, function), "Play") != 0 ||
        PlayerFunction(player, "Play/Pause") >= 0 || !NamedPlayPause(event))
        return function;
    int pause = PlayerFunction(player, "Pause");
    return pause >= 0 && SelectedPlayerPlaying() ? pause : function;
}

static HWND assignWindowShown;

void SetAssignKeyWindow(HWND window)
{
    assignWindowShown = window;
}

HWND FindAssignKeyWindow(void)
{
    /* Kept by the window itself: looking it up by its title would read the
     * title of every window of the system, most of a key's time. */
    return assignWindowShown && IsWindow(assignWindowShown) ? assignWindowShown : 0;
}

/* A source of its own that no key map stores: its code is the function
 * itself, and the Assign Remote Key window does not take its keys. */
struct KeySourceRow {
    int source;
    int (*function_for_key)(int code);
};

static int FunctionItself(int code)
{
    return code >= 0 && code < PlayerCatalogue[SelectedPlayer].function_count ? code : -1;
}

static const KeySourceRow ownSources[] = {
    {KEY_SOURCE_WEB, FunctionItself},
};

static const KeySourceRow *OwnSource(int source)
{
    for (const KeySourceRow &row : ownSources)
        if (row.source == source)
            return &row;
    return 0;
}

void HandleKeyEvent(const KeyEvent *key)
{
    KeyEvent event = *key;
    KeyOutcome outcome = {SelectedPlayer, -1, 0, 0};
    int release = (event.flags & KEY_EVENT_RELEASE) != 0;
    const KeySourceRow *own = OwnSource(event.source);
    int function = release ? -1
                   : own   ? own->function_for_key(event.code)
                           : FindFunctionForKey(event.code, event.source);
    int run = RepeatStep(&heldKey, &event, function >= 0 ? FunctionRepeatKind(SelectedPlayer, function)
                                                         : REPEAT_ONCE);
    if (release)
        return;
    HWND assign_window = own ? 0 : FindAssignKeyWindow();
    if (assign_window) {
        /* A held key's repeats are not taken again. */
        if (event.repeat_count == 0) {
            outcome.assigned = 1;
            if (AssignKey(event.code, event.source))
                PostMessageA(assign_window, WM_CLOSE, 0, 0);
        }
    } else {
        outcome.function = function;
        if (run && function >= 0) {
            outcome.function = MendedFunction(function, &event);
            ExecuteFunction(outcome.function);
            outcome.ran = 1;
        }
    }
    for (int i = 0; i < KEY_OBSERVER_COUNT; ++i)
        if (KeyPathHooks.observers[i])
            KeyPathHooks.observers[i](&event, &outcome);
}

void DispatchKey(int code, int source)
{
    KeyEvent event = {source, code, 0, GetTickCount(), KEY_EVENT_COUNTED};
    HandleKeyEvent(&event);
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
