/*
 * Port writes drive a small state machine: the data register is merely held, while control writes
 * are compared with the previous value to find the edges of E. A falling edge in write mode
 * latches the held byte, which is either executed as an instruction or stored in RAM, and each
 * sets the time until which the controller is busy. Reads derive their answer from the same state
 * without changing it. Broken protocol rules are recorded as faults and the model carries on.
 * Hd44780Reset() must come first, and the caller's times should come from one clock that does not
 * run backwards.
 */
#include "hd44780_model.h"

#include <stdio.h>
#include <string.h>

enum {
    E_LOW = 0x01, WRITE = 0x02, RS = 0x04, DATA_INPUT = 0x20,
    DISPLAY_LINES = WRITE | RS  /* lines whose level must hold while E moves or is high */
};

static int EHigh(unsigned control) { return !(control & E_LOW); }

static void Fault(Hd44780 *lcd, unsigned fault, const char *what)
{
    // The text describes the first fault only, while flags and count gather all of them. The
    // control value shown is the old one for faults WriteControl() finds before storing the new
    // value, and the new one for faults from Latch().
    if (!lcd->fault_flags)
        snprintf(lcd->first_fault, sizeof lcd->first_fault, "%s (control %02X, data %02X)", what,
                 lcd->control, lcd->data);
    lcd->fault_flags |= fault;
    ++lcd->counters.faults;
}

void Hd44780Reset(Hd44780 *lcd, int lines, int width, int reads_back)
{
    memset(lcd, 0, sizeof *lcd);
    lcd->lines = lines;
    lcd->width = width;
    lcd->reads_back = reads_back;
    // Blank cells are spaces, not zeros, since code 0 would show a custom character. The zeroed
    // busy time leaves the controller ready at once.
    memset(lcd->ddram, ' ', sizeof lcd->ddram);
    lcd->increment = 1;
    lcd->two_line = 0;  /* the internal reset leaves one-line addressing */
}

int Hd44780Busy(const Hd44780 *lcd, long long now_ns)
{
    return now_ns < lcd->busy_until_ns;
}

static int ValidDdram(const Hd44780 *lcd, unsigned address)
{
    // Both modes have 80 cells: 0x00..0x27 and 0x40..0x67 with two lines, 0x00..0x4F with one.
    if (lcd->two_line)
        return address < 0x28 || (address >= 0x40 && address < 0x68);
    return address < 0x50;
}

static void StepAddress(Hd44780 *lcd)
{
    if (lcd->address_in_cgram) {
        // Adding 63 modulo 64 steps back by one without the unsigned value going below zero: 0
        // becomes 63.
        lcd->address = (lcd->address + (lcd->increment ? 1 : HD_CGRAM_SIZE - 1)) % HD_CGRAM_SIZE;
        return;
    }
    unsigned a = lcd->address;
    if (lcd->increment) {
        if (!lcd->two_line)
            a = a >= 0x4F ? 0 : a + 1;
        else
            a = a == 0x27 ? 0x40 : a >= 0x67 ? 0 : a + 1;
    } else {
        if (!lcd->two_line)
            a = a == 0 ? 0x4F : a - 1;
        else
            a = a == 0x40 ? 0x27 : a == 0 ? 0x67 : a - 1;
    }
    lcd->address = a;
}

static void Execute(Hd44780 *lcd, unsigned b, long long now_ns)
{
    long long takes = HD_INSTRUCTION_NS;
    ++lcd->counters.instructions;
    lcd->last_instruction = b;
    // The highest set bit selects the instruction, so the tests must go from bit 7 down. 0x38
    // stops at bit 5 and sets two-line addressing; its lower bits are parameters. Zero matches no
    // branch but still takes the ordinary instruction time.
    if (b & 0x80) {
        lcd->address = b & 0x7F;
        lcd->address_in_cgram = 0;
        // The address is kept even when it faults; Store() checks it again before writing.
        if (!ValidDdram(lcd, lcd->address))
            Fault(lcd, HD_FAULT_ADDRESS, "DDRAM address that does not exist");
    } else if (b & 0x40) {
        lcd->address = b & 0x3F;
        lcd->address_in_cgram = 1;
    } else if (b & 0x20) {
        if (!(b & 0x10))
            Fault(lcd, HD_FAULT_INSTRUCTION, "4-bit interface is not simulated");
        lcd->two_line = (b & 0x08) != 0;
    } else if (b & 0x10) {
        Fault(lcd, HD_FAULT_INSTRUCTION, "cursor or display shift is not simulated");
    } else if (b & 0x08) {
        lcd->display_on = (b & 0x04) != 0;
        lcd->cursor_on = (b & 0x02) != 0;
        lcd->blink_on = (b & 0x01) != 0;
    } else if (b & 0x04) {
        lcd->increment = (b & 0x02) != 0;
        if (b & 0x01)
            Fault(lcd, HD_FAULT_INSTRUCTION, "display shift on entry is not simulated");
    } else if (b & 0x02) {
        lcd->address = 0;
        lcd->address_in_cgram = 0;
        takes = HD_CLEAR_NS;
    } else if (b & 0x01) {
        memset(lcd->ddram, ' ', sizeof lcd->ddram);
        lcd->address = 0;
        lcd->address_in_cgram = 0;
        // Clear also sets the direction back to increment, which return home leaves alone.
        lcd->increment = 1;
        takes = HD_CLEAR_NS;
    }
    lcd->busy_until_ns = now_ns + takes;
}

