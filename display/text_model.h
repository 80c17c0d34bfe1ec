/* The status display's text model, shared by every display driver: the text
 * the display should show (wanted) and what has been sent to it (shown); a
 * flush hands only the runs of changed characters to the driver. A driver is
 * a small table of operations. Needs no <windows.h>. */
#ifndef MIRABEAM_TEXT_MODEL_H
#define MIRABEAM_TEXT_MODEL_H

enum { LCD_MAX_LINES = 4, LCD_MAX_WIDTH = 24, LCD_GLYPH_ROWS = 8 };

/* Custom characters 0 (play triangle) and 1 (pause bars), 8 rows each, bit 4
 * the leftmost pixel. The text holds them as codes 8 and 9 (a zero code
 * would end a formatted text); each driver puts its own byte for them. */
extern const unsigned char LcdGlyphs[2 * LCD_GLYPH_ROWS];
enum { LCD_GLYPH_COUNT = 2, LCD_CODE_PLAY = 8, LCD_CODE_PAUSE = 9 };

/* A line shown in place of the bottom line while held. */
struct LcdHeldLine {
    int held;
    char text[LCD_MAX_WIDTH];
};

struct LcdText {
    int width_index;  /* DisplayWidth: 0, 1, 2 -> 16, 20, 24            */
    int lines_index;  /* DisplayLines: 0, 1, 2 -> 1, 2, 4               */
    int width, lines; /* characters per line and lines, from the indexes */
    char wanted_text[LCD_MAX_LINES][LCD_MAX_WIDTH];
    char shown_text[LCD_MAX_LINES][LCD_MAX_WIDTH];
    /* Bit n: line n is flushed as one run, from its first to its last
     * changed character (the name line: one cursor command per step). */
    unsigned span_lines;
    /* While held, shown in place of the bottom line; the wanted text under
     * it stays as it is, for afterwards. A driver takes it with the text. */
    LcdHeldLine bottom;
};

/* What a driver does for the text model; ctx is the driver's own record. */
struct LcdOps {
    /* count characters of text at line, column (both from 0). */
    void (*put)(void *ctx, int line, int column, const char *text, int count);
    /* Custom character index from LCD_GLYPH_ROWS row bytes. */
    void (*define_glyph)(void *ctx, int index, const unsigned char *rows);
    void (*clear)(void *ctx);
    /* 1: initialise and switch on; 0: switch off. */
    void (*power)(void *ctx, int on);
};

/* Sets the geometry from the setting indexes; an index out of range counts
 * as 0 (16 characters, 1 line). No line is flushed as a span or held. */
void LcdTextSetGeometry(LcdText *text, int width_index, int lines_index);
/* Fills wanted and shown text with spaces. */
void LcdTextBlank(LcdText *text);
/* Copies count characters into the wanted text at line, column, cut at the
 * configured width; nothing outside the buffer is touched. */
void LcdTextPut(LcdText *text, int line, int column, const char *chars, int count);
/* Sends the runs of characters that differ from the shown text, one put
 * each (one put per line of span_lines), and takes them as shown. */
void LcdTextFlush(LcdText *text, const LcdOps *ops, void *ctx);
/* Switches the display on, defines the two glyphs and clears it; the
 * shown text is blank then, the wanted text stays. */
void LcdTextStart(LcdText *text, const LcdOps *ops, void *ctx);
/* Clears the display and switches it off. */
void LcdTextStop(const LcdOps *ops, void *ctx);

/* Holds the bottom line at line (text->width characters; null: gives the
 * bottom line back). Only the hold is kept: the wanted text is unchanged. */
void LcdTextHoldBottom(LcdText *text, const char *line);
/* Writes the held line over the wanted text's bottom line, when held: what
 * a driver sends is then that line. */
void LcdTextApplyHold(LcdText *text);

/* The bottom line of width characters (at most LCD_CODE_LINE_MAX) that
 * shows a pairing code: "Pairing code <code>" where it fits, else
 * "Code <code>", else the code alone, centred and padded with spaces; a
 * code longer than the line is cut. Writes width characters and a
 * terminator into out (out_size bytes; nothing when out_size is 0). */
enum { LCD_CODE_LINE_MAX = 40 };
void LcdCodeLine(const char *code, int width, char *out, int out_size);

#endif
