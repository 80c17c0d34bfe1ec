/* The player catalogue: every supported player with its function table, the
 * five general functions, the selected player, and delivery of a function to
 * the running player. */
#ifndef MIRABEAM_CATALOGUE_H
#define MIRABEAM_CATALOGUE_H

#include <windows.h>

#include "core/key_event.h"
#include "core/contract.h"
#include "players/key_map_row.h"

/* Handler of a function row: gets the player window and the row's argument. */
typedef void (*FunctionHandler)(HWND window, long argument);

/* One own function of a player. message 0 marks a handler row; the third and
 * fourth fields are read as (w_param, l_param) for a message row and as
 * (handler, argument) for a handler row. */
struct FunctionEntry {
    const char *name;
    unsigned long message;
    union {
        unsigned long w_param;
        FunctionHandler handler;
    };
    union {
        long l_param;
        long argument;
    };

    constexpr FunctionEntry(const char *name_, unsigned long message_, unsigned long w_param_,
                            long l_param_)
        : name(name_), message(message_), w_param(w_param_), l_param(l_param_) {}
    constexpr FunctionEntry(const char *name_, FunctionHandler handler_, long argument_)
        : name(name_), message(0), handler(handler_), argument(argument_) {}
};

struct PlayerEntry;
/* Run when a player becomes the selected one; the hooks are set at start-up
 * in PlayerHooks.on_selected (players/player_slots.h). */
typedef void (*PlayerSelectedHook)(const PlayerEntry *entry);

struct PlayerEntry {
    const char *name;                 /* combo box text and INI section        */
    const FunctionEntry *functions;   /* own functions; null for "None"        */
    int function_count;               /* own functions + GENERAL_FUNCTION_COUNT */
    KeyMapRow *key_map;               /* function_count rows; LoadKeyMaps fills them */
    const char *window_class;         /* null = any class                      */
    const char *window_title;         /* null = any title                      */
    const char *executable;           /* upper case, no path; null for "None"  */
};

enum {
    PLAYER_COUNT = 10,
    GENERAL_FUNCTION_COUNT = 5,
    /* Player indexes that other code singles out. */
    PLAYER_NONE = 0,
    PLAYER_ENCORE_V3 = 1,
    PLAYER_ENCORE_V1 = 2,
    PLAYER_WINAMP = 3,
    PLAYER_CINEMASTER = 4,
    PLAYER_PLAY_CENTER = 5,
    PLAYER_LUXSONOR = 6,
    PLAYER_PC_DVD = 7,
    PLAYER_DVD_STATION = 8,
    PLAYER_ENTERTAINMENT_CENTER = 9
};

/* Functions every player has, numbered after its own ones. A null handler
 * means there is nothing to do; a handler returns a FunctionResult. */
struct GeneralFunctionEntry {
    const char *name;
    int (*handler)(void);
};

enum {
    GENERAL_START_PLAYER = 0,
    GENERAL_STOP_PLAYER = 1,
    GENERAL_SHUTDOWN = 2,
    GENERAL_REFRESH_VIDEO = 3,
    GENERAL_TOGGLE_IRE = 4
};

extern const PlayerEntry PlayerCatalogue[PLAYER_COUNT];
extern const GeneralFunctionEntry GeneralFunction[GENERAL_FUNCTION_COUNT];

/* Index into PlayerCatalogue of the chosen player; 0 ("None") at start.
 * Written only by the player selection. */
extern int SelectedPlayer;

/* Name of function i (0 .. function_count - 1) of catalogue entry player:
 * the own row's name, then the general functions'. "" when out of range. */
const char *FunctionName(int player, int i);

/* Delivers function i of SelectedPlayer: a general function always runs; an
 * own function reaches the player's window only if it exists. Numbers out of
 * range are ignored. Returns a FunctionResult (core/key_event.h). */
int ExecuteFunction(int i);

/* Top-level window of SelectedPlayer, or null ("None" never has one). */
HWND FindPlayerWindow(void);

/* 1 when SelectedPlayer says that it plays (WinAmp's status answer, asked
 * with a short time limit); 0 when it does not, cannot tell or is not there. */
int SelectedPlayerPlaying(void);

/* First descendant of parent with control id, depth first in z-order (a
 * child's descendants before its next sibling); null if none. */
HWND FindChildById(HWND parent, int id);

/* Posts WM_KEYDOWN n times VK_DOWN, then VK_RETURN, all marked, no key-ups. */
void PickMenuEntry(HWND window, long n);

/* Handlers named in the function tables. */
void PostKeyPress(HWND window, long virtual_key);  /* marked key-down + key-up   */
void EncoreDisplayMenu(HWND window, long entry);   /* WM_COMMAND 1424, pick     */
void PlayCenterDiscMenu(HWND window, long entry);  /* WM_COMMAND 1031, pick     */
void CenterDiscMenu(HWND window, long entry);      /* WM_COMMAND 0x113C4, pick  */
void EncoreV1Menu(HWND window, long unused);       /* 8678/190, then 8680/0     */
void ClickChildControl(HWND window, long id);      /* BN_CLICKED to its parent  */

/* wParam of a key message that Mirabeam posts: KEY_MARKER above the key. */
constexpr unsigned long MarkedKey(unsigned virtual_key)
{
    return ((unsigned long)KEY_MARKER << 16) | (virtual_key & 0xFFFFu);
}

#endif
