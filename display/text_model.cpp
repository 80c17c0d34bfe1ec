#include <string.h>

#include "display/text_model.h"

const unsigned char LcdGlyphs[2 * LCD_GLYPH_ROWS] = {
    0x10, 0x18, 0x1C, 0x1E, 0x1C, 0x18, 0x10, 0x00,  /* play: triangle pointing right */
    0x00, 0x1B, 0x1B, 0x1B, 0x1B, 0x1B, 0x00, 0x00,  /* pause: two vertical bars     */
};

static const int widths[] = {16, 20, 24};
static const int lineCounts[] = {1, 2, 4};

void LcdTextSetGeometry(LcdText *text, int width_index, int lines_index)
{
    text->width_index = width_index >= 0 && width_index <= 2 ? width_index : 0;
    text->lines_index = lines_index >= 0 && lines_index <= 2 ? lines_index : 0;
    text->width = widths[text->width_index];
    text->lines = lineCounts[text->lines_index];
    text->span_lines = 0;
}

void LcdTextBlank(LcdText *text)
{
    memset(text->wanted_text, ' ', sizeof text->wanted_text);
    memset(text->shown_text, ' ', sizeof text->shown_text);
}

void LcdTextPut(LcdText *text, int line, int column, const char *chars, int count)
{
    if (line < 0 || line >= LCD_MAX_LINES || column < 0)
        return;
    for (int i = 0; i < count && column + i < text->width && column + i < LCD_MAX_WIDTH; ++i)
        text->wanted_text[line][column + i] = chars[i];
}

void LcdTextFlush(LcdText *text, const LcdOps *ops, void *ctx)
{
    for (int line = 0; line < text->lines; ++line) {
        char *wanted = text->wanted_text[line];
        char *shown = text->shown_text[line];
        int column = 0;
        if (text->span_lines & (1u << line)) {
            int first = 0, last = text->width - 1;
            while (first < text->width && wanted[first] == shown[first])
                ++first;
            while (last > first && wanted[last] == shown[last])
                --last;
            if (first < text->width) {
                ops->put(ctx, line, first, wanted + first, last - first + 1);
                memcpy(shown + first, wanted + first, (size_t)(last - first + 1));
            }
            continue;
        }
        while (column < text->width) {
            if (wanted[column] == shown[column]) {
                ++column;
                continue;
            }
            int start = column;
            while (column < text->width && wanted[column] != shown[column])
                ++column;
            ops->put(ctx, line, start, wanted + start, column - start);
            memcpy(shown + start, wanted + start, (size_t)(column - start));
        }
    }
}

void LcdTextStart(LcdText *text, const LcdOps *ops, void *ctx)
{
    ops->power(ctx, 1);
    for (int k = 0; k < LCD_GLYPH_COUNT; ++k)
        ops->define_glyph(ctx, k, LcdGlyphs + LCD_GLYPH_ROWS * k);
    ops->clear(ctx);
    memset(text->shown_text, ' ', sizeof text->shown_text);
}

void LcdTextStop(const LcdOps *ops, void *ctx)
{
    ops->clear(ctx);
    ops->power(ctx, 0);
}
