/* A first run, with no INI file yet: every player's key map starts from the
 * default remote keys of the remote types whose keys have names, and the
 * INI file gets them at once, one section per player. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "core/settings.h"
#include "keys/default_keys.h"
#include "keys/key_defaults.h"
#include "keys/lirc_default_keys.h"
#include "players/catalogue.h"
#include "remote/lirc_codes.h"
#include "remote/remote.h"
#include "remote/remote_table.h"

enum { MAX_FUNCTIONS = 64, SECTION_BUFFER_SIZE = 32768 };

/* "key=value\0...\0\0" of one player's section. */
static char sectionText[SECTION_BUFFER_SIZE];

int IniFileExists(void)
{
    return iniPath[0] && GetFileAttributesA(iniPath) != INVALID_FILE_ATTRIBUTES;
}

/* Appends "key=code" and its zero; 0 when it does not fit (with room kept
 * for the final zero). */
static int AppendEntry(size_t *used, const char *function, int source, int code)
{
    char entry[128];
    int length = snprintf(entry, sizeof entry, "%s_%d=%d", function, source, code);
    if (length <= 0 || length >= (int)sizeof entry ||
        *used + (size_t)length + 2 > sizeof sectionText)
        return 0;
    memcpy(sectionText + *used, entry, (size_t)length + 1);
    *used += (size_t)length + 1;
    return 1;
}

/* Writes every assigned key of player; the section text when it fits, key
 * by key otherwise. */
static void WritePlayerKeys(int player)
{
    const PlayerEntry &entry = PlayerCatalogue[player];
    size_t used = 0;
    int fits = 1, any = 0;
    for (int source = 1; source < KEY_SOURCE_COUNT && fits; ++source)
        for (int f = 0; f < entry.function_count && fits; ++f)
            if (entry.key_map[f][source] >= 0) {
                fits = AppendEntry(&used, FunctionName(player, f), source, entry.key_map[f][source]);
                any = 1;
            }
    if (!any)
        return;
    if (fits) {
        sectionText[used] = 0;
        WritePrivateProfileSectionA(entry.name, sectionText, iniPath);
        return;
    }
    for (int source = 1; source < KEY_SOURCE_COUNT; ++source)
        for (int f = 0; f < entry.function_count; ++f)
            if (entry.key_map[f][source] >= 0) {
                char key[96];
                snprintf(key, sizeof key, "%s_%d", FunctionName(player, f), source);
                WriteIniInt(entry.name, key, entry.key_map[f][source]);
            }
}

void StartFromDefaultKeys(void)
{
    for (int player = 0; player < PLAYER_COUNT; ++player) {
        const PlayerEntry &entry = PlayerCatalogue[player];
        int count = entry.function_count < MAX_FUNCTIONS ? entry.function_count : MAX_FUNCTIONS;
        const char *names[MAX_FUNCTIONS];
        for (int f = 0; f < count; ++f)
            names[f] = FunctionName(player, f);
        for (int f = 0; f < entry.function_count; ++f)
            for (int source = 0; source < KEY_SOURCE_COUNT; ++source)
                entry.key_map[f][source] = -1;
        /* The keyboard, the joysticks and the learning receivers have no
         * named keys (key_count 0) and so get no defaults. */
        for (int type = 0; type < REMOTE_TYPE_COUNT && type + 1 < KEY_SOURCE_COUNT; ++type) {
            const RemoteEntry *row = RemoteRow(type);
            if (!row || row->key_count <= 0 || !row->key_names)
                continue;
            int codes[MAX_FUNCTIONS];
            DefaultRemoteKeys(names, count, row->key_names, row->key_count, codes);
            for (int f = 0; f < count; ++f)
                entry.key_map[f][type + 1] = codes[f];
        }
        WritePlayerKeys(player);
    }
    WritePrivateProfileStringA(0, 0, 0, iniPath);
}

int DefaultKeysOf(int player, int type, int *codes, int count)
{
    if (player < 0 || player >= PLAYER_COUNT || count > MAX_FUNCTIONS)
        return 0;
    if (type == LIRC_REMOTE_TYPE) {
        LircDefaultCodesFor(player, codes, count);
        return 1;
    }
    const RemoteEntry *row = RemoteRow(type);
    if (!row || row->key_count <= 0 || !row->key_names)
        return 0;
    const char *names[MAX_FUNCTIONS];
    for (int f = 0; f < count; ++f)
        names[f] = FunctionName(player, f);
    DefaultRemoteKeys(names, count, row->key_names, row->key_count, codes);
    return 1;
}
