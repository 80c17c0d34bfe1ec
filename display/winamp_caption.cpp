#include <string.h>

#include "display/winamp_caption.h"

static int LowerAscii(int c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

/* Whether text[0..end) ends with suffix, ASCII case ignored. */
static int EndsWith(const char *text, int end, const char *suffix)
{
    int n = (int)strlen(suffix);
    if (end < n)
        return 0;
    for (int i = 0; i < n; ++i)
        if (LowerAscii((unsigned char)text[end - n + i]) != LowerAscii((unsigned char)suffix[i]))
            return 0;
    return 1;
}

/* The name in caption[0 .. end), as WinAmpCaptionName says. */
static int NameOfCaption(const char *caption, int end, char *name, int name_size)
{
    while (end > 0 && caption[end - 1] == ' ')
        --end;
    static const char *const states[] = {" [Stopped]", " [Paused]"};
    for (const char *state : states)
        if (EndsWith(caption, end, state)) {
            end -= (int)strlen(state);
            break;
        }
    if (!EndsWith(caption, end, " - Winamp"))
        return 0;
    end -= (int)strlen(" - Winamp");
    int start = 0;
    int digits = 0;
    while (start + digits < end && caption[start + digits] >= '0' && caption[start + digits] <= '9')
        ++digits;
    if (digits > 0 && start + digits + 1 < end && caption[start + digits] == '.' &&
        caption[start + digits + 1] == ' ')
        start += digits + 2;
    while (start < end && caption[start] == ' ')
        ++start;
    while (end > start && caption[end - 1] == ' ')
        --end;
    int length = end - start;
    if (length > name_size - 1)
        length = name_size - 1;
    memcpy(name, caption + start, (size_t)length);
    name[length] = 0;
    return length;
}

/* What WinAmp puts between the end of a scrolled caption and its start. */
static int IsScrollGap(char c)
{
    return c == ' ' || c == '*';
}

int WinAmpCaptionName(const char *caption, char *name, int name_size)
{
    if (name_size > 0)
        name[0] = 0;
    if (!caption || name_size <= 0)
        return 0;
    int length = (int)strlen(caption);
    if (length > WINAMP_CAPTION_MAX)
        return NameOfCaption(caption, length, name, name_size);
    int got = 0;
    /* "Scroll title in the taskbar" turns the caption round behind a gap of
     * spaces and "*": read it from the start of a word after a gap (of two
     * characters at least, or holding a "*"), up to that gap; of the
     * readings that give a name, the one after the longest gap. A caption
     * that was not turned has no such reading and is read as it is. */
    char turned[WINAMP_CAPTION_MAX + 1];
    int best_gap = 0;
    for (int start = 0; start < length; ++start) {
        if (IsScrollGap(caption[start]))
            continue;
        int gap = 0, star = 0;
        while (gap < length && IsScrollGap(caption[(start + length - 1 - gap) % length])) {
            star |= caption[(start + length - 1 - gap) % length] == '*';
            ++gap;
        }
        if (gap <= best_gap || (gap < 2 && !star))
            continue;
        memcpy(turned, caption + start, (size_t)(length - start));
        memcpy(turned + (length - start), caption, (size_t)start);
        char reading[WINAMP_CAPTION_MAX + 1];
        int size = name_size < (int)sizeof reading ? name_size : (int)sizeof reading;
        int length_read = NameOfCaption(turned, length - gap, reading, size);
        if (length_read) {
            memcpy(name, reading, (size_t)length_read + 1);
            got = length_read;
            best_gap = gap;
        }
    }
    return got ? got : NameOfCaption(caption, length, name, name_size);
}
