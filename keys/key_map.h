/* Key maps per player and the one dispatch point for every key. */
#ifndef MIRABEAM_KEY_MAP_H
#define MIRABEAM_KEY_MAP_H

#include <windows.h>

#include "core/key_event.h"
#include "players/key_map_row.h"

/* Title of the window whose existence puts the key path in assign mode. */
#define ASSIGN_KEY_WINDOW_TITLE "Assign Remote Key"

/* The Assign Remote Key window while it exists, else null: the window
 * tells it with SetAssignKeyWindow when it is made (and null when it goes).
 * A key whose time is before the window was made is not assigned.
 * Interface thread only. */
HWND FindAssignKeyWindow(void);
void SetAssignKeyWindow(HWND window);

/* Function of SelectedPlayer that the Assign Remote Key window assigns a key
 * to; set by the Remote page. -1 (or any number the player does not have)
 * assigns nothing. */
extern int AssigningFunction;

void LoadKeyMaps(void);
int FindFunctionForKey(int code, int source);
void StoreKeyAssignment(int function, int source, int code);
int AssignKey(int code, int source);

/* The key path: every source hands each packet of a key here. The repeat
 * rules (repeat_rules.h) decide whether the function runs; the Assign
 * Remote Key window, while it exists, takes a new press instead; then every
 * observer of KeyPathHooks is told, also of packets that ran nothing. */
void HandleKeyEvent(const KeyEvent *event);

/* A new press of code from source, now. */
void DispatchKey(int code, int source);

/* The repeat kind (repeat_rules.h) of function of player: the user's
 * choice, else the function's default. */
int FunctionRepeatKind(int player, int function);

/* Stores the kind for function of SelectedPlayer as "<function>_Repeat" = 1
 * (REPEAT_HELD) or 0, written at once. */
void StoreRepeatKind(int function, int kind);

/* 1 when some player's key map holds code in column source. */
int KeyCodeInUse(int source, int code);

#endif
