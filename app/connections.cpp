/* Who answers the calls that go upwards. Each subsystem keeps a record of
 * slots for what it needs from above (a null slot does nothing); this file
 * is the only place that fills them. */
#include "app/connections.h"
#include "app/selection.h"
#include "app/shutdown.h"
#include "app/video_tab.h"
#include "core/settings.h"
#include "decoders/dxr2_frame_rate.h"
#include "decoders/frame_rate_state.h"
#include "decoders/luxsonor.h"
#include "decoders/video_pages.h"
#include "decoders/video_slots.h"
#include "display/display_slots.h"
#include "display/display.h"
#include "display/now_playing.h"
#include "keys/key_map.h"
#include "keys/remote_page.h"
#include "keyserver/key_serving.h"
#include "keys/repeat_rules.h"
#include "osd/osd.h"
#include "players/catalogue.h"
#include "players/player_control.h"
#include "players/player_slots.h"
#include "remote/remote_slots.h"
#include "remote/remote_table.h"
#include "webremote/phone_page.h"
#include "webremote/web_remote.h"

#include <stdio.h>
#include <string.h>

/* The selected remote's name when it is read from COM<com>. */
static const char *RemoteOnComPort(int com)
{
    const RemoteEntry *row = RemoteRow(RemoteType);
    if (!row || !row->baud_rate || Port < 1 || Port > RemotePortCount(row->ports))
        return 0;
    char name[8];
    snprintf(name, sizeof name, "COM%d", com);
    return strcmp(row->ports[Port - 1], name) == 0 ? row->name : 0;
}

/* The on-screen display's second line reads what is playing while shown. */
static void OsdWantsNowPlaying(int on)
{
    NowPlayingWant(NOW_PLAYING_FOR_OSD, on);
}

/* The Remote page shows names that a key just learned or assigned may
 * change. */
static void RedrawRemotePage(const KeyEvent *event, const KeyOutcome *outcome)
{
    if (outcome->assigned || (event->flags & KEY_EVENT_LEARNED))
        RefreshShownKeyList();
}

/* The COM port number of the serial status display, 0 for none. */
static int DisplayOnComPort(void)
{
    return IsSerialDisplayPort(DisplayPort) ? DisplayPort - DISPLAY_PORT_COM1 + 1 : 0;
}

/* What is playing for the web remote, read in this one place: the name and
 * the time as the status display was last told them. */
static void WebNowPlaying(char *name, int name_size, char *time, int time_size)
{
    char told[NOW_PLAYING_TIME_SIZE];
    name[0] = time[0] = 0;
    if (!DisplayNowPlaying(name, name_size, told, sizeof told) || !told[0])
        return;
    unsigned hours = 0, minutes = 0, seconds = 0;
    if (sscanf(told, "%u:%u:%u", &hours, &minutes, &seconds) != 3)
        return;
    if (hours)
        snprintf(time, (size_t)time_size, "%u:%02u:%02u", hours, minutes, seconds);
    else
        snprintf(time, (size_t)time_size, "%u:%02u", minutes, seconds);
}

/* What is playing is read while a paired page follows the state. */
static void WebPageWatching(int on)
{
    NowPlayingWant(NOW_PLAYING_FOR_WEB, on);
}

/* The player's state as its window says it, without a message: WinAmp's
 * caption ends in " [Stopped]" or " [Paused]" while it does not play. */
static const char *WebPlayerState(void)
{
    if (SelectedPlayer == 0)
        return "unknown";
    HWND window = FindPlayerWindow();
    if (!window)
        return "stopped";
    if (SelectedPlayer != PLAYER_WINAMP)
        return "unknown";
    char caption[256];
    int length = GetWindowTextA(window, caption, sizeof caption);
    if (length >= 10 && strcmp(caption + length - 10, " [Stopped]") == 0)
        return "stopped";
    if (length >= 9 && strcmp(caption + length - 9, " [Paused]") == 0)
        return "paused";
    return "playing";
}

