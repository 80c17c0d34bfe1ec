/* Learning runs on the reader thread; loading and the forgetting at open
 * and close run on the user-interface thread while no reader runs. The
 * table flag makes the two step aside if a reader that a close gave up on
 * should still learn (as for the IRMan's codes). */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "core/settings.h"
#include "remote/lirc_codes.h"
#include "remote/remote_slots.h"

char LircServerText[LIRC_SERVER_TEXT_SIZE] = LIRC_DEFAULT_SERVER;

static char slots[LIRC_SLOT_COUNT][LIRC_KEY_TEXT_SIZE];
static volatile LONG newlyLearned[LIRC_SLOT_COUNT];
static volatile LONG tableInUse;
static char shownName[LIRC_KEY_TEXT_SIZE + 3];

static int TakeTable(void)
{
    return InterlockedExchange((LONG *)&tableInUse, 1) == 0;
}

static void ReleaseTable(void)
{
    InterlockedExchange((LONG *)&tableInUse, 0);
}

static void FlushIni(void)
{
    /* Windows 9x caches profile writes; flush so the change is on disk. */
    WritePrivateProfileStringA(0, 0, 0, iniPath);
}

static void WriteSlot(int slot, const char *text)
{
    char key[16];
    snprintf(key, sizeof key, "KEY_%d", slot);
    WritePrivateProfileStringA(LIRC_SECTION, key, text, iniPath);
    FlushIni();
}

/* A reader of the text on another thread sees the empty text or the whole
 * key: the first character goes last. */
static void FillSlot(int slot, const char *text)
{
    volatile char *target = slots[slot];
    size_t length = strlen(text);
    if (length > LIRC_KEY_TEXT_SIZE - 1)
        length = LIRC_KEY_TEXT_SIZE - 1;
    target[length] = 0;
    for (size_t i = length; i-- > 1;)
        target[i] = text[i];
    if (length > 0)
        target[0] = text[0];
}

void LoadLircSettings(void)
{
    GetPrivateProfileStringA(LIRC_SECTION, "Server", LIRC_DEFAULT_SERVER, LircServerText,
                             sizeof LircServerText, iniPath);
    for (int slot = 0; slot < LIRC_SLOT_COUNT; ++slot) {
        char key[16];
        snprintf(key, sizeof key, "KEY_%d", slot);
        GetPrivateProfileStringA(LIRC_SECTION, key, "", slots[slot], LIRC_KEY_TEXT_SIZE, iniPath);
        newlyLearned[slot] = 0;
    }
}

void StoreLircServer(const char *text)
{
    snprintf(LircServerText, sizeof LircServerText, "%s", text);
    WritePrivateProfileStringA(LIRC_SECTION, "Server", LircServerText, iniPath);
    FlushIni();
}

static void ForgetLocked(void)
{
    if (!RemoteHooks.code_in_use)
        return;
    for (int slot = 0; slot < LIRC_SLOT_COUNT; ++slot) {
        if (slots[slot][0] == 0 || RemoteHooks.code_in_use(LIRC_KEY_SOURCE, slot))
            continue;
        slots[slot][0] = 0;
        newlyLearned[slot] = 0;
        WriteSlot(slot, 0);
    }
}

void ForgetUnassignedLircKeys(void)
{
    if (!TakeTable())
        return;
    ForgetLocked();
    ReleaseTable();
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

static int LearnLocked(const char *key)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int slot = 0; RoomInSection(key) && slot < LIRC_SLOT_COUNT; ++slot) {
            if (slots[slot][0] != 0)
                continue;
            FillSlot(slot, key);
            WriteSlot(slot, slots[slot]);
            InterlockedExchange((LONG *)&newlyLearned[slot], 1);
            return slot;
        }
        ForgetLocked();
    }
    return -2;
}

int LircKeyCode(const char *key)
{
    if (!key || !*key || !TakeTable())
        return -2;
    int slot = FindSlot(key);
    if (slot < 0)
        slot = LearnLocked(key);
    ReleaseTable();
    return slot;
}

int LircTakeNewlyLearned(int code)
{
    if (code < 0 || code >= LIRC_SLOT_COUNT)
        return 0;
    return InterlockedExchange((LONG *)&newlyLearned[code], 0) != 0;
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
