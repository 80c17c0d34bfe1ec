/*
 * Chooses the line for the name and computes a marquee frame from the elapsed time alone, so that
 * a late or skipped frame causes no drift.
 */
#include "display/marquee.h"

int NameLine(int lines_index, int show_name)
{
    if (!show_name)
        return -1;
    return lines_index == 2 ? 3 : lines_index == 1 ? 0 : -1;
}

long MarqueeFrame(const char *name, int length, int width, unsigned long elapsed_ms, char *out)
{
    if (length < 0)
        length = 0;
    if (length <= width) {
        for (int c = 0; c < width; ++c)
            out[c] = c < length ? name[c] : ' ';
        return MARQUEE_STILL;
    }
    const unsigned long cycle = (unsigned long)length + MARQUEE_GAP;
    // Offset 0 lasts the stand time and the other cycle - 1 offsets one step each: 20 characters
    // give 1500 + 22 * 250 = 7000 ms.
    const unsigned long period = MARQUEE_STAND_MS + (cycle - 1) * MARQUEE_STEP_MS;
    const unsigned long t = elapsed_ms % period;
    unsigned long offset = 0;
    long next;
    if (t < MARQUEE_STAND_MS) {
        next = (long)(MARQUEE_STAND_MS - t);
    } else {
        // At t = 1600 the offset is 1, with 150 ms left.
        offset = 1 + (t - MARQUEE_STAND_MS) / MARQUEE_STEP_MS;
        next = (long)(MARQUEE_STEP_MS - (t - MARQUEE_STAND_MS) % MARQUEE_STEP_MS);
    }
    for (int c = 0; c < width; ++c) {
        unsigned long i = (offset + (unsigned long)c) % cycle;
        out[c] = i < (unsigned long)length ? name[i] : ' ';
    }
    return next;
}
