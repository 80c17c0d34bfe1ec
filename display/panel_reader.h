/* Reading DVD Station's control panel: digits and the playmode sign are
 * recognised from a few sampled pixels matched against reference colours.
 * Needs no <windows.h>: pixels come from a callback. */
#ifndef MIRABEAM_PANEL_READER_H
#define MIRABEAM_PANEL_READER_H

typedef unsigned long Colour;  /* 0x00BBGGRR */
enum : unsigned long { COLOUR_INVALID = 0xFFFFFFFFul };

struct SamplePoint {
    int dx, dy;
};

struct GlyphSet {
    int sample_count;
    const SamplePoint *samples;  /* sample i gives bit i of the code   */
    int pattern_count;
    const unsigned *patterns;    /* value = position of the code here  */
    int palette_count;
    const Colour *palette;       /* a sample's bit = its colour's index */
};

extern const GlyphSet DigitGlyphs, PlaymodeGlyphs;

/* Reads one pixel at (x, y) of the panel; COLOUR_INVALID if it cannot. */
struct PixelSource {
    Colour (*pixel)(void *context, int x, int y);
    void *context;
};

enum { GLYPH_UNREADABLE = -1, COLOUR_NONE = -1, COLOUR_MATCH_LIMIT = 32 };

int ColourDistance(Colour a, Colour b);
/* Index of the nearest palette colour closer than COLOUR_MATCH_LIMIT (the
 * lower index on a tie), or COLOUR_NONE. */
int NearestColour(Colour colour, const Colour *palette, int count);
int ReadGlyph(const PixelSource &source, const GlyphSet &set, int x, int y);
/* digits glyphs 10 pixels apart from x (y 5); GLYPH_UNREADABLE if any is. */
long ReadNumber(const PixelSource &source, int digits, int x);

struct PanelReading {
    int fields_read;   /* title, chapter and the time were all read */
    long title, chapter, hours, minutes, seconds;
    int playmode;      /* GLYPH_UNREADABLE or 0..2 */
};

/* The whole panel: the layout probe, the number fields and the sign. */
PanelReading ReadPanel(const PixelSource &source);

#endif
