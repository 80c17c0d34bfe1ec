/* A simulated HD44780 character LCD wired to a PC parallel port the way
 * Mirabeam's driver expects it, seen through the port's registers:
 *
 * - Control register (base + 2): bit 0 drives E through the port's inverted
 *   Strobe output (1 = E low), bit 1 drives R/W through inverted Auto Feed
 *   (1 = write), bit 2 is RS (1 = data register), bit 5 turns the port's data
 *   pins into inputs. Data register (base + 0): the display's D0..D7.
 * - A byte is latched on E's falling edge while R/W is write. While E is high
 *   with R/W read, the display drives the data lines with the busy flag and
 *   address counter (RS 0) or the RAM byte at the address counter (RS 1).
 * - The 8-bit instruction set: clear, return home, entry mode (increment or
 *   decrement), display on/off, function set (1 or 2 line addressing), CGRAM
 *   and DDRAM address; data writes into DDRAM or CGRAM at the address counter,
 *   which moves on as the controller's does (0x27 -> 0x40 -> 0x67 -> 0x00 in
 *   two-line addressing, 0x4F -> 0x00 in one-line addressing).
 * - A busy flag that stays set after each instruction for the data sheet's
 *   execution time at 270 kHz: 1.52 ms for clear and return home, 37 us for
 *   the others, 41 us for a data write. An instruction or byte latched while
 *   the controller is busy is lost.
 * - Panels of 1, 2 or 4 lines of 16, 20 or 24 characters: line 0 shows DDRAM
 *   from 0x00, line 1 from 0x40, line 2 from the width, line 3 from 0x40 plus
 *   the width (addresses past the two 40-byte DDRAM halves show nothing).
 *   Codes 0..15 show CGRAM characters (code & 7).
 * - Two port variants: data lines that read back (a bidirectional port, so
 *   the busy flag can be polled) and a port whose data register always reads
 *   0xFF (a port that cannot read, or no display at all).
 * - Protocol faults, flagged and counted: a byte latched while busy, R/W or
 *   RS changed in the write that moves E or while E is high, E raised for a
 *   read while the port drives the data lines or a byte latched while the
 *   port's data pins are inputs, a DDRAM address that does not exist, an
 *   instruction that is not simulated (4-bit interface, shift). The very first
 *   control write only moves the register from its power-on state.
 *
 * Time is given by the caller in nanoseconds, so the model runs against a
 * real clock (in a process, or as the inpout32.dll stand-in) and against a
 * simulated one (native tests). The record is plain data with no pointers:
 * the stand-in library keeps it in shared memory that tests read. */
#ifndef MIRABEAM_TEST_HD44780_MODEL_H
#define MIRABEAM_TEST_HD44780_MODEL_H

enum {
    HD_DDRAM_SIZE = 128,
    HD_CGRAM_SIZE = 64,
    HD_CLEAR_NS = 1520000,
    HD_INSTRUCTION_NS = 37000,
    HD_DATA_NS = 41000
};

enum Hd44780Fault {
    HD_FAULT_WRITE_WHILE_BUSY = 0x01,
    HD_FAULT_SETUP = 0x02,          /* R/W or RS moved together with E or while E is high */
    HD_FAULT_DIRECTION = 0x04,      /* both sides drive the data lines, or neither */
    HD_FAULT_ADDRESS = 0x08,        /* DDRAM address that does not exist */
    HD_FAULT_INSTRUCTION = 0x10     /* not simulated: 4-bit interface, shift */
};

struct Hd44780Counters {
    unsigned port_writes;    /* writes to the data or control register */
    unsigned instructions;   /* instructions latched and carried out    */
    unsigned characters;     /* data bytes latched and stored           */
    unsigned status_reads;   /* busy flag reads (E raised for a read, RS 0) */
    unsigned busy_reads;     /* ... of which found the controller busy  */
    unsigned faults;
};

struct Hd44780 {
    /* the panel and the port */
    int lines, width;
    int reads_back;
    /* port registers */
    int control_written;
    unsigned control, data;
    /* controller */
    unsigned char ddram[HD_DDRAM_SIZE];
    unsigned char cgram[HD_CGRAM_SIZE];
    unsigned address;
    int address_in_cgram;
    int increment;
    int display_on, cursor_on, blink_on;
    int two_line;
    long long busy_until_ns;
    unsigned last_instruction;
    /* what the tests read */
    unsigned fault_flags;
    char first_fault[80];
    Hd44780Counters counters;
};

/* Power-on state of a panel (lines 1, 2 or 4; width 16, 20 or 24). */
void Hd44780Reset(Hd44780 *lcd, int lines, int width, int reads_back);
/* Port register access; offset 0 data, 2 control (others are ignored). */
void Hd44780WritePort(Hd44780 *lcd, unsigned offset, unsigned value, long long now_ns);
unsigned Hd44780ReadPort(Hd44780 *lcd, unsigned offset, long long now_ns);
int Hd44780Busy(const Hd44780 *lcd, long long now_ns);

/* The characters line shows, width of them; a custom character appears as
 * its CGRAM number 0..7. Returns the count written (at most size). */
int Hd44780LineText(const Hd44780 *lcd, int line, char *out, int size);
/* The DDRAM address shown at line, column, or -1 when it does not exist. */
int Hd44780CellAddress(const Hd44780 *lcd, int line, int column);

#endif
