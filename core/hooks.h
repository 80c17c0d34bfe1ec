/* Program side of the hook library: extract, load, hook, unhook. */
#ifndef MIRABEAM_HOOKS_H
#define MIRABEAM_HOOKS_H

#include <windows.h>

/* Returns 1 when both system-wide hooks are set. */
int InstallHooks(HINSTANCE instance, HWND main_window);
/* Removes the call-window hook, then the message hook, then unloads. */
void RemoveHooks(void);

#endif
