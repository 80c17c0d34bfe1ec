/*
 * Works out the texts, times and places of the on-screen display from the arguments alone, with no
 * drawing and no stored state. ComposeOsdText and OsdResultLine make a text, OsdTextRoom and
 * OsdFitLine cut a line to the screen with a measuring function from the caller, and OsdPlace
 * gives the rectangle. The functions that fill a buffer end it with a NUL, return the length
 * written, and return 0 for a null buffer or one without room.
 */
#include "osd/osd_text.h"

#include <stdio.h>
#include <string.h>

// A setting out of range shows the display at the bottom instead of switching it off.
int OsdPositionOf(int setting)
{
    return setting >= OSD_OFF && setting <= OSD_CENTRE ? setting : OSD_BOTTOM;
}

unsigned OsdStayMs(int tenths)
{
    if (tenths < OSD_TENTHS_MIN)
        tenths = OSD_TENTHS_MIN;
    if (tenths > OSD_TENTHS_MAX)
        tenths = OSD_TENTHS_MAX;
    return (unsigned)tenths * 100u;
}

int OsdSecondsRow(int tenths)
{
    int stay = (int)OsdStayMs(tenths) / 100;
    // Rows are 5 tenths apart and adding 2 rounds to the nearest: 7 tenths above the minimum give
    // row 1, 8 give row 2. OsdStayMs has already clamped the value, so the row is not negative.
    return (stay - OSD_TENTHS_MIN + 2) / 5;
}

int OsdTenthsOfRow(int row)
{
    if (row < 0)
        row = 0;
    if (row >= OSD_SECONDS_ROWS)
        row = OSD_SECONDS_ROWS - 1;
    return OSD_TENTHS_MIN + 5 * row;
}

int OsdHideDue(unsigned last_key, unsigned now, unsigned stay_ms)
{
    // The unsigned difference stays right when the millisecond count wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms.
    return now - last_key >= stay_ms;
}

// The result may be the caller's own player pointer, so it lasts no longer than that text; 0 means
// no detail.
const char *OsdGeneralDetail(int general, int ire75, const char *player)
{
    switch (general) {
    case OSD_GENERAL_START:
    case OSD_GENERAL_STOP:
        return player && *player ? player : 0;
    case OSD_GENERAL_TOGGLE_IRE:
        return ire75 ? "on" : "off";
    default:
        return 0;
    }
}

/* Appends text to out[*at], keeping room for the end; control characters
 * become spaces. */
static void Append(char *out, int size, int *at, const char *text)
{
    // The unsigned cast keeps characters from 0x80 up from being taken for control characters.
    // Null text appends nothing.
    for (; text && *text && *at < size - 1; ++text)
        out[(*at)++] = (unsigned char)*text < 0x20 || *text == 0x7F ? ' ' : *text;
}

int ComposeOsdText(char *out, int size, const char *name, const char *detail,
                   const char *status)
{
    if (!out || size <= 0)
        return 0;
    int at = 0;
    Append(out, size, &at, name);
    if (detail && *detail) {
        Append(out, size, &at, ": ");
        Append(out, size, &at, detail);
    }
    /* The line break only with room for at least one character after it. */
    if (status && *status && at + 3 < size) {
        out[at++] = '\r';
        out[at++] = '\n';
        Append(out, size, &at, status);
    }
    out[at] = 0;
    return at;
}

int OsdFontHeight(int screen_height)
{
    int height = screen_height / 12;
    return height < 12 ? 12 : height;
}

