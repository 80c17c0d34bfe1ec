/* The HD44780 character LCD on the parallel port, and the status text that
 * every driver shows: text is written into the wanted text and a flush sends
 * only what differs from the shown text (display/text_model.h). Needs no
 * <windows.h>: the port and the clock come in as operation tables. */
#ifndef MIRABEAM_LCD_H
#define MIRABEAM_LCD_H

#include "display/port_access.h"
#include "display/text_model.h"

enum { LCD_FORMAT_SIZE = 40 };

/* The clock the writes are paced by. */
struct LcdClock {
    void (*sleep_ms)(unsigned ms);        /* 0 gives up the time slice        */
    unsigned long (*microseconds)(void);  /* free-running count, may wrap     */
};

/* Run-time state of the one display. */
struct LcdDisplay {
    const PortApi *port;      /* null: nothing is sent                          */
    const LcdClock *clock;
    unsigned port_base;       /* data register; control register at + 2         */
    int busy_flag_mode;       /* the busy flag can be read back                 */
    LcdText text;             /* the status text, whichever driver shows it     */
    /* Null: LcdFlush sends the changes to the HD44780. Otherwise the driver
     * that shows the text (the serial module) is handed the text instead. */
    void (*hand_over)(const LcdText *text);
};
extern LcdDisplay Lcd;

/* The HD44780's operations for the text model. The controller shows CGRAM
 * character k for code k + 8 too, so the glyph codes go out unchanged. */
extern const LcdOps Hd44780Ops;

/* Pacing bounds. Delay mode sleeps after every write, longer after clear and
 * return home (1.52 ms in the data sheet). The busy wait gives up after at
 * least LCD_BUSY_POLLS polls and LCD_BUSY_WAIT_MIN_US, or at
 * LCD_BUSY_WAIT_MAX_US whatever the count. */
enum {
    LCD_DELAY_MS = 1,
    LCD_SLOW_DELAY_MS = 2,
    LCD_BUSY_POLLS = 1000,
    LCD_BUSY_WAIT_MIN_US = 2000,
    LCD_BUSY_WAIT_MAX_US = 4000,
    LCD_BUSY_POLL_CAP = 100000  /* a clock that stands still */
};

/* I/O address of the data register for DisplayPort 1..3; 0 for any other. */
unsigned LcdPortBaseFor(int display_port);
/* Sets the geometry of Lcd.text (see LcdTextSetGeometry). */
void LcdSetGeometry(int width_index, int lines_index);

void LcdWriteCommand(unsigned char command);
void LcdWriteData(unsigned char data);
unsigned char LcdReadStatus(void);
void LcdWaitReady(void);
void LcdInit(void);
void LcdLoadGlyphs(const unsigned char *bitmaps, int count);
void LcdClear(void);
void LcdSetCursor(int line, int column);
/* Formats (bounded) into the wanted text at line, column; sends nothing. */
void LcdPrint(int line, int column, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
/* Sends the changes (or hands the text over, see hand_over). */
void LcdFlush(void);
void LcdOff(void);

#endif
