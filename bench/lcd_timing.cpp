/* Time per time-tick update (ShowStatusItem of a new time: one cursor
 * command and one character) in busy-flag mode and in delay mode, measured
 * with the performance counter under Wine, the driver reaching the
 * simulated HD44780 through the inpout32.dll stand-in beside this program. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include "display/lcd.h"
#include "display/port_access.h"
#include "display/status_item.h"
#include "support/lcd_standin/lcd_board.h"

static LARGE_INTEGER frequency;

static double Seconds(void)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

static void SleepMs(unsigned ms) { Sleep(ms); }
static unsigned long Microseconds(void) { return (unsigned long)(Seconds() * 1e6); }
static const LcdClock windowsClock = {SleepMs, Microseconds};

static int Compare(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

int main()
{
    QueryPerformanceFrequency(&frequency);
    const PortApi *port = DisplayPortAccess();
    HMODULE library = GetModuleHandleA("inpout32.dll");
    LcdStandInConfigureProc configure =
        library ? (LcdStandInConfigureProc)GetProcAddress(library, "LcdStandInConfigure") : 0;
    LcdStandInSnapshotProc snapshot =
        library ? (LcdStandInSnapshotProc)GetProcAddress(library, "LcdStandInSnapshot") : 0;
    if (!port || !configure || !snapshot) {
        printf("the inpout32.dll stand-in is not beside the program\n");
        return 1;
    }
    enum { TICKS = 200 };
    for (int reads_back = 1; reads_back >= 0; --reads_back) {
        configure(1, 2, 16, reads_back);
        Lcd.port = port;
        Lcd.clock = &windowsClock;
        Lcd.port_base = 0x378;
        Lcd.busy_flag_mode = 0;
        LcdSetGeometry(0, 1);
        LcdInit();
        LcdLoadGlyphs(LcdGlyphs, LCD_GLYPH_COUNT);
        LcdClear();
        static double took[TICKS];
        for (int i = 0; i < TICKS; ++i) {
            Sleep(2);  /* ticks come 500 ms apart: the display is idle */
            double start = Seconds();
            ShowStatusItem(STATUS_TIME, PackStatusTime(1, 2, (unsigned)(i % 60)));
            took[i] = Seconds() - start;
        }
        qsort(took, TICKS, sizeof took[0], Compare);
        LcdBoard board;
        snapshot(&board);
        printf("%-9s time tick: median %8.1f us, 99th percentile %8.1f us, max %8.1f us%s\n",
               Lcd.busy_flag_mode ? "busy-flag" : "delay", took[TICKS / 2] * 1e6,
               took[TICKS * 99 / 100] * 1e6, took[TICKS - 1] * 1e6,
               board.display[0].fault_flags ? "  (protocol fault!)" : "");
    }
    return 0;
}
