#include "keys/repeat_rules.h"

#include <string.h>

/* The functions that run again while their key is held; every other one
 * runs once per press. */
static const char *const heldFunctions[] = {
    "Volume Up", "Volume Down", "Fast Forward", "Fast Rewind", "Fast Backward",
    "Up",        "Down",        "Left",         "Right",
};

int DefaultRepeatKind(const char *function_name)
{
    if (!function_name)
        return REPEAT_ONCE;
    for (const char *name : heldFunctions)
        if (strcmp(name, function_name) == 0)
            return REPEAT_HELD;
    return REPEAT_ONCE;
}

void HeldKeyStart(HeldKey *held)
{
    memset(held, 0, sizeof *held);
}

/* Milliseconds from then to now on a wrapping tick count. */
static unsigned Since(unsigned now, unsigned then)
{
    return now - then;
}

int RepeatStep(HeldKey *held, KeyEvent *event, int kind)
{
    unsigned now = event->time_ms;
    if (event->flags & KEY_EVENT_RELEASE) {
        held->held = 0;
        event->repeat_count = 0;
        return 0;
    }
    int same = held->held && held->source == event->source && held->code == event->code;
    int repeat;
    if (event->flags & KEY_EVENT_COUNTED)
        repeat = event->repeat_count > 0;
    else
        repeat = same && Since(now, held->last_packet_ms) < REPEAT_RELEASE_MS;

    if (!repeat) {
        held->held = 1;
        held->source = event->source;
        held->code = event->code;
        held->repeat_count = 0;
        held->press_ms = held->last_packet_ms = held->last_run_ms = now;
        event->repeat_count = 0;
        return 1;
    }
    if (!same) {
        /* A repeat of a key whose press was not seen here (another key came
         * between): held since long enough, but no press of its own. */
        held->held = 1;
        held->source = event->source;
        held->code = event->code;
        held->repeat_count = 0;
        held->press_ms = now - REPEAT_DELAY_MS;
        held->last_run_ms = now - REPEAT_EVERY_MS;
    }
    held->repeat_count += 1;
    if (event->repeat_count < held->repeat_count)
        event->repeat_count = held->repeat_count;
    held->repeat_count = event->repeat_count;
    held->last_packet_ms = now;
    if (kind != REPEAT_HELD)
        return 0;
    if (Since(now, held->press_ms) + REPEAT_SLACK_MS < REPEAT_DELAY_MS ||
        Since(now, held->last_run_ms) + REPEAT_SLACK_MS < REPEAT_EVERY_MS)
        return 0;
    held->last_run_ms = now;
    return 1;
}
