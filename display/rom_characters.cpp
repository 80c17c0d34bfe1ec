/*
 * Turns text into display codes one character at a time: printable ASCII mostly passes through,
 * and the upper half of the code page goes through a table in which 0 means no equivalent.
 */
#include "display/rom_characters.h"

/* Windows-1252 0x80..0xFF; 0 where the ROM has nothing for it. */
static const unsigned char upperHalf[128] = {
    /* 0x80 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'S', 0, 0, 0, 'Z', 0,
    /* 0x90 */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 's', 0, 0, 0, 'z', 'Y',
    /* 0xA0 */ ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 0xB0 */ 0xDF, 0, 0, 0, 0, 0xE4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* 0xC0 */ 'A', 'A', 'A', 'A', 'A', 'A', 0, 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',
    /* 0xD0 */ 'D', 'N', 'O', 'O', 'O', 'O', 'O', 0, 'O', 'U', 'U', 'U', 'U', 'Y', 0, 0xE2,
    /* 0xE0 */ 'a', 'a', 'a', 'a', 0xE1, 'a', 0, 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    /* 0xF0 */ 'd', 0xEE, 'o', 'o', 'o', 'o', 0xEF, 0, 'o', 'u', 'u', 'u', 0xF5, 'y', 0, 'y',
};

unsigned char RomCharacter(unsigned char c)
{
    if (c >= 0x20 && c <= 0x7D && c != '\\')
        return c;
    // 0xE9 reads entry 0x69, which gives 'e'. Control codes, backslash, 0x7E and 0x7F match
    // neither test and end as the unknown character.
    if (c >= 0x80 && upperHalf[c - 0x80])
        return upperHalf[c - 0x80];
    return ROM_UNKNOWN_CHARACTER;
}

void MapToRom(const char *text, int count, char *out)
{
    // Writes exactly count characters and adds no terminator.
    for (int i = 0; i < count; ++i)
        out[i] = (char)RomCharacter((unsigned char)text[i]);
}
