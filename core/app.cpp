/* The handles every subsystem may use. */
#include <windows.h>

#include "core/app.h"

HINSTANCE appInstance;
HWND mainWindow;
int startupFlag;
HICON programIcon;
