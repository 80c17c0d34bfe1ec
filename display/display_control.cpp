#include <windows.h>
#include <mmsystem.h>

#include "core/settings.h"
#include "display/display.h"
#include "display/lcd.h"
#include "display/port_access.h"

static UINT_PTR pollTimer;

static void SleepMs(unsigned ms)
{
    Sleep(ms);
}

/* Microseconds from the performance counter, or from the multimedia timer
 * where the hardware has no such counter. */
static unsigned long Microseconds(void)
{
    static LONGLONG frequency = -1;
    if (frequency < 0) {
        LARGE_INTEGER f;
        frequency = QueryPerformanceFrequency(&f) ? f.QuadPart : 0;
    }
    LARGE_INTEGER now;
    if (frequency > 0 && QueryPerformanceCounter(&now))
        return (unsigned long)(now.QuadPart / frequency * 1000000 +
                               now.QuadPart % frequency * 1000000 / frequency);
    return timeGetTime() * 1000ul;
}

static const LcdClock windowsClock = {SleepMs, Microseconds};

void DisplayStart(void)
{
    if (DisplayPort == 0)
        return;
    unsigned base = LcdPortBaseFor(DisplayPort);
    const PortApi *port = DisplayPortAccess();
    if (!base || !port)
        return;
    Lcd.port = port;
    Lcd.clock = &windowsClock;
    Lcd.port_base = base;
    LcdSetGeometry(DisplayWidth, DisplayLines);
    LcdInit();
    LcdLoadGlyphs(LcdGlyphs, LCD_GLYPH_COUNT);
    LcdClear();
    pollTimer = SetTimer(0, 0, DISPLAY_POLL_MS, PollPlayerStatus);
}

void DisplayStop(void)
{
    if (DisplayPort != 0 && Lcd.port)
        LcdOff();
    if (pollTimer) {
        KillTimer(0, pollTimer);
        pollTimer = 0;
    }
}
