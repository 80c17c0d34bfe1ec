/* The LCD driver wired to one simulated HD44780 on LPT1, on a simulated
 * clock: a port access costs access_ns, Sleep (0) half a microsecond and
 * Sleep (n) n x 1.07 ms, as under Wine. Every register access is traced.
 * Needs no <windows.h>. */
#ifndef MIRABEAM_TEST_SIMULATED_LCD_H
#define MIRABEAM_TEST_SIMULATED_LCD_H

#include <string>
#include <vector>

#include "display/lcd.h"
#include "support/lcd_standin/hd44780_model.h"

struct PortAccess {
    char kind;        /* 'C' control write, 'D' data write, 'R' data read */
    unsigned value;
    bool operator==(const PortAccess &o) const { return kind == o.kind && value == o.value; }
};

struct SimulatedLcd {
    Hd44780 model;
    long long now_ns = 0;
    long long access_ns = 50;
    std::vector<PortAccess> trace;

    /* Attaches the driver (delay mode, as at program start) to a fresh panel. */
    SimulatedLcd(int width_index, int lines_index, bool reads_back);
    ~SimulatedLcd();
    /* What DisplayStart does to the display. */
    void Start();
    std::string Line(int line) const;  /* custom characters as bytes 0..7 */
    std::vector<PortAccess> TakeTrace();
};

/* Printable form of a trace, for failure messages. */
std::string FormatTrace(const std::vector<PortAccess> &trace);

#endif
