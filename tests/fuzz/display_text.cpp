/* The status display's text model and the serial module's commands fed any
 * text (player titles, status values, formatted lines) at any place, on any
 * geometry setting: every run the model sends lies inside the configured
 * width and lines, the bytes for the module are commands the module knows
 * and characters the ROM shows, never the command byte (a stand-in module that flags every byte it
 * cannot take reads them), a batch never passes its buffer, and after each
 * flush the module shows exactly the model's text. */
#include <string.h>

#include <string>

#include "display/lcd.h"
#include "display/module_commands.h"
#include "display/status_item.h"
#include "display/text_model.h"
#include "fuzz_check.h"
#include "support/matrix_module.h"

namespace {

struct Screen {
    ModuleBatch batch;
    MatrixModule module;
    bool showing;  /* the module shows the shown text (not after a stop) */
    int dropped;
};
Screen *screen;

void CheckedPut(void *ctx, int line, int column, const char *text, int count)
{
    const LcdText &t = Lcd.text;
    FUZZ_CHECK(line >= 0 && line < t.lines);
    FUZZ_CHECK(column >= 0 && count >= 1 && column + count <= t.width);
    FUZZ_CHECK(text >= &t.wanted_text[line][0] && text + count <= &t.wanted_text[line][0] + LCD_MAX_WIDTH);
    ModuleOps.put(ctx, line, column, text, count);
}
void CheckedGlyph(void *ctx, int index, const unsigned char *rows) { ModuleOps.define_glyph(ctx, index, rows); }
void CheckedClear(void *ctx) { ModuleOps.clear(ctx); }
void CheckedPower(void *ctx, int on) { ModuleOps.power(ctx, on); }
const LcdOps checkedOps = {CheckedPut, CheckedGlyph, CheckedClear, CheckedPower};

/* What was batched goes to the module; it must take every byte. */
void Deliver()
{
    ModuleBatch &batch = screen->batch;
    FUZZ_CHECK(batch.count >= 0 && batch.count <= MODULE_BATCH_SIZE);
    screen->module.feed(batch.bytes, (size_t)batch.count);
    if (!screen->module.faults().empty()) {
        fprintf(stderr, "%s\n", screen->module.dump().c_str());
        FUZZ_CHECK(screen->module.faults().empty());
    }
    screen->dropped += batch.dropped;
    batch.count = 0;
    batch.dropped = 0;
}

void CheckShown()
{
    const LcdText &t = Lcd.text;
    if (!screen->showing || screen->dropped)
        return;
    for (int line = 0; line < t.lines; ++line) {
        FUZZ_CHECK(memcmp(t.wanted_text[line], t.shown_text[line], (size_t)t.width) == 0);
        std::string expect;
        for (int c = 0; c < t.width; ++c)
            expect += (char)ModuleCharacter(t.shown_text[line][c]);
        FUZZ_CHECK(screen->module.line(line, t.width) == expect);
    }
}

/* As the serial display's writer: flushes reach the module only while it
 * is started. */
void HandOver(const LcdText *text)
{
    if (!screen->showing)
        return;
    LcdTextFlush(&Lcd.text, &checkedOps, &screen->batch);
    FUZZ_CHECK(text == &Lcd.text);
    Deliver();
    CheckShown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in{data, size};
    static Screen state;
    screen = &state;
    memset(&state.batch, 0, sizeof state.batch);
    state.module.reset();
    state.showing = false;
    state.dropped = 0;

    memset(&Lcd, 0, sizeof Lcd);
    Lcd.hand_over = HandOver;
    LcdSetGeometry((int)(signed char)in.byte(), (int)(signed char)in.byte());
    FUZZ_CHECK(Lcd.text.width >= 16 && Lcd.text.width <= LCD_MAX_WIDTH);
    FUZZ_CHECK(Lcd.text.lines >= 1 && Lcd.text.lines <= LCD_MAX_LINES);
    LcdTextBlank(&Lcd.text);
    LcdTextStart(&Lcd.text, &checkedOps, &screen->batch);
    Deliver();
    screen->showing = true;

    while (!in.empty()) {
        int op = in.byte() % 7;
        int line = (int)(signed char)in.byte() % 6;
        int column = (int)(signed char)in.byte() % 40;
        const uint8_t *bytes;
        size_t count = in.take(in.byte() % 48, &bytes);
        LcdText before = Lcd.text;
        switch (op) {
        case 0:
            LcdTextPut(&Lcd.text, line, column, (const char *)bytes, (int)count);
            break;
        case 1: {
            std::string text((const char *)bytes, count);
            LcdPrint(line, column, "%s", text.c_str());
            break;
        }
        case 2: {
            unsigned long value = 0;
            for (size_t i = 0; i < count && i < 4; ++i)
                value = value << 8 | bytes[i];
            ShowStatusItem(line + 1, value);  /* kinds -4..6, four of them known */
            continue;
        }
        case 3:
            LcdFlush();
            continue;
        case 4:
            LcdTextStart(&Lcd.text, &checkedOps, &screen->batch);
            Deliver();
            screen->showing = true;
            continue;
        case 5:
            if (!screen->showing)
                continue;
            LcdTextStop(&checkedOps, &screen->batch);
            Deliver();
            screen->showing = false;
            continue;
        default:
            /* No character of a text is ever sent as a command byte. */
            for (size_t i = 0; i < count; ++i) {
                unsigned char sent = ModuleCharacter((char)bytes[i]);
                FUZZ_CHECK((sent >= 0x20 && sent <= 0x7E) || (sent >= 0xA0 && sent != MODULE_COMMAND) ||
                           sent == (bytes[i] == LCD_CODE_PLAY ? 0 : 1));
                FUZZ_CHECK(sent > 1 || bytes[i] == LCD_CODE_PLAY || bytes[i] == LCD_CODE_PAUSE);
            }
            continue;
        }
        /* A put or print is cut at the configured width. */
        for (int l = 0; l < LCD_MAX_LINES; ++l)
            for (int c = Lcd.text.width; c < LCD_MAX_WIDTH; ++c)
                FUZZ_CHECK(before.wanted_text[l][c] == Lcd.text.wanted_text[l][c]);
        FUZZ_CHECK(memcmp(before.shown_text, Lcd.text.shown_text, sizeof before.shown_text) == 0);
    }
    LcdFlush();
    return 0;
}
