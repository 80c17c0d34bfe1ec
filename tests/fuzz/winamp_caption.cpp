/* WinAmp's caption, as any other program may set it: the name taken from
 * any bytes stays inside its buffer (any size), is terminated, is a part of
 * the caption without spaces at its ends; mapped to the display's
 * characters it holds no control code, custom character code or command
 * byte; and the marquee of it fills exactly the line at any time, only with
 * the name's characters and spaces. */
#include <string.h>

#include "display/marquee.h"
#include "display/module_commands.h"
#include "display/rom_characters.h"
#include "display/text_model.h"
#include "display/winamp_caption.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in = {data, size};
    int name_size = in.byte() % 64 + (in.byte() & 1 ? DISPLAY_NAME_MAX + 1 - 64 : 0);
    int width = 16 + 4 * (in.byte() % 3);
    unsigned long elapsed = (unsigned long)in.word() * 7;
    /* The rest is the caption, terminated (as GetWindowText gives it). */
    char *caption = new char[in.size + 1];
    memcpy(caption, in.data, in.size);
    caption[in.size] = 0;
    char *name = new char[(size_t)name_size];  /* exactly its size */
    int length = WinAmpCaptionName(caption, name, name_size);
    FUZZ_CHECK(length >= 0 && length < (name_size > 0 ? name_size : 1));
    if (name_size > 0) {
        FUZZ_CHECK(name[length] == 0 && (int)strlen(name) == length);
        FUZZ_CHECK(length == 0 || (name[0] != ' ' && strstr(caption, name) != 0));
    }

    char *rom = new char[(size_t)(length > 0 ? length : 1)];
    MapToRom(name, length, rom);
    for (int i = 0; i < length; ++i) {
        unsigned char c = (unsigned char)rom[i];
        FUZZ_CHECK(c >= 0x20 && c != 0x7F && c != MODULE_COMMAND && (c < 0x80 || c >= 0xA0));
        FUZZ_CHECK(c != LCD_CODE_PLAY && c != LCD_CODE_PAUSE);
    }
    char *line = new char[(size_t)width];  /* exactly the line */
    long next = MarqueeFrame(rom, length, width, elapsed, line);
    FUZZ_CHECK(next == MARQUEE_STILL || (next >= 1 && next <= MARQUEE_STAND_MS));
    FUZZ_CHECK((next == MARQUEE_STILL) == (length <= width));
    for (int c = 0; c < width; ++c)
        FUZZ_CHECK(line[c] == ' ' || memchr(rom, line[c], (size_t)length) != 0);
    delete[] line;
    delete[] rom;
    delete[] name;
    delete[] caption;
    return 0;
}