static void Store(Hd44780 *lcd, unsigned b, long long now_ns)
{
    ++lcd->counters.characters;
    // CGRAM keeps the low five bits, one per dot of a character row: 0xFF is stored as 0x1F.
    if (lcd->address_in_cgram)
        lcd->cgram[lcd->address] = (unsigned char)(b & 0x1F);
    else if (ValidDdram(lcd, lcd->address))
        lcd->ddram[lcd->address] = (unsigned char)b;
    else
        Fault(lcd, HD_FAULT_ADDRESS, "data written to a DDRAM address that does not exist");
    StepAddress(lcd);
    lcd->busy_until_ns = now_ns + HD_DATA_NS;
}

static void Latch(Hd44780 *lcd, unsigned control, long long now_ns)
{
    if (control & DATA_INPUT) {
        Fault(lcd, HD_FAULT_DIRECTION, "byte latched while the port's data pins are inputs");
        return;
    }
    // The lost byte changes neither the RAM nor the address, and does not extend the busy time.
    if (Hd44780Busy(lcd, now_ns)) {
        Fault(lcd, HD_FAULT_WRITE_WHILE_BUSY, "byte latched while the controller is busy");
        return;
    }
    if (control & RS)
        Store(lcd, lcd->data & 0xFF, now_ns);
    else
        Execute(lcd, lcd->data & 0xFF, now_ns);
}

static void WriteControl(Hd44780 *lcd, unsigned value, long long now_ns)
{
    // The zeroed register would decode as E high, so comparing a first write of 0x03 with it would
    // report R/W moving together with E.
    if (!lcd->control_written) {
        lcd->control_written = 1;
        lcd->control = value;
        return;
    }
    unsigned old = lcd->control;
    int e_was = EHigh(old), e_is = EHigh(value);
    int lines_moved = ((old ^ value) & DISPLAY_LINES) != 0;
    // From 0x03, writing 0x02 raises E cleanly, but 0x06 raises it and changes RS in one write,
    // which is a fault.
    if ((e_was || e_is) && lines_moved)
        Fault(lcd, HD_FAULT_SETUP,
              e_was != e_is ? "R/W or RS changed in the write that moves E"
                            : "R/W or RS changed while E is high");
    // Status reads are counted on the rising edge, so reading the port several times during one
    // pulse counts once.
    if (!e_was && e_is && !(value & WRITE)) {
        if (!(value & DATA_INPUT))
            Fault(lcd, HD_FAULT_DIRECTION, "E raised for a read while the port drives the data lines");
        if (!(value & RS)) {
            ++lcd->counters.status_reads;
            if (Hd44780Busy(lcd, now_ns))
                ++lcd->counters.busy_reads;
        }
    }
    lcd->control = value;
    if (e_was && !e_is) {
        // The old value holds the R/W and RS levels that applied while E was high, so it decides
        // what the falling edge does.
        if (old & WRITE)
            Latch(lcd, old, now_ns);
        else if (old & RS)
            StepAddress(lcd);  /* a data read moves the address counter on */
    }
}

void Hd44780WritePort(Hd44780 *lcd, unsigned offset, unsigned value, long long now_ns)
{
    value &= 0xFF;
    if (offset == 0) {
        ++lcd->counters.port_writes;
        lcd->data = value;
    } else if (offset == 2) {
        ++lcd->counters.port_writes;
        WriteControl(lcd, value, now_ns);
    }
}

unsigned Hd44780ReadPort(Hd44780 *lcd, unsigned offset, long long now_ns)
{
    if (offset == 2)
        return lcd->control | 0xC0;  /* unused bits read high */
    if (offset != 0 || !lcd->reads_back)
        return 0xFF;
    if (!(lcd->control & DATA_INPUT))
        return lcd->data;  /* the port reads its own output back */
    if (!EHigh(lcd->control) || (lcd->control & WRITE))
        return 0xFF;       /* nobody drives the lines */
    // Bit 7 is the busy flag and the rest is the address counter: busy at 0x45 reads as 0xC5.
    if (!(lcd->control & RS))
        return (Hd44780Busy(lcd, now_ns) ? 0x80u : 0u) | (lcd->address & 0x7F);
    // Reading leaves the address alone; it moves when E falls, so repeated reads in one pulse
    // return the same byte.
    return lcd->address_in_cgram ? lcd->cgram[lcd->address] : lcd->ddram[lcd->address & 0x7F];
}

int Hd44780CellAddress(const Hd44780 *lcd, int line, int column)
{
    if (line < 0 || line >= lcd->lines || column < 0 || column >= lcd->width)
        return -1;
    int address = column + ((line & 1) ? 0x40 : 0) + ((line & 2) ? lcd->width : 0);
    return ValidDdram(lcd, (unsigned)address) ? address : -1;
}

int Hd44780LineText(const Hd44780 *lcd, int line, char *out, int size)
{
    int n = 0;
    for (int column = 0; column < lcd->width && n < size; ++column) {
        int address = Hd44780CellAddress(lcd, line, column);
        unsigned char code = address < 0 ? ' ' : lcd->ddram[address];
        // Codes 8..15 repeat 0..7, so 9 is returned as 1. No terminator is added; the caller must
        // use the count.
        out[n++] = (char)(code < 16 ? code & 7 : code);
    }
    return n;
}
