/*
 * Joins the web server's thread to the program: requests arrive as window messages, are answered
 * through WebAnswer and go back by slot and number. The struct web holds the state between
 * messages: the pairing, the held key, the parked long polls and the last state text with its
 * serial. CheckState renews that text and answers the parked polls when it differs. One timer
 * serves the key gap, the code's end and the polls; it is started when one of them needs it and
 * stopped by OnTick when none does. ApplyWebRemoteSettings starts or restarts everything, and
 * EndWebRemote stops it.
 */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "core/app.h"
#include "core/settings.h"
#include "webremote/pairing.h"
#include "webremote/web_api.h"
#include "webremote/web_keys.h"
#include "webremote/web_random.h"
#include "webremote/web_remote.h"
#include "webremote/web_server.h"
#include "webremote/web_winsock.h"
#include "keyserver/server_winsock.h"

#define WEB_REMOTE_WINDOW_CLASS "MirabeamWebRemote"
#define WEB_PAGE_RESOURCE "WEB"

enum {
    MSG_WEB_REQUEST = WM_APP + 1,
    TIMER_WEB = 1,
    WEB_TICK_MS = 50,           /* the gap release, the code's end, changes of the state */
    STATE_CHECK_MS = 250        /* the state is read this often while a long poll waits */
};

int WebRemoteEnabled;
int WebRemotePort = WEB_REMOTE_DEFAULT_PORT;
int WebRemoteNetwork;
WebRemoteSlots WebRemoteHooks;
void (*WebRemoteShownChanged)(void);

// A request left unanswered, kept at the index of its connection slot. The number names the
// client: if another has taken the slot since, WebServerAnswer drops the answer.
struct ParkedPoll {
    int used;
    LPARAM number;
    unsigned since_ms;
    int close;
};

static struct {
    HWND window;
    int timer;
    Pairing pairing;
    int pairing_loaded;
    int code_shown;
    WebHeldKey held;
    ParkedPoll parked[WEB_CONNECTIONS];
    unsigned serial;
    unsigned last_check_ms;
    // Text of the last state read, which belongs to serial. At 512 bytes less than a response's
    // text it leaves room for the status line, the fields and the JSON around it.
    char state[WEB_RESPONSE_MAX - 512];
    char host_name[64];
    char netbios_name[MAX_COMPUTERNAME_LENGTH + 1];
    const unsigned char *page;
    int page_length;
    int no_sockets;
} web;

// Too large for comfort on the stack. WebServerAnswer copies the response whole, so it can be
// filled again straight after the call.
static WebResponse response;
static HttpRequest request;

// Keys count from 1 while the array counts from 0: i = 0 gives "Token1". Returns the caller's
// buffer, so that the call can stand as an argument.
static const char *TokenKey(int i, char key[16])
{
    snprintf(key, 16, "Token%d", i + 1);
    return key;
}

static void LoadTokens(void)
{
    // Callers ask for the tokens freely; only the first call reads them, so a later one does not
    // start the pairing over. LoadWebRemoteSettings clears the flag to force a new read.
    if (web.pairing_loaded)
        return;
    web.pairing_loaded = 1;
    PairingStart(&web.pairing);
    for (int i = 0; i < PAIR_TOKENS_MAX; ++i) {
        char key[16], hash[SHA256_HEX_SIZE + 2];
        GetPrivateProfileStringA(WEB_REMOTE_SECTION, TokenKey(i, key), "", hash, sizeof hash, iniPath);
        PairKeepHash(&web.pairing, hash);
    }
}

static void StoreTokens(void)
{
    for (int i = 0; i < PAIR_TOKENS_MAX; ++i) {
        char key[16];
        // A null value deletes the key. With two tokens, Token1 and Token2 are written and every
        // later key is removed, so a forgotten token does not come back at the next load.
        WritePrivateProfileStringA(WEB_REMOTE_SECTION, TokenKey(i, key),
                                   i < web.pairing.token_count ? web.pairing.token_hashes[i] : 0,
                                   iniPath);
    }
    // With all names null the call writes out the system's cached copy of the file.
    WritePrivateProfileStringA(0, 0, 0, iniPath);
}

