/* The DVD Station panel reader on any pixels: an image of 256 x 32 pixels
 * (each one byte of the input, wrapping, picked from the panel's colours
 * with some noise, or unreadable) with nothing readable outside it. Every
 * number read is a number of its digits, the play mode one of three signs,
 * and a panel read is the same when read again. */
#include "display/panel_reader.h"
#include "fuzz_check.h"

namespace {

enum { WIDTH = 256, HEIGHT = 32 };

struct Image {
    const uint8_t *bytes;
    size_t size;
    unsigned reads;
};

Colour Pixel(void *context, int x, int y)
{
    Image *image = (Image *)context;
    ++image->reads;
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT || image->size == 0)
        return COLOUR_INVALID;
    uint8_t byte = image->bytes[((size_t)y * WIDTH + (size_t)x) % image->size];
    static const Colour bases[] = {0x200000, 0xFFB77F, 0xBFBFBF, 0x000000};
    if (byte == 0xFF)
        return COLOUR_INVALID;
    /* Noise of 0..31 on one channel: near or past the match limit. */
    Colour base = bases[byte >> 6];
    int shift = 8 * (((byte >> 4) & 3) % 3);
    int channel = (int)((base >> shift) & 0xFF);
    int noise = byte & 0x0F;
    channel = channel + 2 * noise > 255 ? channel - 2 * noise : channel + 2 * noise;
    return (base & ~(0xFFul << shift)) | ((Colour)channel << shift);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Image image{data, size, 0};
    PixelSource source{Pixel, &image};
    PanelReading reading = ReadPanel(source);
    FUZZ_CHECK(image.reads > 0);
    FUZZ_CHECK(reading.playmode == GLYPH_UNREADABLE || (reading.playmode >= 0 && reading.playmode <= 2));
    if (reading.fields_read) {
        FUZZ_CHECK(reading.title >= 0 && reading.title <= 99);
        FUZZ_CHECK(reading.chapter >= 0 && reading.chapter <= 999);
        FUZZ_CHECK(reading.hours >= 0 && reading.hours <= 9);
        FUZZ_CHECK(reading.minutes >= 0 && reading.minutes <= 99);
        FUZZ_CHECK(reading.seconds >= 0 && reading.seconds <= 99);
    } else {
        FUZZ_CHECK(reading.playmode == GLYPH_UNREADABLE);
    }
    PanelReading again = ReadPanel(source);
    FUZZ_CHECK(again.fields_read == reading.fields_read && again.title == reading.title &&
               again.chapter == reading.chapter && again.hours == reading.hours &&
               again.minutes == reading.minutes && again.seconds == reading.seconds &&
               again.playmode == reading.playmode);

    /* Single glyphs anywhere, partly outside the image too. */
    for (size_t i = 0; i + 2 <= size && i < 64; i += 2) {
        int x = (int)data[i] - 16, y = (int)(data[i + 1] % 48) - 8;
        int digit = ReadGlyph(source, DigitGlyphs, x, y);
        FUZZ_CHECK(digit == GLYPH_UNREADABLE || (digit >= 0 && digit <= 9));
        int sign = ReadGlyph(source, PlaymodeGlyphs, x, y);
        FUZZ_CHECK(sign == GLYPH_UNREADABLE || (sign >= 0 && sign <= 2));
        long number = ReadNumber(source, 1 + (int)(data[i] & 3), x);
        FUZZ_CHECK(number == GLYPH_UNREADABLE || (number >= 0 && number <= 9999));
    }
    return 0;
}
