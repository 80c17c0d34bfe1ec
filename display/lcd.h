/* The HD44780 character LCD on the parallel port, and its text model: text is
 * written into WantedText and a flush sends only what differs from ShownText.
 * Needs no <windows.h>: the port and the clock come in as operation tables. */
#ifndef MIRABEAM_LCD_H
#define MIRABEAM_LCD_H

#include "display/port_access.h"

enum { LCD_MAX_LINES = 4, LCD_MAX_WIDTH = 24, LCD_FORMAT_SIZE = 40, LCD_GLYPH_ROWS = 8 };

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
    int width_index;          /* DisplayWidth: 0, 1, 2 -> 16, 20, 24            */
    int lines_index;          /* DisplayLines: 0, 1, 2 -> 1, 2, 4               */
    int width, lines;         /* characters per line and lines, from the indexes */
    int busy_flag_mode;       /* the busy flag can be read back                 */
    char wanted_text[LCD_MAX_LINES][LCD_MAX_WIDTH];
    char shown_text[LCD_MAX_LINES][LCD_MAX_WIDTH];
};
extern LcdDisplay Lcd;

/* Custom characters 0 (play triangle) and 1 (pause bars), 8 rows each. The
 * controller shows CGRAM character k for code k + 8 too; text uses those
 * codes, because a zero code would end a formatted text. */
extern const unsigned char LcdGlyphs[2 * LCD_GLYPH_ROWS];
enum { LCD_GLYPH_COUNT = 2, LCD_CODE_PLAY = 8, LCD_CODE_PAUSE = 9 };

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
/* Sets the geometry from the setting indexes; an index out of range counts
 * as 0 (16 characters, 1 line). */
void LcdSetGeometry(int width_index, int lines_index);

void LcdWriteCommand(unsigned char command);
void LcdWriteData(unsigned char data);
unsigned char LcdReadStatus(void);
void LcdWaitReady(void);
void LcdInit(void);
void LcdLoadGlyphs(const unsigned char *bitmaps, int count);
void LcdClear(void);
void LcdSetCursor(int line, int column);
/* Formats (bounded) into WantedText at line, column; sends nothing. */
void LcdPrint(int line, int column, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
void LcdFlush(void);
void LcdOff(void);

#endif
