#include "app/uninstall.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "core/app.h"
#include "core/ini_location.h"
#include "core/ini_places.h"
#include "core/path_rules.h"
#include "core/settings.h"
#include "decoders/dxr2_frame_rate.h"
#include "remote/animax.h"
#include "remote/x10_software.h"

#define PROFILE_LIST_KEY "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList"

enum { REPORT_SIZE = 4096 };

/* What the uninstall says, one line per finding, cut at its end. */
struct Report {
    char text[REPORT_SIZE];
    size_t used;
};

static void Say(Report *report, const char *format, const char *path)
{
    if (report->used + 1 >= sizeof report->text)
        return;
    int length = snprintf(report->text + report->used, sizeof report->text - report->used, format,
                          path ? path : "");
    if (length < 0)
        return;
    report->used += (size_t)length;
    if (report->used >= sizeof report->text)
        report->used = sizeof report->text - 1;
}

static IniPlaces places;

/* A profile's INI files: below its folder as the running user's
 * application data is below the running user's profile, and where NT 4,
 * 2000 and XP keep it. */
static void AddProfile(const char *profile, const char *appdata, const char *ini_name)
{
    char path[INI_PLACE_PATH_SIZE];
    const char *names[] = {appdata, INI_PLACE_OLD_APPDATA};
    for (const char *name : names) {
        if (!name[0])
            continue;
        if (ProfileIniPath(profile, name, ini_name, path, sizeof path))
            AddIniPlace(&places, path);
        else
            ++places.missed;
    }
}

/* Every folder in folder (a folder of profiles) as a profile. */
static void AddProfilesIn(const char *folder, const char *appdata, const char *ini_name)
{
    char pattern[MAX_PATH];
    lstrcpynA(pattern, folder, sizeof pattern);
    if (!folder[0] || strlen(folder) + 1 > sizeof pattern || !AppendPathName(pattern, sizeof pattern, "*"))
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0)
            continue;
        char profile[MAX_PATH];
        lstrcpynA(profile, folder, sizeof profile);
        if (AppendPathName(profile, sizeof profile, found.cFileName))
            AddProfile(profile, appdata, ini_name);
        else
            ++places.missed;
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

/* A path value of key, its environment names expanded; 0 if there is none. */
static int ReadPathValue(HKEY key, const char *name, char *out, DWORD size)
{
    char raw[MAX_PATH];
    DWORD type = 0, length = sizeof raw - 1;
    if (RegQueryValueExA(key, name, 0, &type, (BYTE *)raw, &length) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return 0;
    raw[length < sizeof raw ? length : sizeof raw - 1] = 0;
    DWORD expanded = ExpandEnvironmentStringsA(raw, out, size);
    return expanded > 0 && expanded <= size && out[0];
}

/* The profiles Windows knows (ProfileList, NT 4 and later), the folder
 * that holds them, and that of the running user's profile. */
static void AddEveryProfile(const char *ini_name)
{
    char profile[MAX_PATH] = "", appdata[MAX_PATH] = "", below[MAX_PATH] = "";
    DWORD length = GetEnvironmentVariableA("USERPROFILE", profile, sizeof profile);
    if (length == 0 || length >= sizeof profile)
        profile[0] = 0;
    if (profile[0] && AppDataFolder(appdata, sizeof appdata))
        PathBelowFolder(profile, appdata, below, sizeof below);

    HKEY list;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, PROFILE_LIST_KEY, 0, KEY_READ, &list) == ERROR_SUCCESS) {
        char folder[MAX_PATH];
        if (ReadPathValue(list, "ProfilesDirectory", folder, sizeof folder))
            AddProfilesIn(folder, below, ini_name);
        char sid[256];
        for (DWORD i = 0;; ++i) {
            DWORD sid_length = sizeof sid;
            LONG rc = RegEnumKeyExA(list, i, sid, &sid_length, 0, 0, 0, 0);
            if (rc == ERROR_MORE_DATA)
                continue;
            if (rc != ERROR_SUCCESS)
                break;
            HKEY entry;
            if (RegOpenKeyExA(list, sid, 0, KEY_QUERY_VALUE, &entry) != ERROR_SUCCESS)
                continue;
            if (ReadPathValue(entry, "ProfileImagePath", folder, sizeof folder))
                AddProfile(folder, below, ini_name);
            RegCloseKey(entry);
        }
        RegCloseKey(list);
    }
    int parent = FolderLength(profile);
    if (parent > 0) {
        profile[parent] = 0;
        AddProfilesIn(profile, below, ini_name);
    }
}

/* 1 when nothing at path is hidden from us: it is there and opens for
 * reading, or it is not there. */
