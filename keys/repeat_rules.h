/* What a held key does: every packet of every source passes through one
 * step that tells a new press from a repeat and says whether the function
 * runs for it. Needs no <windows.h>: key events and tick counts only. */
#ifndef MIRABEAM_REPEAT_RULES_H
#define MIRABEAM_REPEAT_RULES_H

#include "core/key_event.h"

/* A function's repeat kind. */
enum RepeatKind {
    REPEAT_ONCE = 0,   /* runs at the press only */
    REPEAT_HELD = 1    /* runs again while the key is held */
};

enum {
    REPEAT_DELAY_MS = 400,    /* first repeat after the press */
    REPEAT_EVERY_MS = 100,    /* then at most once in this time */
    REPEAT_RELEASE_MS = 200,  /* no packet of the key this long: released */
    REPEAT_SLACK_MS = 10      /* a remote's own 100 ms pace, measured a little short, still counts */
};

/* The key held now, for all sources together (one key is held at a time). */
struct HeldKey {
    int held;            /* 0 after a release */
    int source;
    int code;
    int repeat_count;    /* packets of the held key after its press */
    unsigned press_ms;
    unsigned last_packet_ms;
    unsigned last_run_ms;
};

void HeldKeyStart(HeldKey *held);

/* One packet. Sets event->repeat_count (0 for a new press; for a source
 * that tells repeats itself, at least the packets counted here) and returns
 * 1 when the function of the given kind runs for this packet. A release
 * event returns 0 and ends the held key. */
int RepeatStep(HeldKey *held, KeyEvent *event, int kind);

/* The default kind of a function by its name: REPEAT_HELD for the volume,
 * fast-forward and -rewind and the direction functions, else REPEAT_ONCE. */
int DefaultRepeatKind(const char *function_name);

#endif
