#include "webremote/web_api.h"

#include <stdio.h>
#include <string.h>

#include "webremote/web_checks.h"

static const char *Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    default: return "Error";
    }
}

/* Status line and fields for a body of body_length bytes, then the body. */
static void Respond(WebResponse *response, int status, const char *type, const char *extra,
                    const char *body, int body_length)
{
    response->status = status;
    int n = snprintf(response->text, sizeof response->text,
                     "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n"
                     "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                     "X-Frame-Options: DENY\r\n%s%s\r\n",
                     status, Reason(status), type, body_length, extra ? extra : "",
                     response->close ? "Connection: close\r\n" : "");
    if (n < 0 || n >= (int)sizeof response->text) {
        response->length = 0;
        return;
    }
    response->length = n;
    if (body && body_length > 0) {
        if (body_length > (int)sizeof response->text - n)
            body_length = (int)sizeof response->text - n;
        memcpy(response->text + n, body, (size_t)body_length);
        response->length += body_length;
    }
}

static void RespondJson(WebResponse *response, int status, const char *json, const char *extra)
{
    Respond(response, status, "application/json; charset=utf-8", extra, json, (int)strlen(json));
}

static void RespondError(WebResponse *response, int status, const char *message)
{
    char json[160];
    JsonWriter writer;
    JsonStart(&writer, json, sizeof json);
    JsonRaw(&writer, "{\"error\":");
    JsonString(&writer, message);
    JsonRaw(&writer, "}");
    RespondJson(response, status, JsonDone(&writer) ? json : "{}",
                status == 401 ? "WWW-Authenticate: Bearer\r\n" : 0);
}

static void Clear(WebResponse *response, int close)
{
    response->status = 0;
    response->close = close;
    response->park = 0;
    response->park_after = 0;
    response->length = 0;
    response->text[0] = 0;
    response->body = 0;
    response->body_length = 0;
}

void WebFailureResponse(int status, WebResponse *response)
{
    Clear(response, 1);
    RespondError(response, status, Reason(status));
}

void WebStateResponse(WebApi *api, int close, WebResponse *response)
{
    Clear(response, close);
    static char json[WEB_RESPONSE_MAX - 512];
    JsonWriter writer;
    JsonStart(&writer, json, sizeof json);
    JsonRaw(&writer, "{\"serial\":");
    JsonInteger(&writer, (long)(api->serial & 0x7FFFFFFF));
    if (api->write_state)
        api->write_state(api->context, &writer);
    JsonRaw(&writer, "}");
    if (!JsonDone(&writer))
        RespondError(response, 500, "state too large");
    else
        RespondJson(response, 200, json, 0);
}

/* "after=N" in the query of target; 1 with *after set, 0 without it, -1
 * when it is not a number. */
static int AfterQuery(const char *query, unsigned *after)
{
    const char *at = query;
    while (at && *at) {
        if (strncmp(at, "after=", 6) == 0) {
            at += 6;
            unsigned long long value = 0;
            int digits = 0;
            while (*at >= '0' && *at <= '9' && digits < 10) {
                value = value * 10 + (unsigned)(*at++ - '0');
                ++digits;
            }
            if (digits == 0 || (*at && *at != '&') || value > 0x7FFFFFFF)
                return -1;
            *after = (unsigned)value;
            return 1;
        }
        at = strchr(at, '&');
        if (at)
            ++at;
    }
    return 0;
}

static int ReadBody(const HttpRequest *request, JsonObject *object)
{
    /* An empty body reads as an empty object. */
    if (request->body_length == 0) {
        object->count = 0;
        return 1;
    }
    return JsonReadObject((const char *)request->body, request->body_length, object);
}

static void Pair(const HttpRequest *request, unsigned address, unsigned now_ms, WebApi *api,
                 WebResponse *response)
{
    JsonObject object;
    if (!ReadBody(request, &object)) {
        RespondError(response, 400, "bad JSON");
        return;
    }
    const JsonMember *pin = JsonFind(&object, "pin");
    if (!pin || pin->kind != JSON_STRING || pin->too_long) {
        RespondError(response, 400, "pin must be a string of six digits");
        return;
    }
    char token[PAIR_TOKEN_SIZE];
    int result = PairTry(api->pairing, address, pin->text, now_ms, api->random, token);
    if (api->pairing_changed)
        api->pairing_changed(api->context);
    if (result == PAIR_TOO_MANY) {
        RespondError(response, 429, "too many wrong codes: wait a minute");
        return;
    }
    if (result != PAIR_OK) {
        RespondError(response, 403, "wrong code");
        return;
    }
    api->tokens_changed = 1;
    char json[64];
    snprintf(json, sizeof json, "{\"token\":\"%s\"}", token);
    RespondJson(response, 200, json, 0);
}

static void Press(const HttpRequest *request, WebApi *api, WebResponse *response)
{
    JsonObject object;
    if (!ReadBody(request, &object)) {
        RespondError(response, 400, "bad JSON");
        return;
    }
    const JsonMember *function = JsonFind(&object, "function");
    const JsonMember *action = JsonFind(&object, "action");
    static const char *const actions[] = {"press", "repeat", "release"};
    int kind = -1;
    if (action && action->kind == JSON_STRING && !action->too_long)
        for (int i = 0; i < 3; ++i)
            if (strcmp(action->text, actions[i]) == 0)
                kind = i;
    if (kind < 0) {
        RespondError(response, 400, "action must be press, repeat or release");
        return;
    }
    if (!function || function->kind != JSON_INTEGER || function->integer < 0 || !api->press ||
        !api->press(api->context, (int)function->integer, kind)) {
        RespondError(response, 400, "unknown function");
        return;
    }
    RespondJson(response, 200, "{}", 0);
}

