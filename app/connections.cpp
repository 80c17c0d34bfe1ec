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
#include "osd/osd.h"
#include "players/player_slots.h"
#include "remote/remote_slots.h"
#include "remote/remote_table.h"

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
}
