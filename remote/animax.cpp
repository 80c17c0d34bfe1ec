#include "remote/animax.h"

#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>

#include "core/app.h"
#include "core/settings.h"
#include "remote/animax_path.h"
#include "remote/key_names.h"

enum { CLOSE_WAIT_MS = 5000, ACTION_SIZE = PATH_BUFFER_SIZE + 64 };

/* Sections of the startup settings file whose actions mirabeam.AIR keeps. */
static const char *const keptSections[] = {"CD", "TV", "PHONE", "RADIO", "VIDEO", "Power", "Mail"};

static void WriteValue(const char *file, const char *section, const char *key, const char *value)
{
    WritePrivateProfileStringA(section, key, value, file);
}

/* Copies section/key from the startup settings file when it is not empty;
 * 0 if it was empty or missing. */
static int CopyValue(const char *from, const char *to, const char *section, const char *key)
{
    char value[ANIMAX_TEXT_SIZE];
    GetPrivateProfileStringA(section, key, "", value, sizeof value, from);
    if (!value[0])
        return 0;
    WriteValue(to, section, key, value);
    return 1;
}

/* The program's own path in its short form (the long one if there is none). */
static void OwnShortPath(char *out, DWORD size)
{
    char path[PATH_BUFFER_SIZE];
    DWORD length = GetModuleFileNameA(0, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        path[0] = 0;
    DWORD short_length = GetShortPathNameA(path, out, size);
    if (short_length == 0 || short_length >= size)
        lstrcpynA(out, path, (int)size);
}

static void WriteOwnSettings(const char *own, const char *startup)
{
    WriteValue(own, "VERSION", "VERSION", "1");
    WriteValue(own, "VERSION", "MINVERSION", "1");
    WriteValue(own, "RemoteControl", "Description", "AnimaX - Anir Remote - Mirabeam");
    WriteValue(own, "RemoteControl", "Type", "KEYSONLY");
    WriteValue(own, "RemoteControl", "ReadOnly", "1");
    for (const char *section : keptSections) {
        WriteValue(own, section, "REMOTEKEYS", "1");
        CopyValue(startup, own, section, ANIMAX_ACTION_KEY);
        CopyValue(startup, own, section, "DirOpen");
        for (int n = 1;; ++n) {
            char key[24];
            snprintf(key, sizeof key, "ActionItem%d", n);
            if (!CopyValue(startup, own, section, key))
                break;
        }
    }
    char program[PATH_BUFFER_SIZE];
    OwnShortPath(program, sizeof program);
    for (int code = 0; code < ANIMAX_KEY_COUNT; ++code) {
        char action[ACTION_SIZE];
        snprintf(action, sizeof action, "Program Open %s %d  \"\"", program, code);
        WriteValue(own, AnimaxKeyNames[code], "REMOTEKEYS", "1");
        WriteValue(own, AnimaxKeyNames[code], ANIMAX_ACTION_KEY, action);
    }
    WritePrivateProfileStringA(0, 0, 0, own);
}

/* The AUX2 action each settings file had before the first set-up changed
 * it, kept in the INI file under the file's path: "-" for no AUX2 section,
 * "0" for a section without the action, "1:" and the action otherwise. */
enum { NAMES_SIZE = 16384, ORIGINAL_SIZE = 1024, RECORDED_LIST_MAX = 16 * 1024 * 1024 };
static char names[NAMES_SIZE];

static int IsOwnSettingsFile(const char *name)
{
    return lstrcmpiA(name, ANIMAX_OWN_SETTINGS) == 0;
}

/* 1 when the zero-separated list (ended by an empty name) holds name. */
static int ListHolds(const char *list, const char *name)
{
    for (const char *p = list; *p; p += lstrlenA(p) + 1)
        if (lstrcmpiA(p, name) == 0)
            return 1;
    return 0;
}

static int HasSwitchSection(const char *file)
{
    GetPrivateProfileStringA(0, 0, "", names, sizeof names, file);
    return ListHolds(names, ANIMAX_SWITCH_SECTION);
}

static int SwitchSectionHasKeys(const char *file)
{
    GetPrivateProfileStringA(ANIMAX_SWITCH_SECTION, 0, "", names, sizeof names, file);
    return names[0] != 0;
}

static int HasSwitchAction(const char *file)
{
    GetPrivateProfileStringA(ANIMAX_SWITCH_SECTION, 0, "", names, sizeof names, file);
    return ListHolds(names, ANIMAX_ACTION_KEY);
}

/* 1 when file's AUX2 action is the switch that the set-up writes. */
static int HoldsOurSwitch(const char *file)
{
    char action[ANIMAX_TEXT_SIZE];
    GetPrivateProfileStringA(ANIMAX_SWITCH_SECTION, ANIMAX_ACTION_KEY, "", action, sizeof action,
                             file);
    return strcmp(action, ANIMAX_SWITCH_ACTION) == 0;
}

/* 1 when the clean-up without a record gives file back exactly once the
 * switch is added: it has no AUX2 action, and no AUX2 section or one with
 * other keys (the record-less clean-up removes the action, and a section
 * left empty). */
static int SwitchGoesBackWithoutRecord(const char *file)
{
    return !HasSwitchSection(file) || (!HasSwitchAction(file) && SwitchSectionHasKeys(file));
}

/* Keeps what file's AUX2 action is before the switch replaces it. 1 when
 * the record is in the INI file (written now, or one of an earlier set-up
 * while the file still holds the switch). */
static int KeepSwitchOriginal(const char *file)
{
    char record[ORIGINAL_SIZE + 4];
    if (!iniPath[0])
        return 0;
    if (!HasSwitchSection(file)) {
        lstrcpyA(record, "-");
    } else if (!HasSwitchAction(file)) {
        lstrcpyA(record, "0");
    } else {
        lstrcpyA(record, "1:");
        DWORD length = GetPrivateProfileStringA(ANIMAX_SWITCH_SECTION, ANIMAX_ACTION_KEY, "",
                                                record + 2, ORIGINAL_SIZE, file);
        if (length + 1 >= ORIGINAL_SIZE)
            return 0;  /* too long to keep whole */
    }
    /* The flush's result says nothing (it is 0 on success too). */
    if (!IniFileWritable() ||
        !WritePrivateProfileStringA(ANIMAX_ORIGINALS_SECTION, file, record, iniPath))
        return 0;
    WritePrivateProfileStringA(0, 0, 0, iniPath);
    char kept[ORIGINAL_SIZE + 4];
    GetPrivateProfileStringA(ANIMAX_ORIGINALS_SECTION, file, "", kept, sizeof kept, iniPath);
    return strcmp(kept, record) == 0;
}

/* Makes the AUX2 key of every settings file beside the startup one switch to
 * mirabeam.AIR. A file that holds the switch already (copied from one that
 * was set up) is left as it is, with no record: its switch is no original.
 * A file is changed only once its original is kept in the INI file, or
 * where the clean-up without a record gives it back exactly; any other is
 * left alone, and the user is told once that the INI file cannot be
 * written. */
static void SetSwitchEverywhere(const char *startup)
{
    char pattern[PATH_BUFFER_SIZE];
    if (AnimaxPath(startup, ANIMAX_SETTINGS_PATTERN, pattern, sizeof pattern) < 0)
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    int refused = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        char file[PATH_BUFFER_SIZE];
        if (AnimaxPath(startup, found.cFileName, file, sizeof file) < 0)
            continue;
        if (!IsOwnSettingsFile(found.cFileName)) {
            if (HoldsOurSwitch(file))
                continue;
            if (!KeepSwitchOriginal(file) && !SwitchGoesBackWithoutRecord(file)) {
                refused = 1;
                continue;
            }
        }
        WriteValue(file, ANIMAX_SWITCH_SECTION, ANIMAX_ACTION_KEY, ANIMAX_SWITCH_ACTION);
        WritePrivateProfileStringA(0, 0, 0, file);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    if (refused)
        TellSettingsNotWritable(iniPath);
}

static void StartAnimaxSoftware(const char *directory)
{
    char program[PATH_BUFFER_SIZE], folder[PATH_BUFFER_SIZE];
    if (AnimaxPath(directory, ANIMAX_PROGRAM, program, sizeof program) < 0 ||
        AnimaxPath(directory, "", folder, sizeof folder) < 0)
        return;
    ShellExecuteA(0, "open", program, 0, folder[0] ? folder : 0, SW_SHOWNORMAL);
}

/* The Animax folder (directory) and the startup settings file (startup),
 * each of ANIMAX_TEXT_SIZE; 0 when WIN.INI or ANIRPLAY.INI names none. */
static int FindAnimaxFiles(char *directory, char *startup)
{
    GetProfileStringA(ANIMAX_WIN_INI_SECTION, ANIMAX_DIRECTORY_KEY, "", directory, ANIMAX_TEXT_SIZE);
    if (!directory[0])
        return 0;
    char player_ini[PATH_BUFFER_SIZE];
    if (AnimaxPath(directory, ANIMAX_PLAYER_INI, player_ini, sizeof player_ini) < 0)
        return 0;
    GetPrivateProfileStringA(ANIMAX_GENERAL_SECTION, ANIMAX_STARTUP_KEY, "", startup,
                             ANIMAX_TEXT_SIZE, player_ini);
    return startup[0] != 0;
}

int AnimaxSetup(RemoteHandle)
{
    char directory[ANIMAX_TEXT_SIZE], startup[ANIMAX_TEXT_SIZE];
    if (!FindAnimaxFiles(directory, startup))
        return 0;

    char own[PATH_BUFFER_SIZE];
    if (AnimaxPath(startup, ANIMAX_OWN_SETTINGS, own, sizeof own) > 0)
        WriteOwnSettings(own, startup);

    char action[ANIMAX_TEXT_SIZE];
    GetPrivateProfileStringA(ANIMAX_SWITCH_SECTION, ANIMAX_ACTION_KEY, "", action, sizeof action,
                             startup);
    if (strcmp(action, ANIMAX_SWITCH_ACTION) != 0) {
        SetSwitchEverywhere(startup);
        HWND player = FindWindowA(ANIMAX_WINDOW_CLASS, 0);
        if (player) {
            if (QuestionBox("The Animax software must be restarted before the remote support "
                            "can be used for the first time.\n\nRestart the Animax software now?")) {
                DWORD_PTR ignored;
                SendMessageTimeoutA(player, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, CLOSE_WAIT_MS,
                                    &ignored);
                Sleep(ANIMAX_RESTART_WAIT_MS);
                StartAnimaxSoftware(directory);
            }
            return 1;
        }
    }
    if (!FindWindowA(ANIMAX_WINDOW_CLASS, 0) &&
        QuestionBox("The Animax software must be loaded for the remote support.\n\n"
                    "Start the Animax software now?"))
        StartAnimaxSoftware(directory);
    return 1;
}

/* 1 when file can be opened for writing (profile writes may land in a
 * cache whatever the file allows). */
static int FileWritable(const char *file)
{
    HANDLE handle = CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(handle);
    return 1;
}

/* Undoes the switch in file as record says ("" = not kept: the section
 * goes if nothing else is left in it). A switch changed since is kept, and
 * a record that holds the switch itself (an older version kept a copied
 * file's switch) counts as none. 1 when file no longer holds the switch
 * (or is gone), 0 when it could not be written. */
static int PutBackSwitch(const char *file, const char *record)
{
    if (GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES || !HoldsOurSwitch(file))
        return 1;
    if (record[0] == '1' && record[1] == ':' && strcmp(record + 2, ANIMAX_SWITCH_ACTION) == 0)
        record = "";
    if (!FileWritable(file))
        return 0;
    int written;
    if (record[0] == '1' && record[1] == ':') {
        written = WritePrivateProfileStringA(ANIMAX_SWITCH_SECTION, ANIMAX_ACTION_KEY, record + 2,
                                             file) != 0;
    } else {
        written = WritePrivateProfileStringA(ANIMAX_SWITCH_SECTION, ANIMAX_ACTION_KEY, 0, file) != 0;
        if (written && record[0] != '0' && !SwitchSectionHasKeys(file))
            WritePrivateProfileStringA(ANIMAX_SWITCH_SECTION, 0, 0, file);
    }
    WritePrivateProfileStringA(0, 0, 0, file);
    return written && !HoldsOurSwitch(file);
}

static void DeleteOwnSettingsBeside(const char *file)
{
    char own[PATH_BUFFER_SIZE];
    if (AnimaxPath(file, ANIMAX_OWN_SETTINGS, own, sizeof own) > 0)
        DeleteFileA(own);
}

/* Appends the zero-separated names of list (ended by an empty name) to
 * seen, growing it on the heap; 0 when it cannot grow. */
static int AddRecorded(AnimaxRecorded *seen, const char *list, size_t length)
{
    if (seen->used + length + 1 > seen->size) {
        size_t size = seen->size ? seen->size : (size_t)NAMES_SIZE;
        while (size < seen->used + length + 1)
            size *= 2;
        char *grown = seen->names ? (char *)HeapReAlloc(GetProcessHeap(), 0, seen->names, size)
                                  : (char *)HeapAlloc(GetProcessHeap(), 0, size);
        if (!grown)
            return 0;
        seen->names = grown;
        seen->size = size;
    }
    memcpy(seen->names + seen->used, list, length);
    seen->used += length;
    seen->names[seen->used] = 0;
    return 1;
}

/* The names of the kept records in iniPath, read whole onto the heap
 * (freed by the caller); null when the list cannot be read whole. */
static char *ReadRecordedList(DWORD *length)
{
    for (DWORD size = NAMES_SIZE; size <= RECORDED_LIST_MAX; size *= 2) {
        char *list = (char *)HeapAlloc(GetProcessHeap(), 0, size);
        if (!list)
            return 0;
        *length = GetPrivateProfileStringA(ANIMAX_ORIGINALS_SECTION, 0, "", list, size, iniPath);
        if (*length + 2 < size)
            return list;
        HeapFree(GetProcessHeap(), 0, list);
    }
    return 0;
}

int AnimaxPutBackRecorded(AnimaxRecorded *seen)
{
    if (!iniPath[0])
        return 0;
    DWORD length = 0;
    char *list = ReadRecordedList(&length);
    if (!list || !AddRecorded(seen, list, length)) {
        /* Records that cannot all be seen may name any file: none is touched. */
        seen->unreadable = 1;
        if (list)
            HeapFree(GetProcessHeap(), 0, list);
        return 1;
    }
    char record[ORIGINAL_SIZE + 4];
    int kept = 0;
    for (const char *file = list; *file; file += lstrlenA(file) + 1) {
        GetPrivateProfileStringA(ANIMAX_ORIGINALS_SECTION, file, "", record, sizeof record, iniPath);
        if (PutBackSwitch(file, record))
            WritePrivateProfileStringA(ANIMAX_ORIGINALS_SECTION, file, 0, iniPath);
        else
            ++kept;
        DeleteOwnSettingsBeside(file);
    }
    HeapFree(GetProcessHeap(), 0, list);
    if (!kept)
        WritePrivateProfileStringA(ANIMAX_ORIGINALS_SECTION, 0, 0, iniPath);
    WritePrivateProfileStringA(0, 0, 0, iniPath);
    return kept;
}

void AnimaxCleanUpUnrecorded(const AnimaxRecorded *seen)
{
    if (seen->unreadable)
        return;
    /* Settings files of the Animax folder that no record names (set up
     * before the records were kept, copied from one that was set up, or set
     * up where no record could be written) lose the switch. */
    char directory[ANIMAX_TEXT_SIZE], startup[ANIMAX_TEXT_SIZE];
    if (!FindAnimaxFiles(directory, startup))
        return;
    char pattern[PATH_BUFFER_SIZE];
    WIN32_FIND_DATAA found;
    HANDLE search = INVALID_HANDLE_VALUE;
    if (AnimaxPath(startup, ANIMAX_SETTINGS_PATTERN, pattern, sizeof pattern) >= 0)
        search = FindFirstFileA(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            char file[PATH_BUFFER_SIZE];
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
                IsOwnSettingsFile(found.cFileName) ||
                AnimaxPath(startup, found.cFileName, file, sizeof file) < 0 ||
                (seen->names && ListHolds(seen->names, file)))
                continue;
            PutBackSwitch(file, "");
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    DeleteOwnSettingsBeside(startup);
}

void AnimaxRecordedFree(AnimaxRecorded *seen)
{
    if (seen->names)
        HeapFree(GetProcessHeap(), 0, seen->names);
    seen->names = 0;
    seen->used = seen->size = 0;
}

int AnimaxCleanUp(void)
{
    AnimaxRecorded seen = {0, 0, 0, 0};
    int kept = AnimaxPutBackRecorded(&seen);
    AnimaxCleanUpUnrecorded(&seen);
    AnimaxRecordedFree(&seen);
    return kept;
}

int AnimaxOriginalsRemain(void)
{
    char any[4];
    return iniPath[0] &&
           GetPrivateProfileSectionA(ANIMAX_ORIGINALS_SECTION, any, sizeof any, iniPath) != 0;
}
