/* Finding, selecting, starting and stopping the player programs. */
#ifndef MIRABEAM_PLAYER_CONTROL_H
#define MIRABEAM_PLAYER_CONTROL_H

#include <windows.h>

/* row: position in the selected decoder's compatible players, -1 = detect.
 * Returns 1 when that (or a detected) player is installed, 0 when "None"
 * was taken instead. */
int SelectPlayer(int row);
/* The general functions; each returns a FunctionResult (core/key_event.h). */
int StartPlayer(void);
int StopPlayer(void);
int ShutdownComputer(void);

/* Full path of a player's program from its installer's registry entries,
 * or null. The result lives in a static buffer until the next call. */
char *FindPlayerExecutable(const char *executable);
/* The file after "-f" in the UninstallString of an Uninstall entry, or null.
 * Static buffer, valid until the next call. */
char *FindUninstallFile(const char *name);
/* 1 when the catalogue entry's program file exists ("None" always). */
int IsPlayerInstalled(int index);

/* Asks a player window to close (PlayCenter and Entertainment Center by
 * their close command) and waits a bounded time for it to be handled. */
void ClosePlayerWindow(HWND window, int index);

/* Before a setting that needs no player running is changed: 2 abandon the
 * change, 0 change it, 1 change it and then call StartPlayer. */
int StopPlayerForChange(const char *what);

/* Longest wait for a player to handle the close request. */
enum { PLAYER_CLOSE_TIMEOUT_MS = 5000, PLAYER_EXIT_WAIT_MS = 2000 };

#endif
