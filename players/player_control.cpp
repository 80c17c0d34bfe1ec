/* Selecting the player, and starting, stopping and closing player programs. */
#include <windows.h>
#include <shellapi.h>
#include <string.h>

#include "core/app.h"
#include "core/contract.h"
#include "core/settings.h"
#include "players/catalogue.h"
#include "players/player_control.h"
#include "players/player_slots.h"
#include "players/shutdown_privilege.h"

// Chooses the selected player from an offered list and starts or closes its program. Lists hold
// catalogue indexes and end with a negative value; callers pass positions in such a list, while
// SelectedPlayer holds the catalogue index found there. SelectPlayer settles on an installed
// player or falls back to position 0, and TakePlayer then stores the choice and informs the rest
// of the program through PlayerHooks. Starting and stopping work on SelectedPlayer and first look
// for its window. StopPlayerForChange combines these steps for settings that need the player
// closed, leaving the restart to its caller.
enum { PLAYER_CLOSE_COMMAND = 0xF060 };

// Stands in when no list is offered, so callers get position 0 and a terminator in either case.
static const int onlyNone[] = {PLAYER_NONE, -1};

static const int *OfferedPlayers(void)
{
    const int *list = PlayerHooks.offered_players ? PlayerHooks.offered_players() : 0;
    return list ? list : onlyNone;
}

static int ListLength(const int *list)
{
    int n = 0;
    while (list[n] >= 0)
        ++n;
    return n;
}

/* Makes position row of the offered list the selected player. */
static void TakePlayer(const int *list, int row)
{
    // row and player are different numbers: in the list {0, 3, 8, -1}, row 2 sets SelectedPlayer
    // to 8 but PrefPlayer to 2.
    int player = list[row];
    SelectedPlayer = player;
    if (mainWindow)
        SetWindowLongA(mainWindow, SLOT_PLAYER, player);
    PrefPlayer = row;
    if (PlayerHooks.show_selection)
        PlayerHooks.show_selection(row);
    if (PlayerHooks.reset_frame_rate)
        PlayerHooks.reset_frame_rate();
    // Runs after SelectedPlayer is stored, so a hook that reads it sees the new player.
    PlayerSelectedHook hook = PlayerHooks.on_selected[player];
    if (hook)
        hook(&PlayerCatalogue[player]);
    if (PlayerHooks.refresh_pages)
        PlayerHooks.refresh_pages();
    if (PlayerHooks.refresh_video)
        PlayerHooks.refresh_video();
}

int SelectPlayer(int row)
{
    const int *list = OfferedPlayers();
    int count = ListLength(list);
    int taken = 0;
    int requested_found = 1;
    if (row == -1) {
        // Detection starts at 1 to pass over the fallback in position 0 and stops at the first
        // installed player. If only player 8 of {0, 3, 8, -1} is installed, taken becomes 2; if
        // none is, it stays 0 and no error is shown.
        for (int r = 1; r < count; ++r)
            if (IsPlayerInstalled(list[r])) {
                taken = r;
                break;
            }
        requested_found = taken != 0;
    } else if (row >= 0 && row < count && IsPlayerInstalled(list[row])) {
        taken = row;
    } else {
        /* A position outside the list (an edited INI file) names no player. */
        const char *name = row >= 0 && row < count ? PlayerCatalogue[list[row]].name : "";
        ErrorBox("Unable to find player '%s'", name);
        requested_found = 0;
    }
    // Reached on failure too, so the selection is replaced by position 0 and the old player is not
    // kept.
    TakePlayer(list, taken);
    return requested_found;
}

void ClosePlayerWindow(HWND window, int index)
{
    UINT message = WM_CLOSE;
    WPARAM wparam = 0;
    if (index == PLAYER_PLAY_CENTER || index == PLAYER_ENTERTAINMENT_CENTER) {
        message = WM_COMMAND;
        wparam = PLAYER_CLOSE_COMMAND;
    }
    DWORD_PTR ignored;
    // The call returns early if the player is hung. Its result is not used, so a return does not
    // prove that the window has closed.
    SendMessageTimeoutA(window, message, wparam, 0, SMTO_ABORTIFHUNG, PLAYER_CLOSE_TIMEOUT_MS,
                        &ignored);
}

