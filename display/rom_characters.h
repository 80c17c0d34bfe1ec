/* Text in the characters of the HD44780 character ROM A00, the common one
 * that most serial modules share. Needs no <windows.h>. */
#ifndef MIRABEAM_ROM_CHARACTERS_H
#define MIRABEAM_ROM_CHARACTERS_H

enum { ROM_UNKNOWN_CHARACTER = '?' };

/* The ROM code that shows a Windows-1252 character: printable ASCII as it
 * is (but backslash and tilde, which the ROM has as yen and an arrow), the
 * letters the ROM has (a-, o- and u-umlaut, sharp s, micro, degree,
 * n-tilde), other accented letters as their plain letter, a no-break space
 * as a space, anything else as ROM_UNKNOWN_CHARACTER. Never a control code,
 * a custom character's code or the serial module's command byte 0xFE. */
unsigned char RomCharacter(unsigned char c);
/* count characters of text through RomCharacter into out. */
void MapToRom(const char *text, int count, char *out);

#endif
