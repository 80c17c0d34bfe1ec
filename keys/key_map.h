/* Key maps per player and the one dispatch point for every key. */
#ifndef MIRABEAM_KEY_MAP_H
#define MIRABEAM_KEY_MAP_H

#include "players/key_map_row.h"

/* Title of the window whose existence puts DispatchKey in assign mode. */
#define ASSIGN_KEY_WINDOW_TITLE "Assign Remote Key"

/* Function of SelectedPlayer that the Assign Remote Key window assigns a key
 * to; set by the Remote page. -1 (or any number the player does not have)
 * assigns nothing. */
extern int AssigningFunction;

void LoadKeyMaps(void);
int FindFunctionForKey(int code, int source);
void StoreKeyAssignment(int function, int source, int code);
int AssignKey(int code, int source);
void DispatchKey(int code, int source);

/* 1 when some player's key map holds code in column source. */
int KeyCodeInUse(int source, int code);

#endif
