/* LCD traffic per status update: port accesses the driver makes for a time
 * tick and for a full redraw, against the least the display needs (one
 * cursor command per run of changed characters and each changed character,
 * five port writes per write cycle; in busy-flag mode one status read, three
 * port writes and one port read, before each). Runs natively: the driver
 * against the simulated HD44780 on a simulated clock. */
#include <stdio.h>

#include "display/lcd.h"
#include "display/status_item.h"
#include "support/lcd_standin/hd44780_model.h"

static Hd44780 model;
static long long nowNs;
static unsigned writes, reads;

static unsigned Read(unsigned address)
{
    nowNs += 1000;  /* an ISA port access takes about a microsecond */
    ++reads;
    return Hd44780ReadPort(&model, address - 0x378, nowNs);
}

static void Write(unsigned address, unsigned value)
{
    nowNs += 1000;
    ++writes;
    Hd44780WritePort(&model, address - 0x378, value, nowNs);
}

static void SleepMs(unsigned ms) { nowNs += ms == 0 ? 500 : ms * 1070000LL; }
static unsigned long Microseconds(void) { return (unsigned long)(nowNs / 1000); }

static const PortApi port = {Read, Write};
static const LcdClock clock_ = {SleepMs, Microseconds};

struct Measure {
    unsigned writes, reads, instructions, characters;
};

template <class F> static Measure Count(F update)
{
    Hd44780Counters before = model.counters;
    unsigned w = writes, r = reads;
    update();
    return {writes - w, reads - r, model.counters.instructions - before.instructions,
            model.counters.characters - before.characters};
}

static void Report(const char *mode, const char *what, const Measure &m, bool busy_flag)
{
    unsigned cycles = m.instructions + m.characters;
    unsigned least_writes = cycles * (5 + (busy_flag ? 3 : 0));
    unsigned least_reads = busy_flag ? cycles : 0;
    printf("%-10s %-12s cursor+chars %2u+%-2u  port writes %4u (least %4u)  port reads %4u (least %4u)\n",
           mode, what, m.instructions, m.characters, m.writes, least_writes, m.reads, least_reads);
}

int main()
{
    for (int reads_back = 1; reads_back >= 0; --reads_back) {
        Hd44780Reset(&model, 2, 16, reads_back);
        Lcd.port = &port;
        Lcd.clock = &clock_;
        Lcd.port_base = 0x378;
        Lcd.busy_flag_mode = 0;
        LcdSetGeometry(0, 1);
        LcdInit();
        LcdLoadGlyphs(LcdGlyphs, LCD_GLYPH_COUNT);
        LcdClear();
        const char *mode = Lcd.busy_flag_mode ? "busy-flag" : "delay";
        nowNs += 10000000;
        Measure full = Count([] {
            ShowStatusItem(STATUS_TITLE, 1);
            ShowStatusItem(STATUS_CHAPTER, 12);
            ShowStatusItem(STATUS_TIME, PackStatusTime(12, 34, 56));
            ShowStatusItem(STATUS_PLAYMODE, PLAYMODE_PLAYING);
        });
        nowNs += 10000000;
        Measure tick = Count([] { ShowStatusItem(STATUS_TIME, PackStatusTime(12, 34, 57)); });
        nowNs += 10000000;
        Measure minute = Count([] { ShowStatusItem(STATUS_TIME, PackStatusTime(12, 35, 0)); });
        Report(mode, "full redraw", full, Lcd.busy_flag_mode);
        Report(mode, "time tick", tick, Lcd.busy_flag_mode);
        Report(mode, "minute tick", minute, Lcd.busy_flag_mode);
        if (model.fault_flags)
            printf("protocol fault: %s\n", model.first_fault);
    }
    return 0;
}
