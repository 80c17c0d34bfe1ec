/* Serial module traffic: bytes that the text model's flush sends through the
 * module's commands for a time tick and for a full redraw (start plus every
 * line), against the least the command set needs, and their time on the wire
 * at each baud rate (10 bits a byte). Built and run natively by
 * bench/serial_lcd.sh. */
#include <stdio.h>
#include <string.h>

#include "display/lcd.h"
#include "display/module_commands.h"
#include "display/status_item.h"

static LcdText model;
static ModuleBatch batch;

static void HandOver(const LcdText *text)
{
    memcpy(model.wanted_text, text->wanted_text, sizeof model.wanted_text);
    LcdTextFlush(&model, &ModuleOps, &batch);
}

/* Least for a text: per line, one cursor command per run of non-blank
 * characters that cannot be bridged more cheaply by sending the blanks. */
static int LeastForText(const LcdText *t)
{
    int bytes = 0;
    for (int line = 0; line < t->lines; ++line) {
        int column = 0, end_of_last = -1;
        while (column < t->width) {
            if (t->wanted_text[line][column] == ' ') {
                ++column;
                continue;
            }
            int start = column;
            while (column < t->width && t->wanted_text[line][column] != ' ')
                ++column;
            int gap = end_of_last < 0 ? 1000 : start - end_of_last;
            bytes += (gap < 4 ? gap : 4) + (column - start);
            end_of_last = column;
        }
    }
    return bytes;
}

int main()
{
    const struct {
        const char *name;
        int width_index, lines_index;
    } sizes[] = {{"16x2", 0, 1}, {"20x4", 1, 2}, {"24x1", 2, 0}};
    printf("%-5s %-18s %6s %6s %9s %9s %9s %9s %9s\n", "size", "what", "bytes", "least",
           "9600", "19200", "38400", "57600", "115200");
    for (const auto &size : sizes) {
        LcdSetGeometry(size.width_index, size.lines_index);
        LcdTextBlank(&Lcd.text);
        model = Lcd.text;
        Lcd.hand_over = HandOver;
        ShowStatusItem(STATUS_TITLE, 3);
        ShowStatusItem(STATUS_CHAPTER, 12);
        ShowStatusItem(STATUS_TIME, PackStatusTime(1, 2, 3));
        ShowStatusItem(STATUS_PLAYMODE, PLAYMODE_PLAYING);
        struct Row {
            const char *what;
            int bytes, least;
        } rows[3];
        batch.count = 0;
        ShowStatusItem(STATUS_TIME, PackStatusTime(1, 2, 4));
        rows[0] = {"tick 01:02:04", batch.count, 4 + 1};
        batch.count = 0;
        ShowStatusItem(STATUS_TIME, PackStatusTime(1, 3, 0));
        rows[1] = {"tick 01:03:00", batch.count, 4 + 1 + 1 + 2};  /* bridging ':' */
        batch.count = 0;
        LcdTextStart(&model, &ModuleOps, &batch);
        int start = batch.count;
        LcdTextFlush(&model, &ModuleOps, &batch);
        rows[2] = {"full redraw", batch.count, start + LeastForText(&model)};
        for (const Row &r : rows) {
            printf("%-5s %-18s %6d %6d", size.name, r.what, r.bytes, r.least);
            for (int k = 0; k < MODULE_BAUD_RATE_COUNT; ++k)
                printf(" %7.2fms", r.bytes * 10.0 * 1000.0 / ModuleBaudRates[k]);
            printf("\n");
        }
    }
    printf("(start sequence: backlight, modes, two glyphs, clear = 35 bytes; idle second: 0 bytes)\n");
    return 0;
}
