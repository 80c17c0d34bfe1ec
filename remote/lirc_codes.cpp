/* Everything here runs on the user-interface thread: the reader thread
 * only queues the buttons it receives (lirc_key_queue.h), so learning and
 * forgetting never meet a key map or the INI file on another thread. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "core/ini_section_keys.h"
#include "core/settings.h"
#include "remote/lirc_codes.h"
#include "remote/remote_slots.h"

char LircServerText[LIRC_SERVER_TEXT_SIZE] = LIRC_DEFAULT_SERVER;

static char slots[LIRC_SLOT_COUNT][LIRC_KEY_TEXT_SIZE];
static char shownName[LIRC_KEY_TEXT_SIZE + 3];

/* Buttons ("<button> <remote>") that were given their default keys once,
 * kept as "DEFAULTED_<n>" in the section. */
static char defaulted[LIRC_DEFAULTED_COUNT][LIRC_KEY_TEXT_SIZE];

static void FlushIni(void)
{
    /* Windows 9x caches profile writes; flush so the change is on disk. */
    WritePrivateProfileStringA(0, 0, 0, iniPath);
}

static void WriteNumbered(const char *format, int n, const char *text)
{
    char key[24];
    snprintf(key, sizeof key, format, n);
    WritePrivateProfileStringA(LIRC_SECTION, key, text, iniPath);
}

/* Only keys the section holds are read (one read each costs about a
 * quarter of a millisecond); the others are empty. */
static IniSectionKeys sectionKeys;

static void ReadNumbered(const char *format, int n, char *out)
{
    char key[24];
    snprintf(key, sizeof key, format, n);
    out[0] = 0;
    if (IniSectionMayHold(&sectionKeys, key))
        GetPrivateProfileStringA(LIRC_SECTION, key, "", out, LIRC_KEY_TEXT_SIZE, iniPath);
}

void LoadLircSettings(void)
{
    GetPrivateProfileStringA(LIRC_SECTION, "Server", LIRC_DEFAULT_SERVER, LircServerText,
                             sizeof LircServerText, iniPath);
    ReadIniSectionKeys(LIRC_SECTION, iniPath, &sectionKeys);
    for (int slot = 0; slot < LIRC_SLOT_COUNT; ++slot)
        ReadNumbered("KEY_%d", slot, slots[slot]);
    for (int n = 0; n < LIRC_DEFAULTED_COUNT; ++n)
        ReadNumbered("DEFAULTED_%d", n, defaulted[n]);
}

void StoreLircServer(const char *text)
{
    snprintf(LircServerText, sizeof LircServerText, "%s", text);
    WritePrivateProfileStringA(LIRC_SECTION, "Server", LircServerText, iniPath);
    FlushIni();
}

/* Frees every slot no key map holds; 1 when one was freed (written, not
 * yet flushed). */
static int ForgetUnassigned(void)
{
    if (!RemoteHooks.code_in_use)
        return 0;
    int forgot = 0;
    for (int slot = 0; slot < LIRC_SLOT_COUNT; ++slot) {
        if (slots[slot][0] == 0 || RemoteHooks.code_in_use(LIRC_KEY_SOURCE, slot))
            continue;
        slots[slot][0] = 0;
        WriteNumbered("KEY_%d", slot, 0);
        forgot = 1;
    }
    return forgot;
}

void ForgetUnassignedLircKeys(void)
{
    if (ForgetUnassigned())
        FlushIni();
}

static int FindSlot(const char *key)
{
    for (int slot = 0; slot < LIRC_SLOT_COUNT; ++slot)
        if (slots[slot][0] != 0 && strcmp(slots[slot], key) == 0)
            return slot;
    return -1;
}

/* Room for key in the INI section: on Windows 9x the section stays within
 * LIRC_SECTION_BUDGET_9X, so that the file stays within what its profile
 * functions read. */
static int RoomInSection(const char *key)
{
    if (!(GetVersion() & 0x80000000u))
        return 1;
    return LircSectionBytes(slots, LIRC_SLOT_COUNT, key) <= LIRC_SECTION_BUDGET_9X;
}

static int Learn(const char *key)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int slot = 0; RoomInSection(key) && slot < LIRC_SLOT_COUNT; ++slot) {
            if (slots[slot][0] != 0)
                continue;
            snprintf(slots[slot], LIRC_KEY_TEXT_SIZE, "%s", key);
            WriteNumbered("KEY_%d", slot, slots[slot]);
            FlushIni();
            return slot;
        }
        if (pass == 0 && !ForgetUnassigned())
            break;
    }
    return -2;
}

int LircKeyCode(const char *key, int *learned)
{
    if (learned)
        *learned = 0;
    if (!key || !*key)
        return -2;
    int slot = FindSlot(key);
    if (slot >= 0)
        return slot;
    slot = Learn(key);
    if (slot >= 0 && learned)
        *learned = 1;
    return slot;
}

int LircDefaultsGiven(const char *key)
{
    if (!key || !*key)
        return 0;
    for (int n = 0; n < LIRC_DEFAULTED_COUNT; ++n)
        if (strcmp(defaulted[n], key) == 0)
            return 1;
    return 0;
}

void LircRememberDefaultsGiven(const char *key)
{
    if (!key || !*key || LircDefaultsGiven(key))
        return;
    for (int n = 0; n < LIRC_DEFAULTED_COUNT; ++n) {
        if (defaulted[n][0] != 0)
            continue;
        snprintf(defaulted[n], LIRC_KEY_TEXT_SIZE, "%s", key);
        WriteNumbered("DEFAULTED_%d", n, defaulted[n]);
        FlushIni();
        return;
    }
}

const char *LircSlotText(int code)
{
    return code >= 0 && code < LIRC_SLOT_COUNT ? slots[code] : "";
}

const char *LircKeyName(int code)
{
    LircShownName(slots, LIRC_SLOT_COUNT, code, shownName, sizeof shownName);
    return shownName;
}
