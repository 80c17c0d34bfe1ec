/* The end of the program: everything the run opened is released once. */
#include <windows.h>

#include "app/main_window.h"
#include "app/shutdown.h"
#include "core/app.h"
#include "core/hooks.h"
#include "core/settings.h"
#include "core/tray.h"
#include "decoders/decoder_table.h"
#include "display/display.h"
#include "osd/osd.h"
#include "keyserver/key_serving.h"
#include "webremote/web_remote.h"
#include "remote/remote.h"

// Guards against repeated calls: the Exit command, the end of the session and WM_DESTROY all lead
// here.
static int quitStarted;

void QuitProgram(void)
{
    if (quitStarted)
        return;
    quitStarted = 1;

    OsdStop();
    DisplayStop();
    CloseRemote(RemoteType);
    EndKeyServer();
    EndWebRemote();
    CloseDecoder();
    if (!SaveSettings())
        ErrorBox("Unable to save preferences to ini file '%s'.", iniPath);
    RemoveHooks();
    Sleep(0);
    const char *path = TempFilePath("MIRABEAM.DLL");
    if (path)
        DeleteFileA(path);
    path = TempFilePath("MIRABEAM.HTM");
    if (path)
        DeleteFileA(path);
    if (videoRefreshCountdown != 0 && mainWindow)
        KillTimer(mainWindow, TIMER_VIDEO_REFRESH);
    if (mainWindow)
        RemoveTrayIcon(mainWindow, TRAY_ICON_ID);
    PostQuitMessage(0);
}
