/* Player status items and their place on the LCD. Needs no <windows.h>. */
#ifndef MIRABEAM_STATUS_ITEM_H
#define MIRABEAM_STATUS_ITEM_H

enum StatusKind {
    STATUS_TITLE = 0,
    STATUS_CHAPTER = 1,
    STATUS_TIME = 2,     /* hours << 24 | minutes << 16 | seconds << 8 */
    STATUS_PLAYMODE = 3, /* 0 none, 1 playing, 2 paused                */
    STATUS_NAME = 4      /* the track's name: text, see ShowStatusName   */
};

enum { PLAYMODE_NONE = 0, PLAYMODE_PLAYING = 1, PLAYMODE_PAUSED = 2 };

/* Packs a playing time the way time items carry it. */
inline unsigned long PackStatusTime(unsigned hours, unsigned minutes, unsigned seconds)
{
    return ((unsigned long)(hours & 0xFF) << 24) | ((unsigned long)(minutes & 0xFF) << 16) |
           ((unsigned long)(seconds & 0xFF) << 8);
}

/* Lays the item out in the LCD's text (values on the last line used, labels
 * on the line above it, centred on wider displays) and flushes. */
void ShowStatusItem(int kind, unsigned long value);

/* Told every item ShowStatusItem lays out (null: nobody). */
extern void (*StatusItemTold)(int kind, unsigned long value);

/* The name item: the track's name in the ANSI code page, empty for none.
 * The display's writer shows it on the name line (display/marquee.h); the
 * numeric items stay as they are. */
void ShowStatusName(const char *name);

#endif
