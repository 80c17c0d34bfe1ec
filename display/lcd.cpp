/*
 * Drives an HD44780 through the parallel port's data and control registers and holds the one
 * status text. LcdPrint writes into the wanted text of Lcd; LcdFlush then hands it to another
 * driver or lets the text model send the differences through Hd44780Ops, which end in WriteCycle.
 * Writes are paced either by a sleep after them or by polling the busy flag before them, and
 * LcdInit finds out which. Each step reads the shared Lcd, so its port, clock and base have to be
 * set before LcdInit runs.
 */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "display/lcd.h"
#include "display/lcd_wiring.h"

LcdDisplay Lcd = {0, 0, 0x378, 0, {0, 0, 16, 1, {}, {}, 0}, 0};

static const unsigned portBases[] = {0x378, 0x278, 0x3BC};

unsigned LcdPortBaseFor(int display_port)
{
    return display_port >= 1 && display_port <= 3 ? portBases[display_port - 1] : 0;
}

void LcdSetGeometry(int width_index, int lines_index)
{
    LcdTextSetGeometry(&Lcd.text, width_index, lines_index);
}

static void PortWrite(unsigned offset, unsigned value)
{
    if (Lcd.port)
        Lcd.port->write(Lcd.port_base + offset, value);
}

// Without a port the read gives 0xFF: that looks busy and never equals the probe's 11, so LcdInit
// settles on delay mode.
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
    // The E line is inverted, so clearing its bit raises E and the next write makes the falling
    // edge. For a data byte the control values run 0x07, 0x06, 0x07, 0x05.
    PortWrite(LPT_CONTROL_REGISTER, write);
    PortWrite(LPT_CONTROL_REGISTER, write | LCD_CTRL_E_LOW);
    PortWrite(LPT_CONTROL_REGISTER, rs | LCD_CTRL_E_LOW);
}

static int IsSlowInstruction(unsigned char command)
{
    // Bit 0 means nothing in return home, so 0x03 counts as slow as well as 0x02.
    return command == LCD_CLEAR || (command & 0xFE) == LCD_RETURN_HOME;
}

void LcdWriteCommand(unsigned char command)
{
    // Busy-flag mode waits before the write and returns at once after it, so the display may still
    // be working when this returns. Delay mode sleeps afterwards instead.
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
    // 0x20 turns the data pins into inputs; the clear bit 0 also raises E, with R/W on read and RS
    // on instructions, so the display drives its status until E falls again below.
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
        // Unsigned subtraction keeps the difference right when the count wraps once during the
        // wait.
        unsigned long waited = Now() - start;
        // On a fast port 1000 polls are not enough until 2000 us have passed; on a slow one 4000
        // us end the wait after fewer polls. Without a clock, waited stays 0 and the poll cap ends
        // it.
        if ((polls >= LCD_BUSY_POLLS && waited >= LCD_BUSY_WAIT_MIN_US) ||
            waited >= LCD_BUSY_WAIT_MAX_US || polls >= LCD_BUSY_POLL_CAP)
            return;
        Pause(0);
    }
}

void LcdInit(void)
{
    const unsigned char function = LCD_FUNCTION_SET | LCD_FUNCTION_8BIT | LCD_FUNCTION_2LINE;
    // Three function sets in a row bring the controller to its 8-bit interface from whatever state
    // it was left in.
    LcdWriteCommand(function);
    LcdWriteCommand(function);
    LcdWriteCommand(function);
    LcdWriteCommand(LCD_DISPLAY_CONTROL | LCD_DISPLAY_ON);
    LcdWriteCommand(LCD_ENTRY_MODE | LCD_ENTRY_INCREMENT);

    /* Probe: a space written at address 10 leaves the address counter at 11.
     * The status is read once the write is done, in either mode, so that a
     * restart in busy-flag mode does not read its own busy flag. */
    const unsigned char probe_address = 10;
    // The expected 11 relies on the increment entry mode set just above.
    LcdWriteCommand((unsigned char)(LCD_SET_DDRAM | probe_address));
    LcdWriteData(' ');
    if (Lcd.busy_flag_mode)
        LcdWaitReady();
    // The whole byte is compared, so a set busy bit (0x8B) or a port that reads back 0xFF selects
    // delay mode.
    Lcd.busy_flag_mode = LcdReadStatus() == probe_address + 1;
}

static void LoadGlyph(int k, const unsigned char *rows)
{
    for (int row = 0; row < LCD_GLYPH_ROWS; ++row) {
        // Each row sets its own address: row 3 of glyph 1 goes to 0x40 + 8 + 3 = 0x4B. The
        // controller is left addressing CGRAM, so text needs an LcdSetCursor first, as Hd44780Put
        // does.
        LcdWriteCommand((unsigned char)(LCD_SET_CGRAM + LCD_GLYPH_ROWS * k + row));
        LcdWriteData(rows[row]);
    }
}

void LcdLoadGlyphs(const unsigned char *bitmaps, int count)
{
    for (int k = 0; k < count && k < 8; ++k)
        LoadGlyph(k, bitmaps + LCD_GLYPH_ROWS * k);
}

void LcdClear(void)
{
    LcdWriteCommand(LCD_CLEAR);
    LcdTextBlank(&Lcd.text);
}

void LcdSetCursor(int line, int column)
{
    int address = column;
    if (line & 1)
        address += LCD_SECOND_LINE;
    if (line & 2)
        address += Lcd.text.width;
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
    // vsnprintf returns the length the full text would have had; at most 39 characters are in the
    // buffer.
    if (length >= (int)sizeof text)
        length = (int)sizeof text - 1;
    // A null character put in by the format, as by %c with 0, ends the text early.
    int count = 0;
    while (count < length && text[count])
        ++count;
    LcdTextPut(&Lcd.text, line, column, text, count);
}

static void Hd44780Put(void *, int line, int column, const char *text, int count)
{
    LcdSetCursor(line, column);
    for (int i = 0; i < count; ++i)
        LcdWriteData((unsigned char)text[i]);
}

static void Hd44780DefineGlyph(void *, int index, const unsigned char *rows)
{
    if (index >= 0 && index < 8)
        LoadGlyph(index, rows);
}

static void Hd44780Clear(void *)
{
    // Unlike LcdClear, this leaves Lcd.text alone; the model that is being flushed may be another
    // one.
    LcdWriteCommand(LCD_CLEAR);
}

static void Hd44780Power(void *, int on)
{
    if (on)
        LcdInit();
    else
        LcdOff();
}

const LcdOps Hd44780Ops = {Hd44780Put, Hd44780DefineGlyph, Hd44780Clear, Hd44780Power};

void LcdFlush(void)
{
    if (Lcd.hand_over) {
        Lcd.hand_over(&Lcd.text);
        return;
    }
    /* The held line goes out; the wanted text keeps what lies below it. */
    LcdText sent = Lcd.text;
    LcdTextApplyHold(&sent);
    LcdTextFlush(&sent, &Hd44780Ops, 0);
    memcpy(Lcd.text.shown_text, sent.shown_text, sizeof Lcd.text.shown_text);
}

void LcdOff(void)
{
    // Without the LCD_DISPLAY_ON bit the controller blanks the display but keeps its memory.
    LcdWriteCommand(LCD_DISPLAY_CONTROL);
}
