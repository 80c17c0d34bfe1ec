/* inpout32.dll stand-in: see lcd_board.h. */
#include <windows.h>

#include "lcd_board.h"

static const unsigned kBases[LCD_BOARD_PORTS] = {0x378, 0x278, 0x3BC};
static const unsigned kMagic = 0x4C434442;

static HANDLE section;
static LcdBoard *board;

static long long NowNs(void)
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return now.QuadPart / frequency.QuadPart * 1000000000LL +
           now.QuadPart % frequency.QuadPart * 1000000000LL / frequency.QuadPart;
}

static LcdBoard *Board(void)
{
    if (board)
        return board;
    section = CreateFileMappingA(INVALID_HANDLE_VALUE, 0, PAGE_READWRITE, 0, sizeof(LcdBoard),
                                 LCD_BOARD_SECTION);
    if (!section)
        return 0;
    board = (LcdBoard *)MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LcdBoard));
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
    LcdBoard *b = Board();
    if (!b)
        return 0;
    for (int i = 0; i < LCD_BOARD_PORTS; ++i)
        if (address >= kBases[i] && address < kBases[i] + 3) {
            *offset = address - kBases[i];
            return &b->display[i];
        }
    return 0;
}

extern "C" {

short WINAPI Inp32(short port)
{
    unsigned offset;
    Hd44780 *lcd = DisplayAt((unsigned short)port, &offset);
    if (!lcd) {
        if (board)
            ++board->stray_reads;
        return 0xFF;
    }
    return (short)Hd44780ReadPort(lcd, offset, NowNs());
}

void WINAPI Out32(short port, short value)
{
    unsigned offset;
    Hd44780 *lcd = DisplayAt((unsigned short)port, &offset);
    if (!lcd) {
        if (board)
            ++board->stray_writes;
        return;
    }
    Hd44780WritePort(lcd, offset, (unsigned)value & 0xFF, NowNs());
}

void LcdStandInConfigure(int lpt, int lines, int width, int reads_back)
{
    LcdBoard *b = Board();
    if (b && lpt >= 1 && lpt <= LCD_BOARD_PORTS)
        Hd44780Reset(&b->display[lpt - 1], lines, width, reads_back);
    if (b)
        b->stray_writes = b->stray_reads = 0;
}

int LcdStandInSnapshot(LcdBoard *out)
{
    LcdBoard *b = Board();
    if (!b)
        return 0;
    CopyMemory(out, b, sizeof *out);
    return 1;
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_DETACH && board) {
        UnmapViewOfFile(board);
        CloseHandle(section);
    }
    return TRUE;
}
