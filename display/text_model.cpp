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
    LcdTextHoldBottom(text, 0);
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
    // At width 16, five characters put at column 14 leave two.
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

void LcdTextHoldBottom(LcdText *text, const char *line)
{
    text->bottom.held = line != 0;
    memset(text->bottom.text, ' ', sizeof text->bottom.text);
    if (!line)
        return;
    for (int i = 0; i < text->width && i < LCD_MAX_WIDTH && line[i]; ++i)
        text->bottom.text[i] = line[i];
}

void LcdTextApplyHold(LcdText *text)
{
    if (!text->bottom.held || text->lines < 1 || text->lines > LCD_MAX_LINES)
        return;
    memcpy(text->wanted_text[text->lines - 1], text->bottom.text, sizeof text->bottom.text);
}

void LcdCodeLine(const char *code, int width, char *out, int out_size)
{
    if (out_size <= 0)
        return;
    if (width > LCD_CODE_LINE_MAX)
        width = LCD_CODE_LINE_MAX;
    if (width > out_size - 1)
        width = out_size - 1;
    if (width < 0)
        width = 0;
    memset(out, ' ', (size_t)width);
    out[width] = 0;
    if (!code)
        return;
    size_t code_length = strnlen(code, LCD_CODE_LINE_MAX);
    static const char *const labels[] = {"Pairing code ", "Code ", ""};
    const char *label = "";
    for (const char *candidate : labels)
        if (strlen(candidate) + code_length <= (size_t)width) {
            label = candidate;
            break;
        }
    size_t label_length = strlen(label);
    size_t length = label_length + code_length;
    if (length > (size_t)width)
        length = (size_t)width;
    char *at = out + ((size_t)width - length) / 2;
    for (size_t i = 0; i < length; ++i)
        at[i] = i < label_length ? label[i] : code[i - label_length];
}
