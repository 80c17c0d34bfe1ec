/* The web remote's answers: one complete request in, one response out (or
 * a long poll to park). Checks first (Host, then for a POST its Origin and
 * content type, then the token), then the routes:
 *   GET  /                 the page
 *   POST /api/pair/start   {"seconds":120}
 *   POST /api/pair         {"pin":"123456"} -> {"token":"..."}
 *   GET  /api/state[?after=N]
 *   POST /api/press        {"function":id,"action":"press"|"repeat"|"release"}
 *   POST /api/player       {"player":n}
 * Needs no <windows.h>. */
#ifndef MIRABEAM_WEB_API_H
#define MIRABEAM_WEB_API_H

#include "webremote/http_request.h"
#include "webremote/json.h"
#include "webremote/pairing.h"

enum {
    WEB_RESPONSE_MAX = 12288,    /* status line, fields and a JSON body */
    WEB_POLL_MS = 20000          /* a long poll is answered within this */
};

enum WebAction { WEB_PRESS = 0, WEB_REPEAT, WEB_RELEASE };

/* What the answers need from the program. */
struct WebApi {
    void *context;
    /* The members of the state after "serial" (",\"player\":...,\"functions\":[...]"). */
    void (*write_state)(void *context, JsonWriter *writer);
    /* 1 when the selected player has function id and the action went to the key path. */
    int (*press)(void *context, int function, int action);
    /* 1 when n is a player of the list. */
    int (*select_player)(void *context, int n);
    /* Pairing code shown or its end: told after a change. */
    void (*pairing_changed)(void *context);
    PairRandom random;
    Pairing *pairing;
    const char *computer_names[2]; /* the host name, the NetBIOS name (null: none) */
    unsigned port;
    const unsigned char *page;   /* GET / */
    int page_length;
    unsigned serial;             /* of the state now */
    int tokens_changed;          /* set when a pairing added a token */
};

struct WebResponse {
    int status;
    int close;                   /* end the connection after it */
    int park;                    /* a long poll waiting for a state after park_after */
    unsigned park_after;
    int length;                  /* bytes of text */
    char text[WEB_RESPONSE_MAX];
    const unsigned char *body;   /* a body that follows text (the page), or null */
    int body_length;
};

/* The answer to request from address at now_ms. */
void WebAnswer(const HttpRequest *request, unsigned address, unsigned now_ms, WebApi *api,
               WebResponse *response);

/* The state as an answer (to a parked long poll). */
void WebStateResponse(WebApi *api, int close, WebResponse *response);

/* The answer to a request that failed to be read (its status). */
void WebFailureResponse(int status, WebResponse *response);

#endif
