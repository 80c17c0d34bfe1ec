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

int WinAmpCaptionName(const char *caption, char *name, int name_size)
{
    if (name_size > 0)
        name[0] = 0;
    if (!caption || name_size <= 0)
        return 0;
    return NameOfCaption(caption, (int)strlen(caption), name, name_size);
}

/* The character at position i of text (length n) read round from its end to
 * its start. */
static char Round(const char *text, int n, int i)
{
    return text[i % n];
}

/* Whether word (ASCII case ignored) starts at position p of text read round. */
static int RoundMatch(const char *text, int n, int p, const char *word)
{
    for (int i = 0; word[i]; ++i)
        if (LowerAscii((unsigned char)Round(text, n, p + i)) != LowerAscii((unsigned char)word[i]))
            return 0;
    return 1;
}

int WinAmpUnscrollCaption(const char *caption, char *whole, int whole_size)
{
    if (whole_size > 0)
        whole[0] = 0;
    if (!caption || whole_size <= 0)
        return 0;
    const int n = (int)strlen(caption);
    enum { SEPARATOR_STARS = 3 };
    for (int start = 0; start < n; ++start) {
        /* A run of stars read round, from its first star. */
        if (caption[start] != '*' || Round(caption, n, start + n - 1) == '*')
            continue;
        int stars = 0;
        while (stars < n && Round(caption, n, start + stars) == '*')
            ++stars;
        if (stars < SEPARATOR_STARS)
            continue;
        /* The rest, read round from just after the run, without the
         * spaces at its ends. */
        int from = start + stars, count = n - stars;
        while (count > 0 && Round(caption, n, from) == ' ') {
            ++from;
            --count;
        }
        while (count > 0 && Round(caption, n, from + count - 1) == ' ')
            --count;
        if (count > whole_size - 1)
            continue;  /* a caption that does not fit is not read */
        for (int i = 0; i < count; ++i)
            whole[i] = Round(caption, n, from + i);
        whole[count] = 0;
        char name[2];
        if (WinAmpCaptionName(whole, name, (int)sizeof name) > 0)
            return 1;
        whole[0] = 0;
    }
    return 0;
}

int WinAmpCaptionRotated(const char *caption)
{
    if (!caption)
        return 0;
    const int n = (int)strlen(caption);
    int end = n;
    while (end > 0 && caption[end - 1] == ' ')
        --end;
    static const char *const states[] = {" [Stopped]", " [Paused]"};
    int stripped = end;
    for (const char *state : states)
        if (EndsWith(caption, stripped, state)) {
            stripped -= (int)strlen(state);
            break;
        }
    if (EndsWith(caption, stripped, " - Winamp"))
        return 0;
    for (int p = 0; p < n; ++p)
        if (RoundMatch(caption, n, p, " - Winamp"))
            return 1;
    return 0;
}
