/* The learned-code table. Learning runs on the reader thread of the
 * receiver; loading and the forgetting at open and close run on the
 * user-interface thread while no reader runs. The table flag below makes
 * the two step aside from each other if a reader thread that a close gave
 * up on should still decode: the later one skips its work (a packet then
 * carries no key, a forgetting waits for the next open or close). */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "core/ini_section_keys.h"
#include "core/settings.h"
#include "remote/irman_codes.h"
#include "remote/remote_slots.h"

static char learnedCodes[LEARNED_CODE_COUNT][IRMAN_CODE_TEXT_SIZE];
static volatile LONG tableInUse;

static int TakeTable(void)
{
    return InterlockedExchange((LONG *)&tableInUse, 1) == 0;
}

static void ReleaseTable(void)
{
    InterlockedExchange((LONG *)&tableInUse, 0);
}

static void SlotKey(int slot, char key[16])
{
    snprintf(key, 16, "KEY_%d", slot);
}

static void WriteSlot(int slot, const char *text)
{
    char key[16];
    SlotKey(slot, key);
    WritePrivateProfileStringA(IRMAN_SECTION, key, text, iniPath);
    /* Windows 9x caches profile writes; flush so the change is on disk. */
    WritePrivateProfileStringA(0, 0, 0, iniPath);
}

/* Fills an empty slot so that a reader of the text on another thread sees
 * either the empty text or the whole code: the first character goes last. */
static void FillSlot(int slot, const char *text)
{
    volatile char *target = learnedCodes[slot];
    size_t length = strlen(text);
    if (length > IRMAN_CODE_DIGITS)
        length = IRMAN_CODE_DIGITS;
    target[length] = 0;
    for (size_t i = length; i-- > 1;)
        target[i] = text[i];
    if (length > 0)
        target[0] = text[0];
}

/* Only the slots the section holds are read (one read each costs about a
 * quarter of a millisecond); the others are empty. */
void LoadLearnedCodes(void)
{
    static IniSectionKeys keys;
    ReadIniSectionKeys(IRMAN_SECTION, iniPath, &keys);
    for (int slot = 0; slot < LEARNED_CODE_COUNT; ++slot) {
        char key[16];
        SlotKey(slot, key);
        learnedCodes[slot][0] = 0;
        if (IniSectionMayHold(&keys, key))
            GetPrivateProfileStringA(IRMAN_SECTION, key, "", learnedCodes[slot],
                                     IRMAN_CODE_TEXT_SIZE, iniPath);
    }
}

static void ForgetLocked(void)
{
    if (!RemoteHooks.code_in_use)
        return;
    for (int slot = 0; slot < LEARNED_CODE_COUNT; ++slot) {
        if (learnedCodes[slot][0] == 0 || RemoteHooks.code_in_use(IRMAN_KEY_SOURCE, slot))
            continue;
        learnedCodes[slot][0] = 0;
        WriteSlot(slot, 0);
    }
}

void ForgetUnassignedCodes(void)
{
    if (!TakeTable())
        return;
    ForgetLocked();
    ReleaseTable();
}

static int LearnLocked(const char *text, int forgetting_allowed)
{
    for (;;) {
        for (int slot = 0; slot < LEARNED_CODE_COUNT; ++slot) {
            if (learnedCodes[slot][0] != 0)
                continue;
            FillSlot(slot, text);
            WriteSlot(slot, learnedCodes[slot]);
            return slot;
        }
        if (!forgetting_allowed)
            return -2;
        ForgetLocked();
        forgetting_allowed = 0;
    }
}

int LearnCode(const char *text, int forgetting_allowed)
{
    if (!text || !*text || !TakeTable())
        return -2;
    int slot = LearnLocked(text, forgetting_allowed);
    ReleaseTable();
    return slot;
}

int FindLearnedCode(const char *text)
{
    for (int slot = 0; slot < LEARNED_CODE_COUNT; ++slot)
        if (learnedCodes[slot][0] != 0 && strcmp(learnedCodes[slot], text) == 0)
            return slot;
    return -1;
}

int IrmanDecode(const unsigned char *packet)
{
    char text[IRMAN_CODE_TEXT_SIZE];
    /* A packet of zero bytes has no code text: it would match every empty
     * slot and could never be learned. */
    if (IrmanCodeText(packet, text) == 0)
        return -2;
    if (!TakeTable())
        return -2;
    int slot = FindLearnedCode(text);
    if (slot < 0)
        slot = LearnLocked(text, 1);
    ReleaseTable();
    return slot;
}

const char *IrmanKeyName(int code)
{
    if (code < 0 || code >= LEARNED_CODE_COUNT)
        return "";
    return learnedCodes[code];
}
