/* How the HD44780 hangs on the parallel port, and the instructions the
 * driver sends. Needs no <windows.h>. */
#ifndef MIRABEAM_LCD_WIRING_H
#define MIRABEAM_LCD_WIRING_H

/* Register offsets from the port's base address. */
enum {
    LPT_DATA_REGISTER = 0,     /* pins 2..9: the display's data lines D0..D7 */
    LPT_CONTROL_REGISTER = 2
};

/* Control register bits. E and R/W sit on the port's inverted outputs
 * (Strobe, Auto Feed); RS on the direct one (Init). */
enum {
    LCD_CTRL_E_LOW = 0x01,       /* pin 1:  1 = E low, 0 = E high           */
    LCD_CTRL_WRITE = 0x02,       /* pin 14: 1 = R/W low (write), 0 = read    */
    LCD_CTRL_RS_DATA = 0x04,     /* pin 16: 1 = data register, 0 = instructions */
    LCD_CTRL_DATA_INPUT = 0x20,  /* no pin: data pins become inputs          */
    /* Lines whose register bit is the inverse of the line's level. */
    LCD_CTRL_INVERTED_LINES = LCD_CTRL_E_LOW | LCD_CTRL_WRITE
};

/* HD44780 instructions and fields (8-bit interface). */
enum {
    LCD_CLEAR = 0x01,
    LCD_RETURN_HOME = 0x02,
    LCD_ENTRY_MODE = 0x04,
    LCD_ENTRY_INCREMENT = 0x02,
    LCD_ENTRY_SHIFT = 0x01,
    LCD_DISPLAY_CONTROL = 0x08,
    LCD_DISPLAY_ON = 0x04,
    LCD_CURSOR_ON = 0x02,
    LCD_BLINK_ON = 0x01,
    LCD_SHIFT = 0x10,
    LCD_FUNCTION_SET = 0x20,
    LCD_FUNCTION_8BIT = 0x10,
    LCD_FUNCTION_2LINE = 0x08,
    LCD_FUNCTION_5X10 = 0x04,
    LCD_SET_CGRAM = 0x40,
    LCD_SET_DDRAM = 0x80,
    LCD_STATUS_BUSY = 0x80,
    LCD_STATUS_ADDRESS = 0x7F,
    LCD_SECOND_LINE = 0x40       /* DDRAM address of line 1               */
};

#endif
