/* The web remote as the program sees it: the "Web Remote" settings, the
 * server's start and end, the answers on the interface thread (pairing,
 * tokens, long polls, presses into the key path) and the pairing code
 * while one is open. */
#ifndef MIRABEAM_WEB_REMOTE_H
#define MIRABEAM_WEB_REMOTE_H

#include "core/key_event.h"
#include "webremote/json.h"

#define WEB_REMOTE_SECTION "Web Remote"

enum { WEB_REMOTE_DEFAULT_PORT = 8780 };

/* Keys of section "Web Remote" (tokens are kept there too, as hashes). */
extern int WebRemoteEnabled;  /* "Enabled", 0 by default */
extern int WebRemotePort;     /* "Port", 8780 by default, 1..65535 */
extern int WebRemoteNetwork;  /* "Network": 0 127.0.0.1 only, 1 every address */

/* What the web remote needs from above; filled in by the composition root.
 * A null slot gives nothing. */
struct WebRemoteSlots {
    /* The state's members after "serial": player, players, state, name,
     * time, functions. */
    void (*write_state)(JsonWriter *writer);
    /* Functions of the selected player. */
    int (*function_count)(void);
    /* Selects player n of the list; 1 when it is one that can be taken. */
    int (*select_player)(int n);
    /* The one key path. */
    void (*key_sink)(const KeyEvent *event);
    /* The pairing code was opened (code) or has ended (null). */
    void (*show_code)(const char *code);
};

extern WebRemoteSlots WebRemoteHooks;

void LoadWebRemoteSettings(void);
/* Writes Enabled, Port and Network at once. */
void StoreWebRemoteSettings(void);

/* Starts or ends the server as the settings say. When the port cannot be
 * opened, says so in one message. 1 when the server runs. */
int ApplyWebRemoteSettings(void);
/* Ends the server and answers nothing more (exit, suspend). */
void EndWebRemote(void);
int WebRemoteRunning(void);

/* 1 when Windows Sockets cannot be loaded on this computer. */
int WebRemoteWithoutSockets(void);

/* The pairing code while one is open, else null; "Paired: n"'s n; whether
 * too many wrong codes closed pairing. */
const char *WebRemoteCode(void);
int WebRemotePairedCount(void);
int WebRemotePairingClosed(void);
/* Opens pairing again after too many wrong codes. */
void WebRemoteReopenPairing(void);
/* Ends every pairing; the tokens are removed from the settings at once. */
void WebRemoteForgetAll(void);

/* Something that the state shows may have changed: parked long polls are
 * answered at once when it did. */
void WebRemoteStateMayChange(void);

/* Told when the pairing code or the paired count changes (the Phone tab). */
extern void (*WebRemoteShownChanged)(void);

#endif
