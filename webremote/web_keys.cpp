/*
 * Turns the page's presses, repeats and releases into key events, with one held key as the state
 * between calls. WebKeyAction handles what the page sends; WebKeyGap, which has to be called
 * regularly, ends a key whose packets have stopped. Both release through Release, which clears
 * held, so one press is not released twice.
 */
#include "webremote/web_keys.h"

#include "keys/repeat_rules.h"
#include "webremote/web_api.h"

void WebHeldKeyStart(WebHeldKey *key)
{
    key->held = 0;
    key->function = -1;
    key->repeat_count = 0;
    key->last_ms = 0;
}

static KeyEvent Event(int function, int repeat_count, unsigned now_ms, int flags)
{
    KeyEvent event = {KEY_SOURCE_WEB, function, repeat_count, now_ms, KEY_EVENT_COUNTED | flags};
    return event;
}

static int Release(WebHeldKey *key, unsigned now_ms, KeyEvent *out)
{
    if (!key->held)
        return 0;
    *out = Event(key->function, 0, now_ms, KEY_EVENT_RELEASE);
    key->held = 0;
    return 1;
}

int WebKeyAction(WebHeldKey *key, int function, int action, unsigned now_ms, KeyEvent out[2])
{
    int count = 0;
    /* A key released by the gap is released for the key path first. */
    if (key->held && now_ms - key->last_ms >= REPEAT_RELEASE_MS)
        count += Release(key, now_ms, &out[count]);
    if (action == WEB_RELEASE) {
        // After a release by the gap held is 0, so the page's own late release adds nothing.
        if (key->held && key->function == function)
            count += Release(key, now_ms, &out[count]);
        return count;
    }
    if (action == WEB_REPEAT) {
        if (!key->held || key->function != function)
            return count;
        // Repeats count 1, 2, 3 after the press's 0 and stay at the largest int rather than
        // overflow.
        if (key->repeat_count < 0x7FFFFFFF)
            ++key->repeat_count;
        key->last_ms = now_ms;
        out[count++] = Event(function, key->repeat_count, now_ms, 0);
        return count;
    }
    key->held = 1;
    key->function = function;
    key->repeat_count = 0;
    key->last_ms = now_ms;
    out[count++] = Event(function, 0, now_ms, 0);
    return count;
}

int WebKeyGap(WebHeldKey *key, unsigned now_ms, KeyEvent *out)
{
    // The unsigned difference stays right when the millisecond counter wraps: 5 - 0xFFFFFFFB is
    // 10.
    if (!key->held || now_ms - key->last_ms < REPEAT_RELEASE_MS)
        return 0;
    return Release(key, now_ms, out);
}
