/* What the marquee of a long name costs: bytes per scroll step and per
 * second on the serial module (Matrix Orbital commands) and write cycles
 * (instructions and characters) on the HD44780, against the least each
 * command set needs for the same change of the line. One full period of the
 * marquee at 10 ms resolution. Built and run natively by
 * bench/now_playing.sh. */
#include <stdio.h>
#include <string.h>

#include "display/lcd.h"
#include "display/marquee.h"
#include "display/module_commands.h"
#include "display/rom_characters.h"
#include "display/text_model.h"

static unsigned long cycles;  /* HD44780 write cycles */
static unsigned PortRead(unsigned) { return 0xFF; }
static void PortWrite(unsigned, unsigned) { ++cycles; }
static const PortApi countingPort = {PortRead, PortWrite};

/* Least to turn shown into wanted: runs that cover every changed cell, each
 * costing command + its length (cells in between may be sent again). */
static int Least(const char *shown, const char *wanted, int width, int command)
{
    /* best[c]: least for columns 0..c-1, the last run ending before c. */
    int best[LCD_MAX_WIDTH + 1];
    best[0] = 0;
    for (int c = 1; c <= width; ++c) {
        best[c] = shown[c - 1] == wanted[c - 1] ? best[c - 1] : 1 << 20;
        for (int start = 0; start < c; ++start) {
            int cost = best[start] + command + (c - start);
            if (cost < best[c])
                best[c] = cost;
        }
    }
    return best[width];
}

struct Figures {
    int steps;
    long sent, least, most;
};

/* One period of name on line of a width x lines display; flush is the
 * driver, command the cost of one cursor or address command in its units. */
static Figures Run(const char *name, int width_index, int lines_index, int line, int command,
                   bool serial, long *period_ms)
{
    LcdText text;
    LcdTextSetGeometry(&text, width_index, lines_index);
    LcdTextBlank(&text);
    text.span_lines = 1u << line;
    Lcd.text = text;
    char rom[DISPLAY_NAME_MAX];
    int length = (int)strlen(name);
    MapToRom(name, length, rom);
    *period_ms = MARQUEE_STAND_MS + (long)(length + MARQUEE_GAP - 1) * MARQUEE_STEP_MS;
    Figures f = {0, 0, 0, 0};
    ModuleBatch batch;
    batch.count = batch.dropped = 0;
    MarqueeFrame(rom, length, text.width, 0, text.wanted_text[line]);
    if (serial)
        LcdTextFlush(&text, &ModuleOps, &batch);
    else
        LcdTextFlush(&text, &Hd44780Ops, 0);
    /* From the first frame on: every change within one period. */
    for (long t = 10; t <= *period_ms; t += 10) {
        char before[LCD_MAX_WIDTH];
        memcpy(before, text.shown_text[line], sizeof before);
        MarqueeFrame(rom, length, text.width, (unsigned long)t, text.wanted_text[line]);
        if (!memcmp(before, text.wanted_text[line], (size_t)text.width))
            continue;
        long sent;
        if (serial) {
            batch.count = 0;
            LcdTextFlush(&text, &ModuleOps, &batch);
            sent = batch.count;
        } else {
            cycles = 0;
            LcdTextFlush(&text, &Hd44780Ops, 0);
            sent = (long)cycles / 5;  /* five port writes a cycle */
        }
        ++f.steps;
        f.sent += sent;
        f.least += Least(before, text.wanted_text[line], text.width, command);
        if (sent > f.most)
            f.most = sent;
    }
    return f;
}

int main()
{
    Lcd.port = &countingPort;
    Lcd.clock = 0;
    Lcd.busy_flag_mode = 0;
    const char *name = "Bj\xF6rk & Sigur R\xF3s - \xDC" "ber die Stra\xDF" "e, 25\xB0" "C";
    const struct {
        const char *display;
        int width_index, lines_index, line, command;
        bool serial;
        const char *unit;
    } rows[] = {
        {"serial 20x4, line 4", 1, 2, 3, 4, true, "bytes"},
        {"serial 16x2, line 1", 0, 1, 0, 4, true, "bytes"},
        {"HD44780 20x4, line 4", 1, 2, 3, 1, false, "cycles"},
        {"HD44780 16x2, line 1", 0, 1, 0, 1, false, "cycles"},
    };
    printf("A name of %d characters; one marquee period each.\n", (int)strlen(name));
    printf("%-22s %6s %6s %10s %10s %9s %10s %10s\n", "display", "unit", "steps", "per step",
           "least/step", "most", "per s", "least/s");
    for (const auto &r : rows) {
        long period;
        Figures f = Run(name, r.width_index, r.lines_index, r.line, r.command, r.serial, &period);
        double seconds = period / 1000.0;
        printf("%-22s %6s %6d %10.1f %10.1f %9ld %10.1f %10.1f\n", r.display, r.unit, f.steps,
               (double)f.sent / f.steps, (double)f.least / f.steps, f.most, f.sent / seconds,
               f.least / seconds);
    }
    printf("Serial bytes take 10 bits on the wire: at 19200 baud a 24-byte step is 12.5 ms.\n");
    return 0;
}
