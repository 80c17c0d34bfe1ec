/* Headers that promise to need no <windows.h> and have no source file of
 * their own in the host build: compiled here, so that the promise holds. */
#include "core/contract.h"
#include "remote/remote_table.h"

#define MIRABEAM_COUNT_ONE(window_class, window_title) +1
static_assert(0 PLAYER_WINDOW_LIST(MIRABEAM_COUNT_ONE) == PLAYER_WINDOW_COUNT,
              "PLAYER_WINDOW_COUNT counts the rows of PLAYER_WINDOW_LIST");
static_assert(KEY_MARKER != 0 && KEY_MARKER <= 0xFFFFu, "the key marker is a non-zero high word");
static_assert(SLOT_CALLWND_HOOK + 4 == MAIN_WINDOW_EXTRA, "eight 32-bit slots");

#include "players/key_map_row.h"
#include "remote/remote_slots.h"
#include "core/key_event.h"

static_assert(sizeof(KeyMapRow) == KEY_SOURCE_COUNT * sizeof(int), "one key per source");
