/* The byte commands of a serial character module that speaks the Matrix
 * Orbital command set, as operations of the text model: pure functions that
 * append to a bounded batch of bytes. Needs no <windows.h>.
 *
 * Commands start with 0xFE; every other byte prints at the cursor, and bytes
 * 0..7 show the custom characters. Line settings: 8 data bits, no parity,
 * one stop bit. */
#ifndef MIRABEAM_MODULE_COMMANDS_H
#define MIRABEAM_MODULE_COMMANDS_H

#include "display/text_model.h"

enum {
    MODULE_COMMAND = 0xFE,
    MODULE_CLEAR = 0x58,
    MODULE_HOME = 0x48,
    MODULE_CURSOR_TO = 0x47,       /* column, row: both from 1          */
    MODULE_DEFINE_GLYPH = 0x4E,    /* index 0..7, eight row bytes       */
    MODULE_BACKLIGHT_ON = 0x42,    /* minutes before it goes off, 0: never */
    MODULE_BACKLIGHT_OFF = 0x46,
    MODULE_AUTOSCROLL_OFF = 0x52,
    MODULE_WRAP_OFF = 0x44,
    MODULE_BLINK_OFF = 0x54,
    MODULE_UNDERLINE_OFF = 0x4B,
    MODULE_SAFE_CHARACTER = '?'    /* what an unprintable character shows as */
};

/* Enough for the start, both glyphs and a full 4 x 24 text several times. */
enum { MODULE_BATCH_SIZE = 1024 };

/* Bytes to send. A command that does not fit is dropped whole and counted,
 * so that no command is ever cut. */
struct ModuleBatch {
    unsigned char bytes[MODULE_BATCH_SIZE];
    int count;
    int dropped;
};

/* The module's operations; their context is a ModuleBatch. put sends one
 * cursor command and then the characters, each through ModuleCharacter. */
extern const LcdOps ModuleOps;

/* The byte sent for a character of the text: the play and pause codes as
 * custom characters 0 and 1, printable ASCII (0x20..0x7E) and the ROM
 * characters 0xA0..0xFF as they are, and everything else (control bytes,
 * 0x7F..0x9F, and 0xFE) as MODULE_SAFE_CHARACTER, so that no text is ever
 * read as a command. */
unsigned char ModuleCharacter(char c);

/* Baud rates the module can be set to; DisplayBaud holds one of them. */
enum { MODULE_DEFAULT_BAUD = 19200 };
extern const unsigned ModuleBaudRates[];
enum { MODULE_BAUD_RATE_COUNT = 5 };
/* The rate for a DisplayBaud value: the value itself when it is one of the
 * list, else MODULE_DEFAULT_BAUD. */
unsigned ModuleBaudRate(int setting);
/* Its row in ModuleBaudRates (the default's row for a value not listed). */
int ModuleBaudRow(int setting);

#endif
