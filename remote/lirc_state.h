/* How the network remote stands, as the tray tip and the Remote tab say
 * it. Needs no <windows.h>. */
#ifndef MIRABEAM_LIRC_STATE_H
#define MIRABEAM_LIRC_STATE_H

enum LircLinkState { LIRC_LINK_OFF = 0, LIRC_LINK_TRYING, LIRC_LINK_CONNECTED };

/* Why the last try failed. */
enum LircLinkReason {
    LIRC_REASON_NONE = 0,
    LIRC_REASON_REFUSED,    /* nothing listens on the port */
    LIRC_REASON_NO_ANSWER,  /* no answer within the limit (a firewall, a wrong address) */
    LIRC_REASON_NOT_FOUND   /* the name lookup found no address */
};

/* "connected to host:port", "trying host:port", "trying host:port
 * (refused)" and so on, or "off"; cut to fit out_size. */
void LircStateText(int state, int reason, const char *host, unsigned port, char *out, int out_size);

/* The tray tip: "Mirabeam" alone, or with the network remote's state text
 * while the network remote is the remote type; cut to fit out_size. */
void LircTipText(int network_is_type, const char *state_text, char *out, int out_size);

#endif
