/* The Creative players' Configuration dialog in the player stand-in. */
#ifndef MIRABEAM_STANDIN_CONFIGURATION_DIALOG_H
#define MIRABEAM_STANDIN_CONFIGURATION_DIALOG_H

#include <windows.h>

/* Low word of the WM_COMMAND that opens the dialog in the persona of that
 * file name (CTDVDPLY.EXE 1229, CTPLAY.EXE 1044), 0 for the others. */
unsigned ConfigurationCommand(const char *persona_file);

/* At program start, as the real player: its TV mode from "TVFormat". */
void LoadPlayerTvMode(void);

/* Opens the dialog (once; a second command while it is open does nothing). */
void OpenConfigurationDialog(HINSTANCE instance, HWND owner, const char *log_path);

#endif
