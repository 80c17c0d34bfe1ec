/* The Program and About tab pages of the settings window. */
#ifndef MIRABEAM_SETTINGS_PAGES_H
#define MIRABEAM_SETTINGS_PAGES_H

#include <windows.h>

#include "ui/page.h"

extern PageTable ProgramPage, AboutPage;

LRESULT CALLBACK ProgramPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK AboutPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* Program page controls. */
enum {
    ID_SPLASH_SCREEN     = 20,
    ID_START_MINIMIZED   = 21,
    ID_RUN_AT_STARTUP    = 22,
    ID_STARTUP_DELAY     = 23,
    ID_DETECT_DECODER    = 24,
    ID_DETECT_PLAYER     = 25,
    ID_DELAY_LABEL       = 26,
    ID_STARTUP_PLAYER    = 27,
    ID_RESTART_PLAYER    = 28
};

/* Where the system keeps the programs it starts at logon (HKEY_LOCAL_MACHINE). */
#define RUN_KEY_PATH   "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"
#define RUN_VALUE_NAME "Mirabeam"
#define RUN_ARGUMENT   " startup"

/* Name of the extracted manual in the temporary folder. */
#define MANUAL_FILE_NAME "MIRABEAM.HTM"

#endif