void LoadWebRemoteSettings(void)
{
    WebRemoteEnabled = GetPrivateProfileIntA(WEB_REMOTE_SECTION, "Enabled", 0, iniPath) ? 1 : 0;
    int port = (int)GetPrivateProfileIntA(WEB_REMOTE_SECTION, "Port", WEB_REMOTE_DEFAULT_PORT, iniPath);
    // A port out of range falls back to the default: 0 or 70000 gives 8780.
    WebRemotePort = port >= 1 && port <= 65535 ? port : WEB_REMOTE_DEFAULT_PORT;
    WebRemoteNetwork = GetPrivateProfileIntA(WEB_REMOTE_SECTION, "Network", 0, iniPath) ? 1 : 0;
    web.pairing_loaded = 0;
    LoadTokens();
}

void StoreWebRemoteSettings(void)
{
    WriteIniInt(WEB_REMOTE_SECTION, "Enabled", WebRemoteEnabled);
    WriteIniInt(WEB_REMOTE_SECTION, "Port", WebRemotePort);
    WriteIniInt(WEB_REMOTE_SECTION, "Network", WebRemoteNetwork);
    WritePrivateProfileStringA(0, 0, 0, iniPath);
}

static void TellShown(void)
{
    if (WebRemoteShownChanged)
        WebRemoteShownChanged();
}

static void StartTimer(void)
{
    // The flag is set only when SetTimer succeeds, so a later call tries again. Before the window
    // exists nothing happens.
    if (!web.timer && web.window && SetTimer(web.window, TIMER_WEB, WEB_TICK_MS, 0))
        web.timer = 1;
}

/* The code shown follows the pairing's. */
static void ShowCode(void)
{
    const char *code = PairShownCode(&web.pairing, GetTickCount());
    // The hook hears of a code, and once, with null, of its end: code_shown is 0 after that.
    if (code || web.code_shown) {
        if (WebRemoteHooks.show_code)
            WebRemoteHooks.show_code(code);
        web.code_shown = code != 0;
        if (code)
            StartTimer();
    }
    // Told even when no code is involved, because the paired count or a closed pairing may be what
    // changed.
    TellShown();
}

static void WriteState(void *, JsonWriter *writer)
{
    // The stored text is used instead of asking the hook again, so that the members sent match the
    // serial sent with them.
    JsonRaw(writer, web.state);
}

static void ApiPairingChanged(void *)
{
    ShowCode();
}

// Passes on any event, presses and repeats as well as releases; without a sink the event is lost.
static void Release(const KeyEvent *event)
{
    if (WebRemoteHooks.key_sink)
        WebRemoteHooks.key_sink(event);
}

static int ApiPress(void *, int function, int action)
{
    // Without the hook count is 0 and every function is refused. Valid ids run from 0 to count -
    // 1.
    int count = WebRemoteHooks.function_count ? WebRemoteHooks.function_count() : 0;
    if (function < 0 || function >= count)
        return 0;
    KeyEvent events[2];
    int n = WebKeyAction(&web.held, function, action, GetTickCount(), events);
    for (int i = 0; i < n; ++i)
        Release(&events[i]);
    // If the page goes silent, only the tick can notice the gap and release the key.
    if (web.held.held)
        StartTimer();
    // 1 means that the function exists, also when the action gave no event, such as a repeat after
    // the gap.
    return 1;
}

static int ApiSelectPlayer(void *, int n)
{
    int taken = WebRemoteHooks.select_player && WebRemoteHooks.select_player(n);
    // Polls parked by other pages learn of the new player now instead of at the next timed check.
    if (taken)
        WebRemoteStateMayChange();
    return taken;
}

// Builds the struct anew for each use, which also clears tokens_changed. The serial is copied, so
// this has to come after any CheckState whose result the answer should carry.
static void Api(WebApi *api)
{
    memset(api, 0, sizeof *api);
    api->write_state = WriteState;
    api->press = ApiPress;
    api->select_player = ApiSelectPlayer;
    api->pairing_changed = ApiPairingChanged;
    api->random = WebRandomBytes;
    api->pairing = &web.pairing;
    api->computer_names[0] = web.host_name[0] ? web.host_name : 0;
    api->computer_names[1] = web.netbios_name[0] ? web.netbios_name : 0;
    api->port = (unsigned)WebRemotePort;
    api->page = web.page;
    api->page_length = web.page_length;
    api->serial = web.serial;
}

/* Reads the state; a change gives a new serial and answers every parked
 * poll. */
