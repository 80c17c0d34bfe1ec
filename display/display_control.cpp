#include <windows.h>
#include <mmsystem.h>
#include <stdio.h>

#include "core/settings.h"
#include "display/display.h"
#include "display/display_slots.h"
#include "display/lcd.h"
#include "display/lcd_writer.h"
#include "display/marquee.h"
#include "display/module_commands.h"
#include "display/name_source.h"
#include "display/now_playing.h"
#include "display/port_access.h"
#include "display/serial_display.h"

DisplaySlots DisplayHooks;

/* DisplayPort of the display that runs, 0 while none does: the stop
 * switches off what was started, whatever the setting says by then. */
static int runningPort;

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

/* The pairing code on the bottom line, "" for none. */
static char shownCode[LCD_CODE_LINE_MAX + 1];

/* Holds the bottom line for the shown code at the geometry of Lcd.text. */
static void HoldCodeLine(void)
{
    char line[LCD_CODE_LINE_MAX + 1];
    LcdCodeLine(shownCode, Lcd.text.width, line, sizeof line);
    LcdTextHoldBottom(&Lcd.text, shownCode[0] ? line : 0);
}

void DisplayShowCode(const char *code)
{
    snprintf(shownCode, sizeof shownCode, "%s", code ? code : "");
    HoldCodeLine();
    if (runningPort)
        LcdFlush();
}

static const LcdClock windowsClock = {SleepMs, Microseconds};

const char *DisplayComPortUser(int display_port)
{
    if (!IsSerialDisplayPort(display_port) || !DisplayHooks.com_port_user)
        return 0;
    return DisplayHooks.com_port_user(display_port - DISPLAY_PORT_COM1 + 1);
}

static int StartParallel(void)
{
    unsigned base = LcdPortBaseFor(DisplayPort);
    const PortApi *port = DisplayPortAccess();
    if (!base || !port)
        return 0;
    Lcd.port = port;
    Lcd.clock = &windowsClock;
    Lcd.port_base = base;
    LcdInit();
    LcdLoadGlyphs(LcdGlyphs, LCD_GLYPH_COUNT);
    LcdClear();
    /* Without its thread the display is written from here, as it comes. */
    if (LcdWriterStart(NameLine(Lcd.text.lines_index, DisplayName)))
        Lcd.hand_over = LcdWriterHandOver;
    return 1;
}

/* A port that the selected remote reads is left to it. */
static int StartSerial(void)
{
    if (DisplayComPortUser(DisplayPort))
        return 0;
    LcdTextBlank(&Lcd.text);
    if (!SerialDisplayStart(DisplayPort - DISPLAY_PORT_COM1 + 1, ModuleBaudRate(DisplayBaud),
                            &Lcd.text, NameLine(Lcd.text.lines_index, DisplayName)))
        return 0;
    Lcd.hand_over = SerialDisplayHandOver;
    return 1;
}

/* The parallel display whose writer had not ended when it was stopped: its
 * port, clock and base stay set for that writer, which may still be
 * writing, and nothing starts on any port before it has ended. 0: none. */
static int heldPort;
/* Tries the start again while a held writer has not ended. */
static UINT_PTR retryTimer;

/* Texts wanted while a held writer owns the port go nowhere. */
static void DiscardText(const LcdText *)
{
}

/* Stops the parallel display's writer, waiting at most wait_ms, then
 * clears the display and switches it off, and frees the port. 1 when it
 * has; 0 while the writer still owns the port (the display is held). */
static int ReleaseParallel(unsigned wait_ms)
{
    if (!LcdWriterStop(wait_ms)) {
        Lcd.hand_over = DiscardText;
        return 0;
    }
    Lcd.hand_over = 0;
    LcdClear();
    LcdOff();
    Lcd.port = 0;
    Lcd.clock = 0;
    heldPort = 0;
    return 1;
}

static void CALLBACK RetryStart(HWND, UINT, UINT_PTR, DWORD)
{
    if (heldPort && !ReleaseParallel(0))
        return;
    KillTimer(0, retryTimer);
    retryTimer = 0;
    DisplayStart();
}

void DisplayStart(void)
{
    if (runningPort)
        return;
    if (heldPort && !ReleaseParallel(0)) {
        if (!retryTimer)
            retryTimer = SetTimer(0, 0, DISPLAY_POLL_MS, RetryStart);
        return;
    }
    if (DisplayPort == 0)
        return;
    LcdSetGeometry(DisplayWidth, DisplayLines);
    HoldCodeLine();
    NowPlayingReset();
    if (!(IsSerialDisplayPort(DisplayPort) ? StartSerial() : StartParallel()))
        return;
    runningPort = DisplayPort;
    NowPlayingWant(NOW_PLAYING_FOR_STATUS_DISPLAY, 1);
}

void DisplayStop(void)
{
    if (IsSerialDisplayPort(runningPort))
        SerialDisplayStop();
    else if (runningPort && Lcd.port)
        heldPort = runningPort;
    runningPort = 0;
    if (!heldPort || ReleaseParallel(LCD_WRITER_STOP_LIMIT_MS)) {
        Lcd.port = 0;
        Lcd.clock = 0;
        Lcd.hand_over = 0;
    }
    if (retryTimer) {
        KillTimer(0, retryTimer);
        retryTimer = 0;
    }
    NowPlayingReset();
    NowPlayingWant(NOW_PLAYING_FOR_STATUS_DISPLAY, 0);
}
