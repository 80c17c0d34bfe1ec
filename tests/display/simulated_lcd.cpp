/*
 * Connects the LCD driver's port and clock tables to a simulated panel, so that port accesses and
 * sleeps move one simulated time forward. The callbacks take no context argument and find their
 * panel through rig, which the constructor sets and the destructor clears; one SimulatedLcd can
 * therefore be in use at a time. Start then runs the driver's own initialisation through these
 * callbacks, and the tests look at the panel's text or at the trace.
 */
#include "simulated_lcd.h"

#include <stdio.h>

static SimulatedLcd *rig;
static const unsigned kBase = 0x378;

static unsigned Read(unsigned address)
{
    rig->now_ns += rig->access_ns;
    unsigned value = Hd44780ReadPort(&rig->model, address - kBase, rig->now_ns);
    // Reads of other addresses cost time but leave no trace entry.
    if (address == kBase)
        rig->trace.push_back({'R', value});
    return value;
}

static void Write(unsigned address, unsigned value)
{
    rig->now_ns += rig->access_ns;
    rig->trace.push_back({address == kBase ? 'D' : address == kBase + 2 ? 'C' : '?', value});
    Hd44780WritePort(&rig->model, address - kBase, value, rig->now_ns);
}

static void SleepMs(unsigned ms)
{
    // Sleep (2) adds 2,140,000 ns; the LL suffix keeps the product in 64 bits.
    rig->now_ns += ms == 0 ? 500 : ms * 1070000LL;
}

static unsigned long Microseconds(void)
{
    return (unsigned long)(rig->now_ns / 1000);
}

static const PortApi kPort = {Read, Write};
static const LcdClock kClock = {SleepMs, Microseconds};

SimulatedLcd::SimulatedLcd(int width_index, int lines_index, bool reads_back)
{
    static const int widths[] = {16, 20, 24}, lines[] = {1, 2, 4};
    Hd44780Reset(&model, lines[lines_index], widths[width_index], reads_back);
    rig = this;
    Lcd.port = &kPort;
    Lcd.clock = &kClock;
    Lcd.port_base = kBase;
    Lcd.busy_flag_mode = 0;
    LcdSetGeometry(width_index, lines_index);
}

SimulatedLcd::~SimulatedLcd()
{
    Lcd.port = 0;
    Lcd.clock = 0;
    rig = 0;
}

void SimulatedLcd::Start()
{
    LcdInit();
    LcdLoadGlyphs(LcdGlyphs, LCD_GLYPH_COUNT);
    LcdClear();
}

std::string SimulatedLcd::Line(int line) const
{
    char text[64];
    int n = Hd44780LineText(&model, line, text, sizeof text);
    return std::string(text, (size_t)n);
}

std::vector<PortAccess> SimulatedLcd::TakeTrace()
{
    std::vector<PortAccess> out;
    // The swap leaves trace empty, so the next take holds just the later accesses.
    out.swap(trace);
    return out;
}

std::string FormatTrace(const std::vector<PortAccess> &trace)
{
    std::string out;
    for (const PortAccess &a : trace) {
        char item[16];
        snprintf(item, sizeof item, "%c%02X ", a.kind, a.value);
        out += item;
    }
    return out;
}
