/* Serving the program's keys to LIRC clients: the "LIRC Server" settings,
 * the key-path observer that turns each key into a broadcast line, and the
 * start and end of the key server. */
#ifndef MIRABEAM_KEY_SERVING_H
#define MIRABEAM_KEY_SERVING_H

#include "core/key_event.h"

#define KEY_SERVER_SECTION "LIRC Server"

/* Keys of section "LIRC Server". */
extern int LircServerEnabled;  /* "Enabled", 0 by default */
extern int LircServerPort;     /* "Port", 8765 by default, 1..65535 */
extern int LircServerNetwork;  /* "Network": 0 127.0.0.1 only, 1 every address */

void LoadKeyServerSettings(void);
/* Writes the three keys at once. */
void StoreKeyServerSettings(void);

/* Starts or ends the server as the settings say (a running one is ended
 * first, so that a changed port or address takes effect). When the port
 * cannot be opened, says so in one message. 1 when the server runs. */
int ApplyKeyServerSettings(void);

/* Ends the server and frees its port (exit, suspend). */
void EndKeyServer(void);

/* Key-path observer: every key of a remote type other than the network
 * remote, as one line to every client. The keyboard is never served. */
void ServeKey(const KeyEvent *event, const KeyOutcome *outcome);

/* The served remote that LIST names follows the selected remote type. */
void RefreshServedRemote(void);

/* The key and remote names on the wire, for source (t + 1) and code. */
void ServedNames(int source, int code, char button[64], char remote[64]);

#endif