/* DVD Station is started as a process of its own, without the shell. */
static int StartDvdStation(void)
{
    const char *found = FindPlayerExecutable("STATION.EXE");
    if (!found)
        return FUNCTION_PLAYER_NOT_FOUND;
    char path[PATH_BUFFER_SIZE];
    char command[PATH_BUFFER_SIZE];
    lstrcpynA(path, found, sizeof path);
    lstrcpynA(command, found, sizeof command);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(path, command, 0, 0, FALSE, 0, 0, 0, &startup, &process))
        return FUNCTION_PLAYER_NOT_FOUND;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return FUNCTION_DONE;
}

int StartPlayer(void)
{
    if (SelectedPlayer == PLAYER_NONE)
        return FUNCTION_NO_PLAYER;
    if (FindPlayerWindow())
        return FUNCTION_PLAYER_RUNNING;
    if (SelectedPlayer == PLAYER_DVD_STATION)
        return StartDvdStation();
    const char *executable = PlayerCatalogue[SelectedPlayer].executable;
    if (!executable)
        return FUNCTION_PLAYER_NOT_FOUND;
    const char *found = FindPlayerExecutable(executable);
    if (!found)
        return FUNCTION_PLAYER_NOT_FOUND;
    char path[PATH_BUFFER_SIZE];
    char folder[PATH_BUFFER_SIZE];
    lstrcpynA(path, found, sizeof path);
    lstrcpynA(folder, found, sizeof folder);
    char *slash = strrchr(folder, '\\');
    if (slash)
        *slash = 0;
    /* ShellExecute's result: above 32 when it started something. */
    if ((INT_PTR)ShellExecuteA(0, "open", path, 0, slash ? folder : 0, SW_SHOWNORMAL) <= 32)
        return FUNCTION_PLAYER_NOT_FOUND;
    return FUNCTION_DONE;
}

int StopPlayer(void)
{
    if (SelectedPlayer == PLAYER_NONE)
        return FUNCTION_NO_PLAYER;
    HWND window = FindPlayerWindow();
    if (!window)
        return FUNCTION_PLAYER_NOT_RUNNING;
    ClosePlayerWindow(window, SelectedPlayer);
    return FUNCTION_DONE;
}

int ShutdownComputer(void)
{
    if (PlayerHooks.quit_program)
        PlayerHooks.quit_program();
    /* Without the privilege the NT family refuses the shutdown; the call is
     * made either way, as there is nothing else to try. */
    EnableShutdownPrivilege();
    ExitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0);
    return FUNCTION_DONE;
}

/* First player of the offered list after "None" whose window exists. */
static int FindOtherRunningPlayer(HWND *window)
{
    const int *list = OfferedPlayers();
    for (int r = 1; list[r] >= 0; ++r) {
        const PlayerEntry &entry = PlayerCatalogue[list[r]];
        HWND found = FindWindowA(entry.window_class, entry.window_title);
        if (found) {
            *window = found;
            return list[r];
        }
    }
    return -1;
}

int StopPlayerForChange(const char *what)
{
    HWND window = FindPlayerWindow();
    if (window) {
        // With RestartPlayer off the question is skipped and the player is closed at once. Only a
        // refusal here returns 2 and abandons the change.
        if (RestartPlayer &&
            !QuestionBox("The DVD Player has to be stopped to\nchange the %s.\n\n"
                         "Do you want to stop and restart the player now?",
                         what))
            return 2;
        ClosePlayerWindow(window, SelectedPlayer);
        // Handling the close request and ending the process are separate, so this gives the
        // program time to exit.
        Sleep(PLAYER_EXIT_WAIT_MS);
        return 1;
    }
    int other = FindOtherRunningPlayer(&window);
    if (other < 0)
        return 0;
    // A refusal leaves the other player running and returns 0, so the change still goes ahead.
    if (!QuestionBox("It may be impossible to change the %s,\nbecause another player is "
                     "running.\n\nDo you want to stop this player and\nstart the selected player?",
                     what))
        return 0;
    // Uses the other player's index, not SelectedPlayer, since the index decides which close
    // message is sent.
    ClosePlayerWindow(window, other);
    Sleep(PLAYER_EXIT_WAIT_MS);
    return 1;
}