static void SelectPlayer(const HttpRequest *request, WebApi *api, WebResponse *response)
{
    JsonObject object;
    if (!ReadBody(request, &object)) {
        RespondError(response, 400, "bad JSON");
        return;
    }
    const JsonMember *player = JsonFind(&object, "player");
    if (!player || player->kind != JSON_INTEGER || player->integer < 0 || !api->select_player ||
        !api->select_player(api->context, (int)player->integer)) {
        RespondError(response, 400, "unknown player");
        return;
    }
    RespondJson(response, 200, "{}", 0);
}

void WebAnswer(const HttpRequest *request, unsigned address, unsigned now_ms, WebApi *api,
               WebResponse *response)
{
    Clear(response, request->close);
    if (request->state != HTTP_COMPLETE) {
        WebFailureResponse(request->status ? request->status : 400, response);
        return;
    }
    const char *head = request->head;
    int host_allowed = 0;
    for (const char *name : api->computer_names)
        host_allowed |= WebHostAllowed(head + request->host.at, request->host.length, name, api->port);
    if (!host_allowed) {
        RespondError(response, 403, "unknown host");
        return;
    }
    char path[64];
    const char *query = "";
    int path_length = request->target.length;
    for (int i = 0; i < request->target.length; ++i)
        if (head[request->target.at + i] == '?') {
            path_length = i;
            query = head + request->target.at + i + 1;
            break;
        }
    char query_text[128] = "";
    if (path_length >= (int)sizeof path) {
        RespondError(response, 404, "not found");
        return;
    }
    memcpy(path, head + request->target.at, (size_t)path_length);
    path[path_length] = 0;
    int query_length = request->target.length - path_length - (*query ? 1 : 0);
    if (*query) {
        if (query_length >= (int)sizeof query_text) {
            RespondError(response, 400, "query too long");
            return;
        }
        memcpy(query_text, query, (size_t)query_length);
        query_text[query_length] = 0;
    }
    int get = HttpSpanIs(request, request->method, "GET");
    int post = HttpSpanIs(request, request->method, "POST");

    static const struct {
        const char *path;
        int post;        /* 1 POST, 0 GET */
        int token;       /* needs a token */
    } routes[] = {
        {"/", 0, 0},           {"/api/pair/start", 1, 0}, {"/api/pair", 1, 0},
        {"/api/state", 0, 1},  {"/api/press", 1, 1},      {"/api/player", 1, 1},
    };
    int route = -1;
    for (int i = 0; i < (int)(sizeof routes / sizeof routes[0]); ++i)
        if (strcmp(path, routes[i].path) == 0)
            route = i;
    if (route < 0) {
        RespondError(response, 404, "not found");
        return;
    }
    if (routes[route].post ? !post : !get) {
        RespondError(response, 405, routes[route].post ? "use POST" : "use GET");
        return;
    }
    if (post) {
        if (request->origin.length &&
            !WebOriginMatches(head + request->origin.at, request->origin.length,
                              head + request->host.at, request->host.length)) {
            RespondError(response, 403, "foreign origin");
            return;
        }
        if (!WebContentTypeIsJson(head + request->content_type.at, request->content_type.length)) {
            RespondError(response, 415, "the body must be application/json");
            return;
        }
    }
    if (routes[route].token) {
        const char *token;
        int token_length;
        if (!WebBearerToken(head + request->authorization.at, request->authorization.length, &token,
                            &token_length) ||
            !PairTokenValid(api->pairing, token, token_length)) {
            RespondError(response, 401, "not paired");
            return;
        }
    }
    switch (route) {
    case 0:
        Respond(response, 200, "text/html; charset=utf-8", 0, 0, api->page_length);
        response->body = api->page;
        response->body_length = api->page_length;
        return;
    case 1: {
        JsonObject object;
        if (!ReadBody(request, &object)) {
            RespondError(response, 400, "bad JSON");
            return;
        }
        int opened = PairOpenCode(api->pairing, now_ms, api->random);
        if (api->pairing_changed)
            api->pairing_changed(api->context);
        if (!opened) {
            RespondError(response, 403, "pairing is closed: open it on the Phone tab");
            return;
        }
        char json[32];
        snprintf(json, sizeof json, "{\"seconds\":%d}", PAIR_CODE_MS / 1000);
        RespondJson(response, 200, json, 0);
        return;
    }
    case 2:
        Pair(request, address, now_ms, api, response);
        return;
    case 3: {
        unsigned after = 0;
        int given = AfterQuery(query_text, &after);
        if (given < 0) {
            RespondError(response, 400, "after must be a number");
            return;
        }
        if (given && after == (api->serial & 0x7FFFFFFF)) {
            response->park = 1;
            response->park_after = after;
            return;
        }
        WebStateResponse(api, request->close, response);
        return;
    }
    case 4:
        Press(request, api, response);
        return;
    default:
        SelectPlayer(request, api, response);
        return;
    }
}
