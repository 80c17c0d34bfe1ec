/*
 * Words the network remote's link state and wraps that text into the tray tip, cutting both to the
 * caller's buffer.
 */
#include "remote/lirc_state.h"

#include <stdio.h>

void LircStateText(int state, int reason, const char *host, unsigned port, char *out, int out_size)
{
    if (out_size <= 0)
        return;
    // Indexed by LircLinkReason, so the order must match: reason 2 while trying port 8765 gives
    // "trying host:8765 (no answer)".
    static const char *const reasons[] = {"", " (refused)", " (no answer)", " (name not found)"};
    // A reason outside the table gets no suffix instead of reading past the array.
    if (reason < 0 || reason >= (int)(sizeof reasons / sizeof reasons[0]))
        reason = LIRC_REASON_NONE;
    if (state == LIRC_LINK_CONNECTED)
        snprintf(out, (size_t)out_size, "connected to %s:%u", host, port);
    else if (state == LIRC_LINK_TRYING)
        snprintf(out, (size_t)out_size, "trying %s:%u%s", host, port, reasons[reason]);
    else
        snprintf(out, (size_t)out_size, "off");
}

void LircTipText(int network_is_type, const char *state_text, char *out, int out_size)
{
    if (out_size <= 0)
        return;
    if (network_is_type)
        snprintf(out, (size_t)out_size, "Mirabeam: network remote %s", state_text);
    else
        snprintf(out, (size_t)out_size, "Mirabeam");
}
