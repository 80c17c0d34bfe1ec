/*
 * Keeps the track's name and time as the status sources tell them, for the display writer and
 * other readers. Each change of the name raises a serial number; NameOverlayCompose compares it
 * with the one it took last, and on a difference maps the name and restarts the marquee. The time
 * arrives through the StatusItemTold hook. NowPlayingWant runs a timer that polls the player while
 * someone wants the status; its reader bits and timer are outside the lock.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "display/display.h"
#include "display/lcd.h"
#include "display/name_source.h"
#include "display/now_playing.h"
#include "display/rom_characters.h"
#include "display/status_item.h"

/* Written by the user-interface thread, read by the writers and the
 * on-screen display, all under lock. */
static struct {
    CRITICAL_SECTION lock;
    char name[DISPLAY_NAME_MAX + 1];
    unsigned serial;
    int time_told;
    // Hours in the top byte, then minutes and seconds; the lowest byte is not shown. 0x01020300
    // reads 01:02:03.
    unsigned long time;
} nowPlaying;

static void TellItem(int kind, unsigned long value);

static int MakeLock(void)
{
    InitializeCriticalSection(&nowPlaying.lock);
    StatusItemTold = TellItem;
    return 1;
}
// Makes the lock and sets the hook during static initialisation. The order between source files is
// not fixed, so other static initialisers must not use the lock.
static const int lockMade = MakeLock();

/* The time as told; a player that neither plays nor pauses has none. */
static void TellItem(int kind, unsigned long value)
{
    // Other play modes change nothing, so a paused player keeps its last time.
    if (kind != STATUS_TIME && !(kind == STATUS_PLAYMODE && value == PLAYMODE_NONE))
        return;
    EnterCriticalSection(&nowPlaying.lock);
    nowPlaying.time_told = kind == STATUS_TIME;
    nowPlaying.time = kind == STATUS_TIME ? value : 0;
    LeaveCriticalSection(&nowPlaying.lock);
}

void NowPlayingReset(void)
{
    (void)lockMade;
    EnterCriticalSection(&nowPlaying.lock);
    // Without a name there is nothing to take off the display, so the serial stays.
    if (nowPlaying.name[0])
        ++nowPlaying.serial;
    nowPlaying.name[0] = 0;
    nowPlaying.time_told = 0;
    LeaveCriticalSection(&nowPlaying.lock);
}

int NowPlayingSetName(const char *name)
{
    char cut[DISPLAY_NAME_MAX + 1];
    // Cut before the comparison, so that an overlong name told again equals the stored one. Null
    // counts as an empty name.
    snprintf(cut, sizeof cut, "%s", name ? name : "");
    /* Control codes from another program's caption go no further. */
    for (char *c = cut; *c; ++c)
        if ((unsigned char)*c < 0x20 || *c == 0x7F)
            *c = '?';
    EnterCriticalSection(&nowPlaying.lock);
    int changed = strcmp(cut, nowPlaying.name) != 0;
    if (changed) {
        memcpy(nowPlaying.name, cut, sizeof cut);
        ++nowPlaying.serial;
    }
    LeaveCriticalSection(&nowPlaying.lock);
    return changed;
}

void ShowStatusName(const char *name)
{
    if (NowPlayingSetName(name))
        LcdFlush();  /* wakes the writer: a new name shows at once */
}

/* Readers that want the status (interface thread only) and the timer that
 * reads it for them. */
static unsigned readers;
static UINT_PTR readTimer;

static void CALLBACK ReadForReaders(HWND, UINT, UINT_PTR, DWORD)
{
    PollPlayerStatus(0, 0, 0, 0);
}

void NowPlayingWant(unsigned reader, int on)
{
    unsigned before = readers;
    readers = on ? readers | reader : readers & ~reader;
    // A timer without a window reaches its callback through the calling thread's message loop, so
    // this needs a thread that dispatches messages, and the same one for KillTimer.
    if (readers && !readTimer)
        readTimer = SetTimer(0, 0, DISPLAY_POLL_MS, ReadForReaders);
    if (!readers && readTimer) {
        KillTimer(0, readTimer);
        readTimer = 0;
    }
    // Only the first reader to arrive gets past here: what was stored before it is out of date.
    // The on-screen display and the web reader then get a status at once instead of after the
    // first timer tick.
    if (before || !readers)
        return;
    NowPlayingReset();
    if (readers & (NOW_PLAYING_FOR_OSD | NOW_PLAYING_FOR_WEB))
        PollPlayerStatus(0, 0, 0, 0);
}

unsigned NowPlayingWanted(void)
{
    return readers;
}

int DisplayNowPlaying(char *name, int name_size, char *time, int time_size)
{
    EnterCriticalSection(&nowPlaying.lock);
    // Copied under the lock, so that the time can be formatted after it is released.
    int told = nowPlaying.time_told;
    unsigned long packed = nowPlaying.time;
    int something = told || nowPlaying.name[0];
    if (name && name_size > 0)
        snprintf(name, (size_t)name_size, "%s", nowPlaying.name);
    LeaveCriticalSection(&nowPlaying.lock);
    if (time && time_size > 0) {
        if (told)
            snprintf(time, (size_t)time_size, "%02u:%02u:%02u", (unsigned)((packed >> 24) & 0xFF),
                     (unsigned)((packed >> 16) & 0xFF), (unsigned)((packed >> 8) & 0xFF));
        else
            time[0] = 0;
    }
    return something;
}

void NameOverlayStart(NameOverlay *overlay, int line, LcdText *model)
{
    overlay->line = line >= 0 && line < model->lines ? line : -1;
    overlay->length = 0;
    overlay->since = 0;
    EnterCriticalSection(&nowPlaying.lock);
    // At serial 0 this wraps to the largest unsigned value, which still differs.
    overlay->serial = nowPlaying.serial - 1;  /* the first compose takes the name */
    LeaveCriticalSection(&nowPlaying.lock);
    model->span_lines = overlay->line >= 0 ? 1u << overlay->line : 0;
}

/* The ROM map reads Windows-1252; in another ANSI code page the upper half
 * means other letters, which show as "?". */
static void MapName(const char *name, int length, char *rom)
{
    static const int western = GetACP() == 1252;
    MapToRom(name, length, rom);
    // Tests the original byte, since a mapped one may itself lie at 0x80 or above.
    if (!western)
        for (int i = 0; i < length; ++i)
            if ((unsigned char)name[i] >= 0x80)
                rom[i] = ROM_UNKNOWN_CHARACTER;
}

long NameOverlayCompose(NameOverlay *overlay, LcdText *model, unsigned long now)
{
    if (overlay->line < 0)
        return MARQUEE_STILL;
    EnterCriticalSection(&nowPlaying.lock);
    if (overlay->serial != nowPlaying.serial) {
        overlay->serial = nowPlaying.serial;
        // At most 255 characters, which fill rom exactly; it holds no terminating null.
        overlay->length = (int)strlen(nowPlaying.name);
        MapName(nowPlaying.name, overlay->length, overlay->rom);
        overlay->since = now;
    }
    LeaveCriticalSection(&nowPlaying.lock);
    if (!overlay->length)
        return MARQUEE_STILL;
    // The overlay belongs to its writer, so the frame is made outside the lock. The unsigned
    // difference stays right when the tick count wraps.
    return MarqueeFrame(overlay->rom, overlay->length, model->width, now - overlay->since,
                        model->wanted_text[overlay->line]);
}
