/*
 * Turns each observed key into a broadcast line and runs the key server as the settings in iniPath
 * say. ApplyKeyServerSettings acts on the three Lirc globals, so these must be loaded or set
 * before it is called. ServeKey filters the event, forms the wire names, rebuilds the catalogue
 * and hands over the formatted line. The static catalogue is filled only by RefreshServedRemote,
 * which passes it on through KeyServerSetCatalogue after each rebuild.
 */
#include <windows.h>
#include <winsock.h>

#include "keyserver/key_serving.h"

#include "core/app.h"
#include "core/settings.h"
#include "keyserver/key_server.h"
#include "keyserver/server_winsock.h"
#include "remote/lirc_codes.h"
#include "remote/remote.h"
#include "remote/remote_table.h"

#ifndef MIRABEAM_VERSION
#error "MIRABEAM_VERSION comes from the project version"
#endif

int LircServerEnabled;
int LircServerPort = SERVER_DEFAULT_PORT;
int LircServerNetwork;

static ServerCatalogue catalogue;

void LoadKeyServerSettings(void)
{
    LircServerEnabled = GetPrivateProfileIntA(KEY_SERVER_SECTION, "Enabled", 0, iniPath) ? 1 : 0;
    int port = (int)GetPrivateProfileIntA(KEY_SERVER_SECTION, "Port", SERVER_DEFAULT_PORT, iniPath);
    // A port out of range, such as 0 or 70000, gives way to the default and is not clamped to the
    // nearest limit.
    LircServerPort = port >= 1 && port <= 65535 ? port : SERVER_DEFAULT_PORT;
    LircServerNetwork = GetPrivateProfileIntA(KEY_SERVER_SECTION, "Network", 0, iniPath) ? 1 : 0;
}

void StoreKeyServerSettings(void)
{
    WriteIniInt(KEY_SERVER_SECTION, "Enabled", LircServerEnabled);
    WriteIniInt(KEY_SERVER_SECTION, "Port", LircServerPort);
    WriteIniInt(KEY_SERVER_SECTION, "Network", LircServerNetwork);
    /* Windows 9x caches profile writes. */
    WritePrivateProfileStringA(0, 0, 0, iniPath);
}

// Sources count from 1 (remote type + 1), so 0 fails here. Keys from the network remote are left
// out, so they are not sent on to LIRC clients again.
static int Served(int source)
{
    return source >= 1 && source <= REMOTE_TYPE_COUNT && source != LIRC_KEY_SOURCE;
}

void ServedNames(int source, int code, char button[SERVER_NAME_SIZE], char remote[SERVER_NAME_SIZE])
{
    // Without a row both names are empty and ServerWireName builds them from the code: code 5
    // gives KEY_5 for the button and for the remote.
    const RemoteEntry *row = RemoteRow(source - 1);
    ServerWireName(row ? RemoteKeyName(source - 1, code) : "", code, button);
    ServerWireName(row ? row->name : "", code, remote);
}

void RefreshServedRemote(void)
{
    // Clearing first means that an unserved remote type leaves an empty remote name, which LIST
    // takes as nothing to name.
    catalogue.count = 0;
    catalogue.remote[0] = 0;
    int source = RemoteType + 1;
    if (Served(source)) {
        const RemoteEntry *row = RemoteRow(RemoteType);
        ServerWireName(row->name, 0, catalogue.remote);
        // With a key_count of 0 every code below SERVER_LIST_CODES is tried. Codes without a name
        // are skipped, so entry and code can differ: names at codes 0 and 3 fill entries 0 and 1.
        int codes = row->key_count ? row->key_count : SERVER_LIST_CODES;
        for (int code = 0; code < codes && catalogue.count < SERVER_LIST_CODES; ++code) {
            const char *name = RemoteKeyName(RemoteType, code);
            if (!name[0])
                continue;
            catalogue.codes[catalogue.count] = code;
            ServerWireName(name, code, catalogue.buttons[catalogue.count]);
            ++catalogue.count;
        }
    }
    KeyServerSetCatalogue(&catalogue);
}

void ServeKey(const KeyEvent *event, const KeyOutcome *outcome)
{
    // A negative code must not reach the unsigned cast below, where -1 would go out as
    // 00000000ffffffff.
    if (!KeyServerRunning() || !Served(event->source) || event->code < 0)
        return;
    char button[SERVER_NAME_SIZE];
    char remote[SERVER_NAME_SIZE];
    ServedNames(event->source, event->code, button, remote);
    /* LIST follows the remote type and the names it has learned. */
    RefreshServedRemote();
    char line[SERVER_LINE_SIZE];
    int length = ServerFormatKeyLine(line, (unsigned)event->code, event->repeat_count, button, remote);
    KeyServerSendLine(line, length);
}

/* The key server as the Remote tab names it. */
#define KEY_SERVER_NAME "Serving keys to LIRC clients (Remote tab)"

static void ReportStartFailure(int error)
{
    if (error == KEY_SERVER_NO_SOCKETS)
        ErrorBox(KEY_SERVER_NAME " cannot start: Windows Sockets (%s) cannot be used, "
                 "networking is not installed on this computer.",
                 serverSocketLibrary);
    else if (error == WSAEADDRINUSE)
        ErrorBox(KEY_SERVER_NAME " cannot use port %d: another program uses it.\n\nChoose "
                 "another port and tick \"Enable\" under \"Serve keys to LIRC clients\" again.",
                 LircServerPort);
    else if (error == KEY_SERVER_NO_THREAD)
        ErrorBox(KEY_SERVER_NAME " cannot start: unable to create its thread.");
    else
        ErrorBox(KEY_SERVER_NAME " cannot open port %d (Windows Sockets error %d).",
                 LircServerPort, error);
}

int ApplyKeyServerSettings(void)
{
    // Stopping comes before the test of LircServerEnabled, so that switching the setting off also
    // ends a running server.
    StopKeyServer();
    if (!LircServerEnabled)
        return 0;
    // Version and catalogue are set before the start, so that they are there for the first
    // client's commands.
    KeyServerSetVersion("Mirabeam " MIRABEAM_VERSION);
    RefreshServedRemote();
    int error = 0;
    if (StartKeyServer((unsigned)LircServerPort, LircServerNetwork, &error))
        return 1;
    ReportStartFailure(error);
    return 0;
}

void EndKeyServer(void)
{
    StopKeyServer();
}
