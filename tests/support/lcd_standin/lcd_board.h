/* The inpout32.dll stand-in: a port driver library whose Inp32 and Out32 reach
 * simulated HD44780 displays (hd44780_model.h) instead of hardware, one on
 * each of LPT1 (0x378), LPT2 (0x278) and LPT3 (0x3BC). The displays live in a
 * named shared memory section, so a test that loads the same library reads
 * and configures what the program's copy drives. Accesses to any other I/O
 * address are counted as stray. The query functions below are the tests'
 * side; the program only calls Inp32 and Out32. */
#ifndef MIRABEAM_TEST_LCD_BOARD_H
#define MIRABEAM_TEST_LCD_BOARD_H

#include "hd44780_model.h"

#define LCD_BOARD_SECTION "MirabeamLcdStandInBoard"

enum { LCD_BOARD_PORTS = 3 };

struct LcdBoard {
    unsigned magic;
    Hd44780 display[LCD_BOARD_PORTS];  /* LPT1, LPT2, LPT3 */
    unsigned stray_writes, stray_reads;
};

/* The displays in the named section (created with three 2 x 16 panels that
 * read back, when it does not exist yet), and port access to them with the
 * real clock. */
LcdBoard *LcdBoardShared(void);
unsigned LcdBoardRead(unsigned port);
void LcdBoardWrite(unsigned port, unsigned value);

extern "C" {
/* Test side (cdecl, undecorated). lpt is 1..3. */
typedef void (*LcdStandInConfigureProc)(int lpt, int lines, int width, int reads_back);
typedef int (*LcdStandInSnapshotProc)(LcdBoard *out);
}

#endif
