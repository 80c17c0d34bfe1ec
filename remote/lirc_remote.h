/* The network remote's row callbacks: open starts the reader on the server
 * of section "LIRC", close ends it. Its one port is the server. */
#ifndef MIRABEAM_LIRC_REMOTE_H
#define MIRABEAM_LIRC_REMOTE_H

#include "remote/remote_table.h"

/* Open callback (port index 0): checks the address and Windows Sockets,
 * forgets unassigned buttons and starts the reader, which connects on its
 * own. 0 with a message when the address or Windows Sockets is unusable. */
int LircOpen(RemoteHandle port);

/* Close callback: ends the reader and forgets unassigned buttons; harmless
 * when the remote was never opened. */
void LircClose(RemoteHandle port);

/* The message for an address that cannot be used, with the address as %s. */
#define LIRC_BAD_ADDRESS_TEXT                                                                   \
    "The server address \"%s\" is not valid.\n\nEnter the name or the IP address of the "   \
    "computer that runs lircd or WinLIRC, optionally followed by a colon and the port "      \
    "number, for example localhost:8765 or 192.168.1.20:8765."

#endif