static int Readable(const char *path)
{
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return (GetFileAttributesA(path) & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(file);
    return 1;
}

static int Exists(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/* The X10 originals' file beside ini: its last three characters "X10". */
static void X10FileOf(const char *ini, char *out, size_t size)
{
    lstrcpynA(out, ini, (int)size);
    size_t length = strlen(out);
    if (length >= 3)
        memcpy(out + length - 3, X10_ORIGINALS_EXTENSION, 3);
}

/* One place: own (the running user's) X10 originals go back, another
 * user's stay kept; the Animax records go back. 1 when all is back. */
static int PutBackAt(const char *ini, int own, AnimaxRecorded *seen, Report *report)
{
    char x10[PATH_BUFFER_SIZE];
    X10FileOf(ini, x10, sizeof x10);
    if (!Readable(ini) || !Readable(x10)) {
        seen->unreadable = 1;
        Say(report, "Could not read the settings in %s.\r\n", ini);
        return 0;
    }
    if (!Exists(ini) && !Exists(x10))
        return 1;
    lstrcpynA(iniPath, ini, sizeof iniPath);
    int back = 1;
    if (X10LeftoversRemain()) {
        if (own)
            X10PutBackLeftovers();
        if (X10LeftoversRemain()) {
            Say(report, "X10 button settings are still kept in %s.\r\n", Exists(x10) ? x10 : ini);
            back = 0;
        } else {
            Say(report, "X10 button settings put back from %s.\r\n", ini);
        }
    }
    if (AnimaxOriginalsRemain()) {
        int unreadable = seen->unreadable;
        if (AnimaxPutBackRecorded(seen) || AnimaxOriginalsRemain()) {
            Say(report, "Animax AUX2 keys are still kept in %s.\r\n", ini);
            back = 0;
        } else {
            Say(report, "Animax AUX2 keys put back as noted in %s.\r\n", ini);
        }
        if (!unreadable && seen->unreadable)
            Say(report, "Could not read every note in %s.\r\n", ini);
    }
    return back;
}

static void Tell(const Report *report, int outcome, int quiet)
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output && output != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(output, report->text, (DWORD)report->used, &written, 0);
    }
    if (quiet)
        return;
    char text[REPORT_SIZE + 128];
    snprintf(text, sizeof text, "%s\r\n%s",
             outcome ? "Mirabeam could not put back everything it changed in other programs' "
                       "settings."
                     : "Mirabeam has put back what it changed in other programs' settings.",
             report->text);
    MessageBoxA(0, text, APP_CAPTION,
                MB_OK | MB_TASKMODAL | MB_SETFOREGROUND |
                    (outcome ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
}

int RunUninstall(const char *module_path, int quiet)
{
    static Report report;
    report.used = 0;
    report.text[0] = 0;
    memset(&places, 0, sizeof places);

    char beside[PATH_BUFFER_SIZE];
    int own = 0;
    if (module_path && IniPathFromModule(module_path, beside, sizeof beside)) {
        AddIniPlace(&places, beside);
        own = places.count;
    }
    if (!(GetVersion() & 0x80000000u)) {
        char user[PATH_BUFFER_SIZE];
        if (module_path && UserIniPath(module_path, user, sizeof user))
            AddIniPlace(&places, user);
        own = places.count;
        if (own)
            AddEveryProfile(places.paths[own - 1] + FolderLength(places.paths[own - 1]) + 1);
    }

    AnimaxRecorded seen = {0, 0, 0, 0};
    int outcome = 0;
    for (int i = 0; i < places.count; ++i)
        if (!PutBackAt(places.paths[i], i < own, &seen, &report))
            outcome |= UNINSTALL_ORIGINALS_KEPT;
    if (places.missed) {
        seen.unreadable = 1;
        Say(&report, "Some user's settings could not be looked at.\r\n", 0);
    }
    if (seen.unreadable) {
        outcome |= UNINSTALL_ORIGINALS_KEPT;
        Say(&report, "Animax settings files with no note were left as they are.\r\n", 0);
    } else {
        iniPath[0] = 0;
        AnimaxCleanUpUnrecorded(&seen);
    }
    AnimaxRecordedFree(&seen);
    if (!Dxr2PutBackDiscRate()) {
        outcome |= UNINSTALL_DXR2_FORCED;
        Say(&report, "The Creative Dxr2 board still has a forced frame rate: a driver file is in use.\r\n", 0);
    }
    if (!report.used)
        Say(&report, "Nothing needed to be put back.\r\n", 0);
    Tell(&report, outcome, quiet);
    return outcome;
}
