/* Finding installed players through the registry entries of their installers. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "core/file_access.h"
#include "core/settings.h"
#include "players/catalogue.h"
#include "players/player_control.h"
#include "players/player_paths.h"

// Turns an executable name from the catalogue into a full path by reading the machine's registry.
// FindPlayerExecutable tries the App Paths entry first and the installer-specific places only when
// there is none; IsPlayerInstalled then checks that the file can be read. Results are returned in
// static buffers, so a caller that needs a path for longer has to copy it.
#define APP_PATHS_KEY "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
#define UNINSTALL_KEY "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
#define WINAMP_OPEN_KEY "SOFTWARE\\Classes\\Winamp.File\\shell\\open\\command"

// Also overwritten through IsPlayerInstalled, so a path obtained earlier does not survive such a
// check.
static char executablePath[PATH_BUFFER_SIZE];
static char uninstallFile[PATH_BUFFER_SIZE];

/* Default value of HKLM\<prefix><name>, or null (also when the key name is
 * too long). */
static char *ReadKeyDefault(const char *prefix, const char *name, const char *value_name)
{
    char key[PATH_BUFFER_SIZE + 64];
    int len = snprintf(key, sizeof key, "%s%s", prefix, name);
    // snprintf returns the length the full text needs, so a value equal to the buffer size already
    // means the key was cut.
    if (len < 0 || len >= (int)sizeof key)
        return 0;
    return GetMachineValue(key, value_name);
}

char *FindUninstallFile(const char *name)
{
    const char *command = ReadKeyDefault(UNINSTALL_KEY, name, "UninstallString");
    if (!command || !UninstallFileOf(command, uninstallFile, sizeof uninstallFile))
        return 0;
    return uninstallFile;
}

/* The path by the player's own installer conventions, when it has no App
 * Paths entry. Composed paths that do not fit count as not found. */
static int FindByInstaller(const char *executable, char *out, size_t size)
{
    if (strcmp(executable, "STATION.EXE") == 0) {
        const char *setup = ReadKeyDefault(APP_PATHS_KEY, "YOURAPP.EXE", 0);
        return setup && ReplaceFileName(setup, "STATION.EXE", out, size);
    }
    if (strcmp(executable, "WINAMP.EXE") == 0) {
        const char *command = GetMachineValue(WINAMP_OPEN_KEY, 0);
        return command && CommandProgram(command, out, size);
    }
    if (strcmp(executable, "ECENTER.EXE") == 0) {
        // The uninstall path lies in uninstallFile and the result goes to executablePath, so
        // source and destination do not overlap.
        const char *uninstall = FindUninstallFile("Mpact");
        return uninstall && ReplaceFileName(uninstall, "ecenter\\ecenter.exe", out, size);
    }
    return 0;
}

char *FindPlayerExecutable(const char *executable)
{
    const char *registered = ReadKeyDefault(APP_PATHS_KEY, executable, 0);
    if (registered) {
        // An App Paths value that cannot be copied ends the search; FindByInstaller is not tried.
        if (!CopyUpToSemicolon(registered, executablePath, sizeof executablePath))
            return 0;
    } else if (!FindByInstaller(executable, executablePath, sizeof executablePath)) {
        return 0;
    }
    // Cuts at the first semicolon, if there is one. Otherwise strcspn gives the full length and
    // the terminator is rewritten in place.
    executablePath[strcspn(executablePath, ";")] = 0;
    return executablePath;
}

int IsPlayerInstalled(int index)
{
    if (index < 0 || index >= PLAYER_COUNT)
        return 0;
    const char *executable = PlayerCatalogue[index].executable;
    if (!executable)
        return 1;
    // A registry entry alone is not enough, as it can outlast the program file.
    const char *path = FindPlayerExecutable(executable);
    return path && FileReadable(path);
}
