/*
 * Reads the panel's numbers and playmode sign by sampling a few pixels per glyph. Each sample's
 * nearest palette colour gives one bit, and the code they form is looked up in the glyph set's
 * patterns. ReadPanel first probes which layout is shown, then reads the fields in order and gives
 * up at the first unreadable one.
 */
#include "display/panel_reader.h"

static const SamplePoint digitSamples[] = {{1, 8}, {1, 6}, {4, 8}, {8, 3}, {3, 6}, {4, 5}};
static const unsigned digitPatterns[] = {0x03, 0x24, 0x0C, 0x18, 0x31, 0x32, 0x3B, 0x08, 0x19, 0x0E};
static const Colour digitPalette[] = {0x200000, 0xFFB77F};  /* background, lit */

static const SamplePoint playmodeSamples[] = {{193, 8}, {191, 21}};
// Both samples grey is 0, the first lit 1, the second lit 2; both lit gives 3, which is not listed
// and so unreadable.
static const unsigned playmodePatterns[] = {0, 1, 2};
static const Colour playmodePalette[] = {0xBFBFBF, 0xFFB77F};  /* grey, lit */

const GlyphSet DigitGlyphs = {6, digitSamples, 10, digitPatterns, 2, digitPalette};
const GlyphSet PlaymodeGlyphs = {2, playmodeSamples, 3, playmodePatterns, 2, playmodePalette};

/* Where the number fields lie, from the base column x0; digits at y 5. */
enum {
    // Without a title the chapter's digits start at 56, 66 and 76, so the probe at 76 meets its
    // last digit. With one, the title takes 56 and 66 and the chapter starts at 86, leaving no
    // digit at 76.
    DIGIT_Y = 5, DIGIT_PITCH = 10,
    PROBE_X = 76, TITLE_X = 56, NO_TITLE_X0 = 56, TITLE_X0 = 86,
    CHAPTER_OFFSET = 0, HOURS_OFFSET = 40, MINUTES_OFFSET = 55, SECONDS_OFFSET = 80
};

static int Channel(Colour c, int shift)
{
    return (int)((c >> shift) & 0xFF);
}

static int Difference(int a, int b)
{
    return a > b ? a - b : b - a;
}

int ColourDistance(Colour a, Colour b)
{
    return Difference(Channel(a, 0), Channel(b, 0)) + Difference(Channel(a, 8), Channel(b, 8)) +
           Difference(Channel(a, 16), Channel(b, 16));
}

int NearestColour(Colour colour, const Colour *palette, int count)
{
    int best = COLOUR_NONE;
    // Starting at the limit makes it exclusive: a distance of 31 can match, 32 cannot.
    int best_distance = COLOUR_MATCH_LIMIT;
    for (int i = 0; i < count; ++i) {
        int distance = ColourDistance(colour, palette[i]);
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

int ReadGlyph(const PixelSource &source, const GlyphSet &set, int x, int y)
{
    unsigned code = 0;
    for (int i = 0; i < set.sample_count; ++i) {
        Colour colour = source.pixel(source.context, x + set.samples[i].dx, y + set.samples[i].dy);
        // Tested apart, because ColourDistance ignores the top byte and would take this value for
        // white.
        if (colour == COLOUR_INVALID)
            return GLYPH_UNREADABLE;
        int index = NearestColour(colour, set.palette, set.palette_count);
        if (index == COLOUR_NONE)
            return GLYPH_UNREADABLE;
        // Holds one bit per sample only while the palette has two colours. A digit 1 lights
        // samples 2 and 5: 4 + 32 = 0x24, found at position 1.
        code += (unsigned)index << i;
    }
    for (int value = 0; value < set.pattern_count; ++value)
        if (set.patterns[value] == code)
            return value;
    return GLYPH_UNREADABLE;
}

long ReadNumber(const PixelSource &source, int digits, int x)
{
    long value = 0;
    for (int k = 0; k < digits; ++k) {
        int digit = ReadGlyph(source, DigitGlyphs, x + DIGIT_PITCH * k, DIGIT_Y);
        if (digit == GLYPH_UNREADABLE)
            return GLYPH_UNREADABLE;
        value = 10 * value + digit;
    }
    return value;
}

PanelReading ReadPanel(const PixelSource &source)
{
    // Starts out as a failed reading, so the early returns below need no clean-up; fields after
    // the failing one stay 0.
    PanelReading reading = {0, 0, 0, 0, 0, 0, GLYPH_UNREADABLE};
    int x0;
    if (ReadNumber(source, 1, PROBE_X) != GLYPH_UNREADABLE) {
        reading.title = 0;  /* no title field: the chapter starts further left */
        x0 = NO_TITLE_X0;
    } else {
        reading.title = ReadNumber(source, 2, TITLE_X);
        x0 = TITLE_X0;
    }
    if (reading.title == GLYPH_UNREADABLE)
        return reading;
    const struct {
        long *field;
        int offset, digits;
    } fields[] = {
        {&reading.chapter, CHAPTER_OFFSET, 3},
        {&reading.hours, HOURS_OFFSET, 1},
        {&reading.minutes, MINUTES_OFFSET, 2},
        {&reading.seconds, SECONDS_OFFSET, 2},
    };
    for (const auto &f : fields) {
        *f.field = ReadNumber(source, f.digits, x0 + f.offset);
        if (*f.field == GLYPH_UNREADABLE)
            return reading;
    }
    reading.fields_read = 1;
    // The sample offsets are panel coordinates here, hence 0, 0. An unreadable sign leaves
    // fields_read set.
    reading.playmode = ReadGlyph(source, PlaymodeGlyphs, 0, 0);
    return reading;
}
