/* inpout32.dll stand-in: see lcd_board.h. */
#include <windows.h>

#include "lcd_board.h"

extern "C" {

short WINAPI Inp32(short port)
{
    // Going through unsigned short keeps port addresses from 0x8000 up from being sign-extended.
    return (short)LcdBoardRead((unsigned short)port);
}

void WINAPI Out32(short port, short value)
{
    LcdBoardWrite((unsigned short)port, (unsigned)value & 0xFF);
}

void LcdStandInConfigure(int lpt, int lines, int width, int reads_back)
{
    LcdBoard *b = LcdBoardShared();
    if (b && lpt >= 1 && lpt <= LCD_BOARD_PORTS)
        Hd44780Reset(&b->display[lpt - 1], lines, width, reads_back);
    // The stray counts are cleared even when lpt is out of range and no display is reset.
    if (b)
        b->stray_writes = b->stray_reads = 0;
}

int LcdStandInSnapshot(LcdBoard *out)
{
    LcdBoard *b = LcdBoardShared();
    // On failure out is left untouched.
    if (!b)
        return 0;
    CopyMemory(out, b, sizeof *out);
    return 1;
}

}  // extern "C"

