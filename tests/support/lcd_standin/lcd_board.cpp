/* The simulated displays of the LPT ports in shared memory (lcd_board.h). */
#include <windows.h>

#include "lcd_board.h"

// In the order of LcdBoard::display, as DisplayAt() uses one index for both.
static const unsigned kBases[LCD_BOARD_PORTS] = {0x378, 0x278, 0x3BC};
static const unsigned kMagic = 0x4C434442;

static HANDLE section;
static LcdBoard *board;

static long long NowNs(void)
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    // Whole seconds and the remainder are converted apart so the product stays within 64 bits. At
    // 10 MHz, 25,000,000 ticks give 2 s plus 5,000,000 ticks, so 2,500,000,000 ns.
    return now.QuadPart / frequency.QuadPart * 1000000000LL +
           now.QuadPart % frequency.QuadPart * 1000000000LL / frequency.QuadPart;
}

LcdBoard *LcdBoardShared(void)
{
    if (board)
        return board;
    // This opens the section if another process has already created it. The handle and the view
    // are kept, so later calls return the cached pointer.
    section = CreateFileMappingA(INVALID_HANDLE_VALUE, 0, PAGE_READWRITE, 0, sizeof(LcdBoard),
                                 LCD_BOARD_SECTION);
    if (!section)
        return 0;
    board = (LcdBoard *)MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LcdBoard));
    // A new section is filled with zeros, so the mark is missing and the panels are set up; a
    // process that finds the mark keeps the displays as they are.
    if (board && board->magic != kMagic) {
        for (int i = 0; i < LCD_BOARD_PORTS; ++i)
            Hd44780Reset(&board->display[i], 2, 16, 1);
        board->stray_writes = board->stray_reads = 0;
        board->magic = kMagic;
    }
    return board;
}

/* The display whose registers hold address, and the register's offset. */
static Hd44780 *DisplayAt(unsigned address, unsigned *offset)
{
    LcdBoard *b = LcdBoardShared();
    if (!b)
        return 0;
    // Each port covers three addresses: 0x27A is offset 2 of the second display.
    for (int i = 0; i < LCD_BOARD_PORTS; ++i)
        if (address >= kBases[i] && address < kBases[i] + 3) {
            *offset = address - kBases[i];
            return &b->display[i];
        }
    return 0;
}

unsigned LcdBoardRead(unsigned port)
{
    unsigned offset;
    Hd44780 *lcd = DisplayAt(port, &offset);
    if (!lcd) {
        // When the section could not be mapped there is nowhere to count the access.
        if (board)
            ++board->stray_reads;
        return 0xFF;
    }
    return Hd44780ReadPort(lcd, offset, NowNs());
}

void LcdBoardWrite(unsigned port, unsigned value)
{
    unsigned offset;
    Hd44780 *lcd = DisplayAt(port, &offset);
    if (!lcd) {
        if (board)
            ++board->stray_writes;
        return;
    }
    Hd44780WritePort(lcd, offset, value, NowNs());
}