static void CheckState(void)
{
    static char now[sizeof web.state];
    JsonWriter writer;
    JsonStart(&writer, now, sizeof now);
    if (WebRemoteHooks.write_state)
        WebRemoteHooks.write_state(&writer);
    web.last_check_ms = GetTickCount();
    // A text that was not completed or has not changed leaves the old state and serial standing,
    // and the polls go on waiting.
    if (!JsonDone(&writer) || strcmp(now, web.state) == 0)
        return;
    memcpy(web.state, now, sizeof now);
    // Keeps the serial within 31 bits: after 0x7FFFFFFF comes 0.
    web.serial = (web.serial + 1) & 0x7FFFFFFF;
    WebApi api;
    Api(&api);
    for (int i = 0; i < WEB_CONNECTIONS; ++i) {
        ParkedPoll *poll = &web.parked[i];
        if (!poll->used)
            continue;
        poll->used = 0;
        WebStateResponse(&api, poll->close, &response);
        WebServerAnswer(i, poll->number, &response);
    }
}

void WebRemoteStateMayChange(void)
{
    // With no poll parked nothing is read here, since OnRequest reads the state when it is next
    // asked for. One CheckState serves all parked polls, hence the return.
    for (const ParkedPoll &poll : web.parked)
        if (poll.used) {
            CheckState();
            return;
        }
}

static void OnRequest(int slot, LPARAM number)
{
    unsigned address;
    // The client may have gone, or the server stopped, while the message was queued; then there is
    // nobody to answer.
    if (!WebServerTakeRequest(slot, number, &request, &address))
        return;
    /* A state asked for is read now, so that its serial is current. */
    if (request.state == HTTP_COMPLETE && request.target.length >= 10 &&
        memcmp(request.head + request.target.at, "/api/state", 10) == 0)
        CheckState();
    WebApi api;
    Api(&api);
    WebAnswer(&request, address, GetTickCount(), &api, &response);
    // A new token is written to the settings at once, so the pairing outlives the program's run.
    if (api.tokens_changed) {
        StoreTokens();
        TellShown();
    }
    // No answer is given yet. To the server the request stays handed over, so it reads no further
    // request from this client and does not count the wait against it.
    if (response.park) {
        ParkedPoll *poll = &web.parked[slot];
        poll->used = 1;
        poll->number = number;
        poll->since_ms = GetTickCount();
        // The close wish is copied because the next request overwrites the shared one.
        poll->close = request.close;
        StartTimer();
        return;
    }
    WebServerAnswer(slot, number, &response);
}

static void OnTick(void)
{
    unsigned now = GetTickCount();
    KeyEvent release;
    if (WebKeyGap(&web.held, now, &release))
        Release(&release);
    // Time alone ends a code and nothing reports it, so the tick compares what is shown with what
    // still holds.
    if (web.code_shown && !PairShownCode(&web.pairing, now))
        ShowCode();
    int parked = 0;
    for (const ParkedPoll &poll : web.parked)
        parked |= poll.used;
    // Ticks come every 50 ms but the state is read only every 250 ms, and only while somebody
    // waits for it.
    if (parked && now - web.last_check_ms >= STATE_CHECK_MS)
        CheckState();
    /* Polls that waited their time get the state as it is. */
    WebApi api;
    // Taken after CheckState for the current serial. The parked polls are then counted afresh, as
    // CheckState may have answered them.
    Api(&api);
    parked = 0;
    for (int i = 0; i < WEB_CONNECTIONS; ++i) {
        ParkedPoll *poll = &web.parked[i];
        if (!poll->used)
            continue;
        if (now - poll->since_ms >= WEB_POLL_MS) {
            poll->used = 0;
            WebStateResponse(&api, poll->close, &response);
            WebServerAnswer(i, poll->number, &response);
        } else
            parked = 1;
    }
    // The timer stops once no poll, held key or code needs it; StartTimer sets it again.
    if (!parked && !web.held.held && !web.code_shown && web.timer) {
        KillTimer(web.window, TIMER_WEB);
        web.timer = 0;
    }
}

