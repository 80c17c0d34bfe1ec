/* Delivery of a function to the running player. Everything here is posted:
 * nothing waits for the player. */
#include "players/catalogue.h"

namespace {

// Turns a function number into an action on the selected player: general functions run their
// handler, own functions become a posted message or a handler that posts several. The window is
// looked up anew for each delivery, so no handle outlives a player that closes. Menu choices are a
// command followed by key presses and depend on messages arriving in the order posted.
// SelectedPlayerPlaying alone sends and waits for an answer, under a time limit.
enum {
    ENCORE_DISPLAY_MENU = 1424,
    PLAY_CENTER_DISC_MENU = 1031,
    CENTER_DISC_MENU = 0x000113C4, /* command 5060, notification code 1 */
    ENCORE_V1_TRANSPORT = 8678,
    ENCORE_V1_MENU = 190,
    ENCORE_V1_OPEN_MENU = 8680
};

bool IsEmpty(const char *text) { return !text || !*text; }

// Both steps go to the same window, so the command is queued ahead of the keys. An entry of 2
// gives the command, Down, Down, Return.
void OpenMenuAndPick(HWND window, WPARAM command, long entry)
{
    PostMessageA(window, WM_COMMAND, command, 0);
    PickMenuEntry(window, entry);
}

}  // namespace

HWND FindPlayerWindow(void)
{
    if (SelectedPlayer < 0 || SelectedPlayer >= PLAYER_COUNT)
        return 0;
    const PlayerEntry &player = PlayerCatalogue[SelectedPlayer];
    /* A player named by neither class nor title ("None") has no window;
     * FindWindowA would otherwise take any window at all. */
    if (IsEmpty(player.window_class) && IsEmpty(player.window_title))
        return 0;
    // A catalogue player has just one of the two texts; the other is null, which FindWindowA takes
    // as matching anything.
    return FindWindowA(player.window_class, player.window_title);
}

int ExecuteFunction(int i)
{
    if (SelectedPlayer < 0 || SelectedPlayer >= PLAYER_COUNT)
        return FUNCTION_NO_PLAYER;
    const PlayerEntry &player = PlayerCatalogue[SelectedPlayer];
    if (i < 0 || i >= player.function_count)
        return FUNCTION_DONE;
    int own = player.function_count - GENERAL_FUNCTION_COUNT;
    // Decided before the window lookup, so that Start Player works while the player is not
    // running.
    if (i >= own) {
        int (*handler)(void) = GeneralFunction[i - own].handler;
        return handler ? handler() : FUNCTION_DONE;
    }
    HWND window = FindPlayerWindow();
    if (!window)
        return SelectedPlayer == PLAYER_NONE ? FUNCTION_NO_PLAYER : FUNCTION_PLAYER_NOT_RUNNING;
    const FunctionEntry &row = player.functions[i];
    // The message field tells which members of the unions are valid: nonzero means w_param and
    // l_param, zero means handler and argument.
    if (row.message)
        PostMessageA(window, row.message, row.w_param, row.l_param);
    else if (row.handler)
        row.handler(window, row.argument);
    // Done means handed over; the player may not have acted on it yet.
    return FUNCTION_DONE;
}

HWND FindChildById(HWND parent, int id)
{
    for (HWND child = FindWindowExA(parent, 0, 0, 0); child;
         child = FindWindowExA(parent, child, 0, 0)) {
        if (GetWindowLongA(child, GWL_ID) == id)
            return child;
        // The search goes below this child before moving to its next sibling. The parent itself is
        // never tested.
        HWND below = FindChildById(child, id);
        if (below)
            return below;
    }
    return 0;
}

void PostKeyPress(HWND window, long virtual_key)
{
    WPARAM key = MarkedKey((unsigned)virtual_key);
    PostMessageA(window, WM_KEYDOWN, key, 0);
    PostMessageA(window, WM_KEYUP, key, 0);
}

void PickMenuEntry(HWND window, long n)
{
    // With n at 0 or below no Down is posted and Return alone picks the current entry.
    for (long k = 0; k < n; ++k)
        PostMessageA(window, WM_KEYDOWN, MarkedKey(VK_DOWN), 0);
    PostMessageA(window, WM_KEYDOWN, MarkedKey(VK_RETURN), 0);
}

void EncoreDisplayMenu(HWND window, long entry) { OpenMenuAndPick(window, ENCORE_DISPLAY_MENU, entry); }

void PlayCenterDiscMenu(HWND window, long entry) { OpenMenuAndPick(window, PLAY_CENTER_DISC_MENU, entry); }

void CenterDiscMenu(HWND window, long entry) { OpenMenuAndPick(window, CENTER_DISC_MENU, entry); }

// The second parameter is there to fit FunctionHandler. The two messages must stay in this order.
void EncoreV1Menu(HWND window, long)
{
    PostMessageA(window, ENCORE_V1_TRANSPORT, ENCORE_V1_MENU, 0);
    PostMessageA(window, ENCORE_V1_OPEN_MENU, 0, 0);
}

void ClickChildControl(HWND window, long id)
{
    HWND control = FindChildById(window, (int)id);
    if (!control)
        return;
    // The control may be nested, so the click goes to its direct parent rather than the player's
    // window, with the control's handle in lParam as a real button sends it.
    PostMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM((WORD)id, BN_CLICKED), (LPARAM)control);
}

int SelectedPlayerPlaying(void)
{
    if (SelectedPlayer != PLAYER_WINAMP)
        return 0;
    HWND window = FindPlayerWindow();
    if (!window)
        return 0;
    /* WinAmp's status query: 1 playing, 3 paused, 0 stopped. */
    enum { WINAMP_STATE_QUERY = 104, WINAMP_STATE_PLAYING = 1, WINAMP_STATE_TIMEOUT_MS = 300 };
    DWORD_PTR state = 0;
    // A hung player or one that misses the limit counts as not playing.
    if (!SendMessageTimeoutA(window, WM_USER, 0, WINAMP_STATE_QUERY, SMTO_ABORTIFHUNG,
                             WINAMP_STATE_TIMEOUT_MS, &state))
        return 0;
    // Paused, answered as 3, also gives 0.
    return state == WINAMP_STATE_PLAYING;
}
