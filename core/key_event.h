/* The record every key source hands to the key path, and the observers that
 * the key path tells after it has acted on a key. Needs no <windows.h>. */
#ifndef MIRABEAM_KEY_EVENT_H
#define MIRABEAM_KEY_EVENT_H

/* One packet (or key message) of one key. */
struct KeyEvent {
    int source;          /* key-map column: 0 keyboard, t + 1 remote type t */
    int code;            /* the key's code in that column */
    int repeat_count;    /* 0 for a new press, n for the n-th packet of a held key */
    unsigned time_ms;    /* arrival, in the system's millisecond tick */
    int flags;           /* KEY_EVENT_COUNTED, KEY_EVENT_RELEASE; 0: a packet whose
                          * repeat the key path tells by time (serial, vendor remotes) */
};

enum {
    KEY_EVENT_COUNTED = 1, /* the source tells press (repeat_count 0) from repeat */
    KEY_EVENT_RELEASE = 2, /* a key-less or release packet: code is not a key */
    KEY_EVENT_LEARNED = 4  /* the source learned the key just now: shown names may change */
};

/* What the key path did with one KeyEvent. */
struct KeyOutcome {
    int player;          /* the selected player when the key arrived */
    int function;        /* that player's function for the key, -1 for none */
    int ran;             /* 1 when the function ran for this packet */
    int assigned;        /* 1 when the Assign Remote Key window took the key */
};

/* Told of every KeyEvent after the key path has acted on it, in index order.
 * Runs on the interface thread; must not wait for another program. */
typedef void (*KeyObserver)(const KeyEvent *event, const KeyOutcome *outcome);

/* The web remote's source: its code is the function itself, so no key map
 * has a column for it. */
enum { KEY_SOURCE_WEB = 64 };

enum KeyObserverIndex {
    KEY_OBSERVER_REMOTE_PAGE = 0, /* redraws the shown key list */
    KEY_OBSERVER_OSD,             /* the on-screen display */
    KEY_OBSERVER_LIRC_SERVER,     /* serves keys to LIRC clients */
    KEY_OBSERVER_COUNT
};

struct KeyPathSlots {
    KeyObserver observers[KEY_OBSERVER_COUNT]; /* null: not told */
};

/* Filled by the composition root; the key path calls each set observer. */
extern KeyPathSlots KeyPathHooks;

#endif
