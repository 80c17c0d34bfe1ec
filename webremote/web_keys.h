/* Presses from the web page as key events of the web remote's own source,
 * whose code is the function itself: a press, its repeats counted, and a
 * release, which comes from the page or, when the page stops sending, from
 * the gap after its last packet. Needs no <windows.h>. */
#ifndef MIRABEAM_WEB_KEYS_H
#define MIRABEAM_WEB_KEYS_H

#include "core/key_event.h"

struct WebHeldKey {
    int held;
    int function;
    int repeat_count;
    unsigned last_ms;
};

void WebHeldKeyStart(WebHeldKey *key);

/* One press, repeat or release (web_api.h's WebAction) of function at
 * now_ms: the events for the key path, at most two, into out; returns
 * their number. A repeat of a key that is not held (released by the gap,
 * or never pressed) gives nothing. */
int WebKeyAction(WebHeldKey *key, int function, int action, unsigned now_ms, KeyEvent out[2]);

/* The release that the gap gives: 1 with *out set when the held key's
 * last packet is REPEAT_RELEASE_MS old. */
int WebKeyGap(WebHeldKey *key, unsigned now_ms, KeyEvent *out);

#endif
