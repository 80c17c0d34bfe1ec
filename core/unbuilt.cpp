/* Entry points of subsystems still being written; each moves to its own
 * folder as it lands, and this file goes away. */
#include <windows.h>
#include "core/hooks.h"
#include "decoders/decoder_table.h"
#include "keys/key_map.h"
#include "players/player_control.h"
#include "remote/remote.h"
#include "ui/page.h"

