/* Who answers the calls that go upwards. Each subsystem keeps a record of
 * slots for what it needs from above (a null slot does nothing); this file
 * is the only place that fills them. */
#include "core/connections.h"
#include "core/selection.h"
#include "core/shutdown.h"
#include "decoders/frame_rate_state.h"
#include "keys/key_map.h"
#include "keys/remote_page.h"
#include "players/player_slots.h"
#include "remote/remote_slots.h"

void ConnectSubsystems(void)
{
    PlayerHooks.offered_players = OfferedPlayerList;
    PlayerHooks.show_selection = ShowPlayerSelection;
    PlayerHooks.reset_frame_rate = ResetFrameRateState;
    PlayerHooks.refresh_pages = RefreshShownPage;
    PlayerHooks.quit_program = QuitProgram;

    RemoteHooks.key_sink = DispatchKey;
    RemoteHooks.code_in_use = KeyCodeInUse;
    RemoteHooks.show_port = ShowRemotePortSelection;
    /* Creative players (1, 5) and LuxSonor players (6, 7) get their decoder's
     * hook here once it exists; the Video pages fill refresh_video and
     * toggle_ire75. */
}