static LRESULT CALLBACK WebRemoteWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The server thread posts this message, so the request is handled on the window's own thread,
    // between its other messages.
    if (message == MSG_WEB_REQUEST) {
        OnRequest((int)wparam, lparam);
        return 0;
    }
    if (message == WM_TIMER && wparam == TIMER_WEB) {
        OnTick();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static HINSTANCE Instance(void)
{
    return appInstance ? appInstance : GetModuleHandleA(0);
}

static int MakeWindow(void)
{
    if (web.window)
        return 1;
    WNDCLASSA window_class;
    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = WebRemoteWindowProc;
    window_class.hInstance = Instance();
    window_class.lpszClassName = WEB_REMOTE_WINDOW_CLASS;
    // The class may remain from an earlier attempt whose window could not be made; that is no
    // failure.
    if (!RegisterClassA(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return 0;
    // Created without WS_VISIBLE and never shown: the window only receives messages. It is kept
    // when the server stops and used again at the next start.
    web.window = CreateWindowExA(0, WEB_REMOTE_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, 0, 0,
                                 Instance(), 0);
    return web.window != 0;
}

static void LoadPage(void)
{
    if (web.page)
        return;
    HRSRC found = FindResourceA(Instance(), WEB_PAGE_RESOURCE, (LPCSTR)RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(Instance(), found) : 0;
    // Resource memory stays valid as long as the module is loaded, so responses can point at the
    // page without owning a copy.
    web.page = loaded ? (const unsigned char *)LockResource(loaded) : 0;
    web.page_length = web.page ? (int)SizeofResource(Instance(), found) : 0;
}

/* The names a Host field may give for this computer. */
static void LoadNames(void)
{
    char addresses[1][16];
    WebLocalAddresses(web.host_name, sizeof web.host_name, addresses, 0);
    DWORD size = sizeof web.netbios_name;
    // A failed call leaves an empty name, which Api turns into null.
    if (!GetComputerNameA(web.netbios_name, &size))
        web.netbios_name[0] = 0;
}

static void ForgetParked(void)
{
    memset(web.parked, 0, sizeof web.parked);
}

// The error is either one of the server's own WEB_SERVER codes or a Windows Sockets error number;
// both come through the same int.
static void ReportStartFailure(int error)
{
    if (error == WEB_SERVER_NO_SOCKETS)
        ErrorBox("The web remote cannot start: Windows Sockets (%s) cannot be used, networking "
                 "is not installed on this computer.",
                 serverSocketLibrary);
    else if (error == WSAEADDRINUSE)
        ErrorBox("The web remote cannot use port %d: another program uses it.\n\nChoose another "
                 "port on the Phone tab.",
                 WebRemotePort);
    else if (error == WEB_SERVER_NO_THREAD)
        ErrorBox("The web remote cannot start: unable to create its thread.");
    else
        ErrorBox("The web remote cannot open port %d (Windows Sockets error %d).", WebRemotePort,
                 error);
}

int ApplyWebRemoteSettings(void)
{
    // Stopping first lets a changed port or network setting take effect. The old server's polls
    // are forgotten with it, since their connections are gone.
    StopWebServer();
    ForgetParked();
    LoadTokens();
    // Switched off is not an error: 0 is returned without a message.
    if (!WebRemoteEnabled)
        return 0;
    if (!MakeWindow()) {
        ReportStartFailure(WEB_SERVER_NO_THREAD);
        return 0;
    }
    LoadPage();
    int error = 0;
    if (StartWebServer((unsigned)WebRemotePort, WebRemoteNetwork, web.window, MSG_WEB_REQUEST, &error)) {
        web.no_sockets = 0;
        LoadNames();
        return 1;
    }
    web.no_sockets = error == WEB_SERVER_NO_SOCKETS;
    ReportStartFailure(error);
    return 0;
}

void EndWebRemote(void)
{
    StopWebServer();
    ForgetParked();
    if (web.window) {
        KillTimer(web.window, TIMER_WEB);
        web.timer = 0;
    }
}

int WebRemoteRunning(void)
{
    return WebServerRunning();
}

int WebRemoteWithoutSockets(void)
{
    // The cheap answers come first: a start that failed for want of sockets, then a running
    // server, which proves that they load. Only otherwise are they loaded for a trial and let go
    // at once.
    if (web.no_sockets)
        return 1;
    if (WebServerRunning())
        return 0;
    const ServerSocketApi *sockets = StartServerSockets();
    if (!sockets)
        return 1;
    EndServerSockets();
    return 0;
}

const char *WebRemoteCode(void)
{
    // Asks with the present time, so an expired code gives null even before the tick has noticed.
    return PairShownCode(&web.pairing, GetTickCount());
}

int WebRemotePairedCount(void)
{
    // The count is wanted even if the server was never started, so the tokens are read here if
    // need be.
    LoadTokens();
    return web.pairing.token_count;
}

int WebRemotePairingClosed(void)
{
    return web.pairing.closed;
}

void WebRemoteReopenPairing(void)
{
    PairingReopen(&web.pairing);
    TellShown();
}

void WebRemoteForgetAll(void)
{
    LoadTokens();
    PairForgetAll(&web.pairing);
    StoreTokens();
    TellShown();
}