static void WriteWebState(JsonWriter *writer)
{
    JsonRaw(writer, ",\"player\":");
    JsonString(writer, PlayerCatalogue[SelectedPlayer].name);
    JsonRaw(writer, ",\"players\":[");
    const int *list = OfferedPlayerList();
    for (int i = 0; list && list[i] >= 0; ++i) {
        if (i)
            JsonRaw(writer, ",");
        JsonString(writer, PlayerCatalogue[list[i]].name);
    }
    JsonRaw(writer, "],\"state\":");
    JsonString(writer, WebPlayerState());
    char name[256], time[16];
    WebNowPlaying(name, sizeof name, time, sizeof time);
    JsonRaw(writer, ",\"name\":");
    JsonString(writer, name);
    JsonRaw(writer, ",\"time\":");
    JsonString(writer, time);
    JsonRaw(writer, ",\"functions\":[");
    int count = PlayerCatalogue[SelectedPlayer].function_count;
    for (int f = 0; f < count; ++f) {
        JsonRaw(writer, f ? ",{\"id\":" : "{\"id\":");
        JsonInteger(writer, f);
        JsonRaw(writer, ",\"name\":");
        JsonString(writer, FunctionName(SelectedPlayer, f));
        JsonRaw(writer, FunctionRepeatKind(SelectedPlayer, f) == REPEAT_HELD ? ",\"repeats\":true}"
                                                                             : ",\"repeats\":false}");
    }
    JsonRaw(writer, "]");
}

static int WebFunctionCount(void)
{
    return PlayerCatalogue[SelectedPlayer].function_count;
}

/* Player n of the offered list, when it is installed: a web request never
 * raises a message box. */
static int WebSelectPlayer(int n)
{
    const int *list = OfferedPlayerList();
    for (int i = 0; list && list[i] >= 0; ++i)
        if (i == n) {
            if (!IsPlayerInstalled(list[i]))
                return 0;
            SelectPlayer(n);
            return 1;
        }
    return 0;
}

/* The code stays on the TV while it can be used. */
static void ShowPairingCode(const char *code)
{
    DisplayShowCode(code);
    if (!code) {
        OsdHoldText(0);
        return;
    }
    char text[48];
    snprintf(text, sizeof text, "Pairing code\r\n%s", code);
    OsdHoldText(text);
}

void ConnectSubsystems(void)
{
    PlayerHooks.offered_players = OfferedPlayerList;
    PlayerHooks.show_selection = ShowPlayerSelection;
    PlayerHooks.reset_frame_rate = ResetFrameRateState;
    PlayerHooks.refresh_pages = RefreshShownPage;
    PlayerHooks.quit_program = QuitProgram;
    PlayerHooks.on_selected[PLAYER_ENCORE_V3] = CreativePlayerHook;
    PlayerHooks.on_selected[PLAYER_PLAY_CENTER] = CreativePlayerHook;
    PlayerHooks.on_selected[PLAYER_LUXSONOR] = LuxSonorPlayerHook;
    PlayerHooks.on_selected[PLAYER_PC_DVD] = LuxSonorPlayerHook;
    PlayerHooks.refresh_video = RefreshVideo;
    PlayerHooks.toggle_ire75 = ToggleIre75;
    VideoHooks.install_page = InstallVideoPage;
    VideoHooks.shown_page = ShownVideoPage;

    RemoteHooks.key_sink = HandleKeyEvent;
    KeyPathHooks.observers[KEY_OBSERVER_REMOTE_PAGE] = RedrawRemotePage;
    RemoteHooks.code_in_use = KeyCodeInUse;
    RemoteHooks.show_port = ShowRemotePortSelection;
    RemoteHooks.display_com_port = DisplayOnComPort;

    DisplayHooks.com_port_user = RemoteOnComPort;

    KeyPathHooks.observers[KEY_OBSERVER_OSD] = OsdKeyObserver;
    OsdHooks.now_playing = DisplayNowPlaying;
    OsdHooks.want_status = OsdWantsNowPlaying;
    KeyPathHooks.observers[KEY_OBSERVER_LIRC_SERVER] = ServeKey;

    WebRemoteHooks.write_state = WriteWebState;
    WebRemoteHooks.function_count = WebFunctionCount;
    WebRemoteHooks.select_player = WebSelectPlayer;
    WebRemoteHooks.key_sink = HandleKeyEvent;
    WebRemoteHooks.show_code = ShowPairingCode;
    WebRemoteHooks.watching = WebPageWatching;
    WebRemoteShownChanged = RefreshPhonePage;
}
