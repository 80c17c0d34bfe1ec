/*
 * Sends the status text to the HD44780 from a thread of its own, so that callers just copy a text
 * and signal. LcdWriterHandOver puts the newest text into a buffer under the lock; the thread
 * takes it, lays the name over it and flushes the differences. Texts that arrive during a flush
 * replace one another, and the last one is sent. The thread handle is used without the lock, so
 * start, hand-over and stop belong on one thread.
 */
#include <windows.h>
#include <string.h>

#include "display/lcd.h"
#include "display/lcd_writer.h"
#include "display/name_source.h"

static struct {
    HANDLE thread, stop_event, wake_event;
    CRITICAL_SECTION lock;
    int lock_made;
    char latest[LCD_MAX_LINES][LCD_MAX_WIDTH];  /* under lock */
    LcdHeldLine latest_hold;                    /* its hold, under lock */
    LcdText model;  /* the thread's: wanted as taken, shown as sent */
    NameOverlay name;
} writer;

static DWORD WINAPI LcdWriterThread(LPVOID)
{
    // A wait of 0 makes the first pass draw at once, without a wake.
    DWORD wait = 0;
    // When both events are set the wait reports the lower index, so a stop goes before further
    // text.
    HANDLE events[2] = {writer.stop_event, writer.wake_event};
    while (WaitForMultipleObjects(2, events, FALSE, wait) != WAIT_OBJECT_0) {
        EnterCriticalSection(&writer.lock);
        // Copied afresh on each pass, since the name and the hold below overwrite the wanted text.
        memcpy(writer.model.wanted_text, writer.latest, sizeof writer.latest);
        writer.model.bottom = writer.latest_hold;
        LeaveCriticalSection(&writer.lock);
        long next = NameOverlayCompose(&writer.name, &writer.model, GetTickCount());
        // Applied after the name, so that a held line covers a name on the same line.
        LcdTextApplyHold(&writer.model);
        LcdTextFlush(&writer.model, &Hd44780Ops, 0);
        wait = next < 0 ? INFINITE : (DWORD)next;
    }
    return 0;
}

int LcdWriterStart(int name_line)
{
    if (writer.thread)
        return 0;
    if (!writer.lock_made) {
        InitializeCriticalSection(&writer.lock);
        writer.lock_made = 1;
    }
    // The thread does not run yet, so the model and the buffer are filled without the lock.
    writer.model = Lcd.text;
    memcpy(writer.latest, Lcd.text.wanted_text, sizeof writer.latest);
    writer.latest_hold = Lcd.text.bottom;
    NameOverlayStart(&writer.name, name_line, &writer.model);
    // The stop event is manual-reset and stays set; the wake event resets itself, so several
    // hand-overs may merge into one pass.
    writer.stop_event = CreateEventA(0, TRUE, FALSE, 0);
    writer.wake_event = CreateEventA(0, FALSE, FALSE, 0);
    DWORD id;
    if (writer.stop_event && writer.wake_event)
        writer.thread = CreateThread(0, 0, LcdWriterThread, 0, 0, &id);
    if (writer.thread)
        return 1;
    if (writer.stop_event)
        CloseHandle(writer.stop_event);
    if (writer.wake_event)
        CloseHandle(writer.wake_event);
    writer.stop_event = writer.wake_event = 0;
    return 0;
}

void LcdWriterHandOver(const LcdText *text)
{
    if (!writer.thread)
        return;
    EnterCriticalSection(&writer.lock);
    memcpy(writer.latest, text->wanted_text, sizeof writer.latest);
    writer.latest_hold = text->bottom;
    LeaveCriticalSection(&writer.lock);
    SetEvent(writer.wake_event);
}

int LcdWriterStop(unsigned wait_ms)
{
    if (!writer.thread)
        return 1;
    SetEvent(writer.stop_event);
    /* Every write is bounded (display/lcd.h), but a port driver may hold
     * one: the thread then ends after the write, and is cleared here only
     * once it has. */
    if (WaitForSingleObject(writer.thread, wait_ms) != WAIT_OBJECT_0)
        return 0;
    // The thread has ended, so its model can be read below without the lock.
    CloseHandle(writer.thread);
    CloseHandle(writer.stop_event);
    CloseHandle(writer.wake_event);
    writer.thread = writer.stop_event = writer.wake_event = 0;
    /* What the thread sent is what the display shows. */
    memcpy(Lcd.text.shown_text, writer.model.shown_text, sizeof Lcd.text.shown_text);
    return 1;
}
