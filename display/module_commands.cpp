/*
 * Turns the text model's operations into command bytes for a serial module, appended to the
 * ModuleBatch passed as context. Add checks no bounds, so each command first asks Room for its
 * whole length. The baud functions map a setting to a row of the rate table.
 */
#include "display/module_commands.h"

const unsigned ModuleBaudRates[MODULE_BAUD_RATE_COUNT] = {9600, 19200, 38400, 57600, 115200};

int ModuleBaudRow(int setting)
{
    for (int row = 0; row < MODULE_BAUD_RATE_COUNT; ++row)
        if ((unsigned)setting == ModuleBaudRates[row] && setting > 0)
            return row;
    // Row 1 is 19200, the default; this index has to follow any change in the table's order.
    return 1;
}

unsigned ModuleBaudRate(int setting)
{
    return ModuleBaudRates[ModuleBaudRow(setting)];
}

unsigned char ModuleCharacter(char c)
{
    unsigned char byte = (unsigned char)c;
    // The glyph codes are tested before the ranges, so they are translated wherever they lie.
    if (byte == LCD_CODE_PLAY)
        return 0;
    if (byte == LCD_CODE_PAUSE)
        return 1;
    if (byte >= 0x20 && byte <= 0x7E)
        return byte;
    /* The ROM's upper half (display/rom_characters.h), but the command byte. */
    if (byte >= 0xA0 && byte != MODULE_COMMAND)
        return byte;
    return (unsigned char)MODULE_SAFE_CHARACTER;
}

/* Room for count more bytes; when there is none, the command is dropped. */
static bool Room(ModuleBatch *batch, int count)
{
    // An exact fit passes: 1000 bytes take 24 more, 1001 do not.
    if (batch->count + count <= MODULE_BATCH_SIZE)
        return true;
    ++batch->dropped;
    return false;
}

static void Add(ModuleBatch *batch, unsigned char byte)
{
    batch->bytes[batch->count++] = byte;
}

static void Command(ModuleBatch *batch, unsigned char command)
{
    if (!Room(batch, 2))
        return;
    Add(batch, MODULE_COMMAND);
    Add(batch, command);
}

static void Put(void *ctx, int line, int column, const char *text, int count)
{
    ModuleBatch *batch = (ModuleBatch *)ctx;
    if (count <= 0 || line < 0 || column < 0 || !Room(batch, 4 + count))
        return;
    Add(batch, MODULE_COMMAND);
    Add(batch, MODULE_CURSOR_TO);
    Add(batch, (unsigned char)(column + 1));
    Add(batch, (unsigned char)(line + 1));
    for (int i = 0; i < count; ++i)
        Add(batch, ModuleCharacter(text[i]));
}

static void DefineGlyph(void *ctx, int index, const unsigned char *rows)
{
    ModuleBatch *batch = (ModuleBatch *)ctx;
    if (index < 0 || index > 7 || !Room(batch, 3 + LCD_GLYPH_ROWS))
        return;
    Add(batch, MODULE_COMMAND);
    Add(batch, MODULE_DEFINE_GLYPH);
    Add(batch, (unsigned char)index);
    // A glyph row has five dots; the mask also keeps the row bytes clear of the command byte.
    for (int row = 0; row < LCD_GLYPH_ROWS; ++row)
        Add(batch, (unsigned char)(rows[row] & 0x1F));
}

static void Clear(void *ctx)
{
    Command((ModuleBatch *)ctx, MODULE_CLEAR);
}

static void Power(void *ctx, int on)
{
    ModuleBatch *batch = (ModuleBatch *)ctx;
    if (!on) {
        Command(batch, MODULE_BACKLIGHT_OFF);
        return;
    }
    // The backlight command carries a third byte, so it cannot go through Command. Each command
    // here is dropped or kept on its own; all five take 11 bytes.
    if (Room(batch, 3)) {
        Add(batch, MODULE_COMMAND);
        Add(batch, MODULE_BACKLIGHT_ON);
        Add(batch, 0);
    }
    Command(batch, MODULE_AUTOSCROLL_OFF);
    Command(batch, MODULE_WRAP_OFF);
    Command(batch, MODULE_BLINK_OFF);
    Command(batch, MODULE_UNDERLINE_OFF);
}

const LcdOps ModuleOps = {Put, DefineGlyph, Clear, Power};
