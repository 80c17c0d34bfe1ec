#include "osd/osd_text.h"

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
    return now - last_key >= stay_ms;
}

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
    if (r.y < 0)
        r.y = 0;
    return r;
}
