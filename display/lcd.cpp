#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "display/lcd.h"
#include "display/lcd_wiring.h"

LcdDisplay Lcd = {0, 0, 0x378, 0, 0, 16, 1, 0, {}, {}};

const unsigned char LcdGlyphs[2 * LCD_GLYPH_ROWS] = {
    0x10, 0x18, 0x1C, 0x1E, 0x1C, 0x18, 0x10, 0x00,  /* play: triangle pointing right */
    0x00, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x00, 0x00,  /* pause: two vertical bars     */
};

static const unsigned portBases[] = {0x378, 0x278, 0x3BC};
static const int widths[] = {16, 20, 24};
static const int lineCounts[] = {1, 2, 4};

unsigned LcdPortBaseFor(int display_port)
{
    return display_port >= 1 && display_port <= 3 ? portBases[display_port - 1] : 0;
}

void LcdSetGeometry(int width_index, int lines_index)
{
    Lcd.width_index = width_index >= 0 && width_index <= 2 ? width_index : 0;
    Lcd.lines_index = lines_index >= 0 && lines_index <= 2 ? lines_index : 0;
    Lcd.width = widths[Lcd.width_index];
    Lcd.lines = lineCounts[Lcd.lines_index];
}

static void PortWrite(unsigned offset, unsigned value)
{
    if (Lcd.port)
        Lcd.port->write(Lcd.port_base + offset, value);
}

static unsigned PortRead(unsigned offset)
{
    return Lcd.port ? Lcd.port->read(Lcd.port_base + offset) & 0xFF : 0xFF;
}

static void Pause(unsigned ms)
{
    if (Lcd.clock)
        Lcd.clock->sleep_ms(ms);
}

static unsigned long Now(void)
{
    return Lcd.clock ? Lcd.clock->microseconds() : 0;
}

/* One write cycle: select, put the byte on the data lines, raise E, let it
 * fall (the display latches), and leave R/W on read. */
static void WriteCycle(unsigned rs, unsigned char value)
{
    const unsigned write = LCD_CTRL_WRITE | rs;
    PortWrite(LPT_CONTROL_REGISTER, write | LCD_CTRL_E_LOW);
    PortWrite(LPT_DATA_REGISTER, value);
    PortWrite(LPT_CONTROL_REGISTER, write);
    PortWrite(LPT_CONTROL_REGISTER, write | LCD_CTRL_E_LOW);
    PortWrite(LPT_CONTROL_REGISTER, rs | LCD_CTRL_E_LOW);
}

static int IsSlowInstruction(unsigned char command)
{
    return command == LCD_CLEAR || (command & 0xFE) == LCD_RETURN_HOME;
}

void LcdWriteCommand(unsigned char command)
{
    if (Lcd.busy_flag_mode)
        LcdWaitReady();
    WriteCycle(0, command);
    if (!Lcd.busy_flag_mode)
        Pause(IsSlowInstruction(command) ? LCD_SLOW_DELAY_MS : LCD_DELAY_MS);
}

void LcdWriteData(unsigned char data)
{
    if (Lcd.busy_flag_mode)
        LcdWaitReady();
    WriteCycle(LCD_CTRL_RS_DATA, data);
    if (!Lcd.busy_flag_mode)
        Pause(LCD_DELAY_MS);
}

unsigned char LcdReadStatus(void)
{
    PortWrite(LPT_CONTROL_REGISTER, LCD_CTRL_E_LOW);
    PortWrite(LPT_CONTROL_REGISTER, LCD_CTRL_DATA_INPUT);
    unsigned char status = (unsigned char)PortRead(LPT_DATA_REGISTER);
    PortWrite(LPT_CONTROL_REGISTER, LCD_CTRL_E_LOW);
    return status;
}

void LcdWaitReady(void)
{
    unsigned long start = Now();
    for (int polls = 1;; ++polls) {
        if (!(LcdReadStatus() & LCD_STATUS_BUSY))
            return;
        unsigned long waited = Now() - start;
        if ((polls >= LCD_BUSY_POLLS && waited >= LCD_BUSY_WAIT_MIN_US) ||
            waited >= LCD_BUSY_WAIT_MAX_US || polls >= LCD_BUSY_POLL_CAP)
            return;
        Pause(0);
    }
}

void LcdInit(void)
{
    const unsigned char function = LCD_FUNCTION_SET | LCD_FUNCTION_8BIT | LCD_FUNCTION_2LINE;
    LcdWriteCommand(function);
    LcdWriteCommand(function);
    LcdWriteCommand(function);
    LcdWriteCommand(LCD_DISPLAY_CONTROL | LCD_DISPLAY_ON);
    LcdWriteCommand(LCD_ENTRY_MODE | LCD_ENTRY_INCREMENT);

    /* Probe: a space written at address 10 leaves the address counter at 11.
     * The status is read once the write is done, in either mode, so that a
     * restart in busy-flag mode does not read its own busy flag. */
    const unsigned char probe_address = 10;
    LcdWriteCommand((unsigned char)(LCD_SET_DDRAM | probe_address));
    LcdWriteData(' ');
    if (Lcd.busy_flag_mode)
        LcdWaitReady();
    Lcd.busy_flag_mode = LcdReadStatus() == probe_address + 1;
}

void LcdLoadGlyphs(const unsigned char *bitmaps, int count)
{
    for (int k = 0; k < count && k < 8; ++k)
        for (int row = 0; row < LCD_GLYPH_ROWS; ++row) {
            LcdWriteCommand((unsigned char)(LCD_SET_CGRAM + LCD_GLYPH_ROWS * k + row));
            LcdWriteData(bitmaps[LCD_GLYPH_ROWS * k + row]);
        }
}

void LcdClear(void)
{
    LcdWriteCommand(LCD_CLEAR);
    memset(Lcd.wanted_text, ' ', sizeof Lcd.wanted_text);
    memset(Lcd.shown_text, ' ', sizeof Lcd.shown_text);
}

void LcdSetCursor(int line, int column)
{
    int address = column;
    if (line & 1)
        address += LCD_SECOND_LINE;
    if (line & 2)
        address += Lcd.width;
    LcdWriteCommand((unsigned char)(LCD_SET_DDRAM + (address & 0x7F)));
}

void LcdPrint(int line, int column, const char *format, ...)
{
    char text[LCD_FORMAT_SIZE];
    va_list arguments;
    va_start(arguments, format);
    int length = vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0 || line < 0 || line >= LCD_MAX_LINES || column < 0)
        return;
    if (length >= (int)sizeof text)
        length = (int)sizeof text - 1;
    for (int i = 0; i < length && text[i] && column + i < Lcd.width; ++i)
        Lcd.wanted_text[line][column + i] = text[i];
}

void LcdFlush(void)
{
    for (int line = 0; line < Lcd.lines; ++line) {
        int run = 0;
        for (int column = 0; column < Lcd.width; ++column) {
            char wanted = Lcd.wanted_text[line][column];
            if (wanted == Lcd.shown_text[line][column]) {
                run = 0;
                continue;
            }
            if (!run)
                LcdSetCursor(line, column);
            LcdWriteData((unsigned char)wanted);
            Lcd.shown_text[line][column] = wanted;
            run = 1;
        }
    }
}

void LcdOff(void)
{
    LcdWriteCommand(LCD_DISPLAY_CONTROL);
}
