/* The About tab: version, home page link and the embedded manual. */
#include <windows.h>
#include <shellapi.h>

#include "core/app.h"
#include "core/settings.h"
#include "ui/page.h"
#include "ui/settings_pages.h"

#ifndef MIRABEAM_HOMEPAGE
#error "MIRABEAM_HOMEPAGE (the home page address) comes from the build settings"
#endif
#ifndef MIRABEAM_VERSION
#error "MIRABEAM_VERSION comes from the project version"
#endif
#ifndef MIRABEAM_COPYRIGHT
#error "MIRABEAM_COPYRIGHT comes from the build settings"
#endif

// Lays out the About tab as a table of fixed texts and two links. The home page link carries its
// address and opens it without telling the page. The Documentation link has no target, so
// following it posts WM_COMMAND here, which unpacks the manual from the program's resources and
// opens it.
static const char HomepageAddress[] = MIRABEAM_HOMEPAGE;

// The &Homepage mnemonic moves the focus to the next tab stop, so the link's row must follow its
// label.
static ControlEntry aboutRows[] = {
    {"BUTTON", 0, 10, 10, 280, 220, "Mirabeam V" MIRABEAM_VERSION, WS_VISIBLE | BS_GROUPBOX, 0},
    {"STATIC", 0, 20, 188, 64, 16, "&Homepage:", WS_VISIBLE, 0},
    {"HYPERLINK", 0, 84, 188, 160, 16, HomepageAddress, WS_VISIBLE, HomepageAddress},
    {"HYPERLINK", 0, 84, 204, 80, 16, "Documentation", WS_VISIBLE, 0},
    {"STATIC", 0, 240, 28, 0, 0, "ICON", WS_VISIBLE | SS_ICON, 0},
    /* What Mirabeam does: the same list as the manual, the README, readme.txt
     * and the setup's welcome page. */
    {"STATIC", 0, 20, 102, 260, 84,
     "Serial IR receivers, IRMan, joysticks, X10, Animax and Fast Media remotes, lircd, WinLIRC, "
     "the keyboard and a phone paired by a code on the TV control nine players, which Mirabeam "
     "starts and stops. It has an on-screen display and a character LCD, serves keys to LIRC "
     "clients and sets decoder boards' TV output.", WS_VISIBLE, 0},
    {"STATIC", 0, 20, 30, 210, 16, "Version " MIRABEAM_VERSION, WS_VISIBLE, 0},
    {"STATIC", 0, 20, 46, 210, 28, MIRABEAM_COPYRIGHT, WS_VISIBLE, 0},
    {"STATIC", 0, 20, 74, 260, 28,
     "Free software: use, copy and change it under the terms in license.txt.", WS_VISIBLE, 0},
};

PageTable AboutPage = {sizeof aboutRows / sizeof aboutRows[0], AboutPageProc, aboutRows};

/* Writes the manual to the temporary folder and hands it to the browser. */
static void OpenManual(void)
{
    char *path = TempFilePath(MANUAL_FILE_NAME);
    if (!path)
        return;
    // With no file written there is nothing to open, and the click ends here without a message.
    if (!ExtractResource("HTM", path))
        return;
    OpenDocument(mainWindow, path);
}

LRESULT CALLBACK AboutPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The id is not checked, as only the Documentation link sends a command; another row that did
    // would open the manual too.
    if (message == WM_COMMAND) {
        OpenManual();
        return 0;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