// On a 1024 x 768 screen with font height 64 the pad is 21, so a text of 300 x 64 gets a box of
// 384 x 106 at x 320 and, at the bottom, y 768 - 106 - 64 = 598.
OsdRect OsdPlace(int position, int screen_width, int screen_height, int text_width,
                 int text_height, int font_height)
{
    int pad = font_height / 3;
    OsdRect r;
    r.width = text_width + 4 * pad;
    r.height = text_height + 2 * pad;
    if (r.width > screen_width)
        r.width = screen_width;
    if (r.height > screen_height)
        r.height = screen_height;
    r.x = (screen_width - r.width) / 2;
    int edge = screen_height / 12; /* clear of a TV's overscan */
    switch (OsdPositionOf(position)) {
    case OSD_TOP:
        r.y = edge;
        break;
    case OSD_CENTRE:
        r.y = (screen_height - r.height) / 2;
        break;
    default:
        r.y = screen_height - r.height - edge;
        break;
    }
    if (r.y + r.height > screen_height)
        r.y = screen_height - r.height;
    // This comes last so that a box as tall as the screen, which the bottom case puts at -edge,
    // starts at 0.
    if (r.y < 0)
        r.y = 0;
    return r;
}

int OsdResultLine(char *out, int size, int result, const char *player)
{
    if (!out || size <= 0)
        return 0;
    const char *name = player && *player ? player : "The player";
    switch (result) {
    case FUNCTION_NO_PLAYER:
        snprintf(out, (size_t)size, "No player selected");
        break;
    case FUNCTION_PLAYER_NOT_RUNNING:
        snprintf(out, (size_t)size, "%s is not running", name);
        break;
    case FUNCTION_PLAYER_RUNNING:
        snprintf(out, (size_t)size, "%s is already running", name);
        break;
    case FUNCTION_PLAYER_NOT_FOUND:
        snprintf(out, (size_t)size, "%s was not found", name);
        break;
    default:
        out[0] = 0;
        break;
    }
    // Measured anew because snprintf returns the uncut length, which may exceed the buffer. Any
    // other result leaves the text empty and gives 0.
    return (int)strlen(out);
}

int OsdTextRoom(int screen_width, int font_height)
{
    // Takes off the same 4 pads that OsdPlace adds to the text's width; the two must change
    // together, or a fitted line no longer fits its box.
    int room = screen_width - 4 * (font_height / 3);
    return room > 0 ? room : 0;
}

/* name[0 .. keep), "..." when cut, then tail, into out (ended, bounded). */
static int FitBuild(char *out, int size, const char *name, int keep, int cut, const char *tail)
{
    int at = 0;
    for (int i = 0; i < keep && at < size - 1; ++i)
        out[at++] = name[i];
    for (const char *c = cut ? "..." : ""; *c && at < size - 1; ++c)
        out[at++] = *c;
    for (const char *c = tail; *c && at < size - 1; ++c)
        out[at++] = *c;
    out[at] = 0;
    return at;
}

int OsdFitLine(char *out, int size, const char *name, const char *time, int room,
               OsdMeasure measure, void *context)
{
    if (!out || size <= 0)
        return 0;
    name = name ? name : "";
    time = time ? time : "";
    char tail[OSD_TEXT_SIZE];
    snprintf(tail, sizeof tail, "%s%s", name[0] && time[0] ? "  " : "", time);
    int whole = (int)strlen(name);
    int length = FitBuild(out, size, name, whole, 0, tail);
    // Without a measuring function the line is not cut to the room, only to the buffer.
    if (!measure || measure(context, out, length) <= room)
        return length;
    /* The longest start of the name that fits with "..." and the tail. */
    int best = -1;
    // A binary search, relying on the width growing with the characters kept. For a name of 10
    // characters of which 7 fit, it tries 4, 7 and 8 and ends with best at 7. An empty name skips
    // the loop.
    for (int low = 0, high = whole - 1; low <= high;) {
        int middle = (low + high) / 2;
        length = FitBuild(out, size, name, middle, 1, tail);
        if (measure(context, out, length) <= room) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // Not even "..." with the tail fits, so the name is given up and the time stands alone,
    // without the gap before it.
    if (best < 0)
        return FitBuild(out, size, "", 0, 0, time);
    // Spaces at the cut are dropped, so that "..." follows a character of the name directly.
    while (best > 0 && name[best - 1] == ' ')
        --best;
    return FitBuild(out, size, name, best, 1, tail);
}
