#include "remote/x10_software.h"

#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>

#include "core/app.h"
#include "core/contract.h"
#include "core/path_rules.h"
#include "core/settings.h"
#include "remote/x10_kept_text.h"

/* The X10 software's own button values while ours replace them, each kept
 * exactly as it was read (type and bytes, whatever the length), or marked
 * absent so that it is removed again. savedMode is the mode they came from,
 * -1 while nothing waits to be put back. */
enum { VALUE_UNTOUCHED = 0, VALUE_ABSENT = 1, VALUE_SAVED = 2 };

struct SavedValue {
    int state;
    DWORD type;
    DWORD size;
    BYTE *data;  /* heap copy of the value's bytes while saved */
};

static SavedValue savedValues[X10_BUTTON_COUNT];
static int savedMode = -1;

int X10ButtonValue(unsigned message, int button, char *out, size_t size)
{
    int length = snprintf(out, size, "MESSAGE\"[%04x:%08x:00000000]\"", message, (unsigned)button);
    return length > 0 && (size_t)length < size;
}

/* A text value read into out (size bytes), cut to fit and always ended. */
static int ReadText(HKEY key, const char *name, char *out, DWORD size)
{
    DWORD type = 0, needed = 0;
    if (RegQueryValueExA(key, name, 0, &type, 0, &needed) != ERROR_SUCCESS)
        return 0;
    char *buffer = out;
    if (needed > size) {
        buffer = (char *)LocalAlloc(LMEM_FIXED, needed);
        if (!buffer)
            return 0;
    }
    DWORD length = needed > size ? needed : size;
    int read = RegQueryValueExA(key, name, 0, &type, (BYTE *)buffer, &length) == ERROR_SUCCESS;
    if (read) {
        if (length > size - 1)
            length = size - 1;
        if (buffer != out)
            memcpy(out, buffer, length);
        out[length] = 0;
    }
    if (buffer != out)
        LocalFree(buffer);
    return read;
}

static void ForgetValue(SavedValue *value)
{
    if (value->data)
        HeapFree(GetProcessHeap(), 0, value->data);
    value->data = 0;
    value->state = VALUE_UNTOUCHED;
}

/* Keeps the value as it stands: its bytes, or that it does not exist.
 * Returns 0 when it exists but could not be copied. */
static int SaveValue(HKEY key, const char *name, SavedValue *value)
{
    ForgetValue(value);
    DWORD type = 0, size = 0;
    LONG rc = RegQueryValueExA(key, name, 0, &type, 0, &size);
    if (rc == ERROR_FILE_NOT_FOUND) {
        value->state = VALUE_ABSENT;
        return 1;
    }
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA)
        return 0;
    /* The value may grow between the two queries: ask again with its new size. */
    for (int tries = 0; tries < 3; ++tries) {
        BYTE *data = (BYTE *)HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
        if (!data)
            return 0;
        DWORD got = size;
        rc = RegQueryValueExA(key, name, 0, &type, data, &got);
        if (rc == ERROR_SUCCESS) {
            value->state = VALUE_SAVED;
            value->type = type;
            value->size = got;
            value->data = data;
            return 1;
        }
        HeapFree(GetProcessHeap(), 0, data);
        if (rc != ERROR_MORE_DATA)
            return 0;
        size = got;
    }
    return 0;
}

static void RestoreValue(HKEY key, const char *name, SavedValue *value)
{
    if (value->state == VALUE_SAVED)
        RegSetValueExA(key, name, 0, value->type, value->data, value->size);
    else if (value->state == VALUE_ABSENT)
        RegDeleteValueA(key, name);
    ForgetValue(value);
}

static void SetText(HKEY key, const char *name, const char *text)
{
    RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)text, (DWORD)strlen(text) + 1);
}

/* The number the hook library watches: slot 4 of the main window, which
 * holds the registered number of "X10_REMOTE". */
static unsigned X10MessageNumber(void)
{
    unsigned number = mainWindow ? (unsigned)GetWindowLongA(mainWindow, SLOT_X10_REMOTE) : 0;
    return number ? number : RegisterWindowMessageA(X10_REMOTE_NAME);
}

static const char *ModeName(int mode)
{
    const RemoteEntry *row = RemoteRow(X10_REMOTE_TYPE);
    if (!row || mode < 0 || mode >= RemotePortCount(row->ports))
        return 0;
    return row->ports[mode];
}

/* The originals are also kept in the INI file, so that a start after a
 * crash can put them back: "Mode" names the mode, and each replaced button
 * i has a key "i": "-" for a value that was absent, else its type, a colon
 * and its bytes in hexadecimal. A key that exists marks its value as
 * changed. The keys are written before the first value changes. */
static char keptText[2 * X10_KEPT_VALUE_MAX + 16];

static void FlushIni(void)
{
    WritePrivateProfileStringA(0, 0, 0, iniPath);
}

static int KeepOriginal(const char *name, const SavedValue *value)
{
    if (value->state == VALUE_ABSENT) {
        lstrcpyA(keptText, "-");
    } else {
        if (value->size > X10_KEPT_VALUE_MAX ||
            !X10KeptText(value->type, value->data, value->size, keptText, sizeof keptText))
            return 0;
    }
    return WritePrivateProfileStringA(X10_ORIGINALS_SECTION, name, keptText, iniPath) != 0;
}

static void ForgetKeptOriginals(void)
{
    WritePrivateProfileStringA(X10_ORIGINALS_SECTION, 0, 0, iniPath);
    FlushIni();
}

/* Set-up replaces every button value that could be kept (a value that
 * exists but cannot be read, or is too long for the INI file, is left
 * alone, so it is never lost); restore puts back, per value, what was
 * there. */
static void WriteButtons(HKEY mode_key, const char *mode_name, int restore)
{
    char name[8];
    if (restore) {
        for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
            snprintf(name, sizeof name, "%d", i);
            RestoreValue(mode_key, name, &savedValues[i]);
        }
        ForgetKeptOriginals();
        return;
    }
    WritePrivateProfileStringA(X10_ORIGINALS_SECTION, 0, 0, iniPath);
    WritePrivateProfileStringA(X10_ORIGINALS_SECTION, X10_ORIGINALS_MODE, mode_name, iniPath);
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        snprintf(name, sizeof name, "%d", i);
        if (SaveValue(mode_key, name, &savedValues[i]) &&
            !KeepOriginal(name, &savedValues[i]) && savedValues[i].size > X10_KEPT_VALUE_MAX)
            ForgetValue(&savedValues[i]);
    }
    FlushIni();
    unsigned message = X10MessageNumber();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        if (savedValues[i].state == VALUE_UNTOUCHED)
            continue;
        snprintf(name, sizeof name, "%d", i);
        char value[64];
        X10ButtonValue(message, i, value, sizeof value);
        SetText(mode_key, name, value);
    }
}

/* 1 when text is the button value of ours for button, whatever message
 * number it carries. */
static int IsOurButtonValue(const char *text, int button)
{
    char ours[64];
    if (!X10ButtonValue(0, button, ours, sizeof ours) || strlen(text) != strlen(ours))
        return 0;
    const char *digits = strchr(ours, '[');
    size_t first = digits ? (size_t)(digits - ours) + 1 : 0;
    for (size_t i = 0; ours[i]; ++i)
        if ((i < first || i >= first + 4) && text[i] != ours[i])
            return 0;
    return 1;
}

static BYTE keptBytes[X10_KEPT_VALUE_MAX];

/* Puts back one kept original, only while the value is still ours. */
static void PutBackKept(HKEY mode_key, int button, const char *kept)
{
    char name[8];
    snprintf(name, sizeof name, "%d", button);
    char now[64];
    if (!ReadText(mode_key, name, now, sizeof now) || !IsOurButtonValue(now, button))
        return;
    unsigned long type = 0;
    size_t size = 0;
    switch (X10ReadKept(kept, &type, keptBytes, sizeof keptBytes, &size)) {
    case X10_KEPT_WAS_ABSENT:
        RegDeleteValueA(mode_key, name);
        break;
    case X10_KEPT_VALUE:
        RegSetValueExA(mode_key, name, 0, (DWORD)type, keptBytes, (DWORD)size);
        break;
    }
}

/* Runs BUTTONS.EXE from the X10 software's folder. 0 if "Settings" is missing. */
static int StartX10Software(HKEY x10_key)
{
    HKEY settings;
    if (RegOpenKeyExA(x10_key, X10_SETTINGS_KEY, 0, KEY_QUERY_VALUE, &settings) != ERROR_SUCCESS)
        return 0;
    char folder[X10_TEXT_SIZE];
    if (!ReadText(settings, X10_WORKING_DIRECTORY, folder, sizeof folder))
        folder[0] = 0;
    char program[PATH_BUFFER_SIZE];
    lstrcpynA(program, folder, sizeof program);
    if (AppendPathName(program, sizeof program, X10_PROGRAM))
        ShellExecuteA(0, "open", program, 0, folder[0] ? folder : 0, SW_SHOWNORMAL);
    RegCloseKey(settings);
    return 1;
}

static int SetUpOrRestore(int mode, int restore)
{
    const char *mode_name = ModeName(mode);
    if (!mode_name)
        return 0;
    /* Only the mode key is written; the others are read. */
    HKEY x10_key, mode_key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, X10_KEY, 0, KEY_READ, &x10_key) != ERROR_SUCCESS)
        return 0;
    if (RegOpenKeyExA(x10_key, mode_name, 0, KEY_ALL_ACCESS, &mode_key) != ERROR_SUCCESS) {
        RegCloseKey(x10_key);
        return 0;
    }
    WriteButtons(mode_key, mode_name, restore);
    RegCloseKey(mode_key);
    int result = 1;
    if (!restore) {
        savedMode = mode;
        if (!FindWindowA(X10_TRAY_CLASS, 0) &&
            QuestionBox("The X10 software must be loaded for the remote support.\n\n"
                        "Start the X10 software now?"))
            result = StartX10Software(x10_key);
    }
    RegCloseKey(x10_key);
    return result;
}

int X10Setup(RemoteHandle mode_index)
{
    /* Values still waiting to go back are put back first, so that the X10
     * software's own texts are never taken for ours. */
    if (savedMode >= 0)
        X10Restore(mode_index);
    else
        X10PutBackLeftovers();
    return SetUpOrRestore(RemotePortIndex(mode_index), 0);
}

void X10Restore(RemoteHandle)
{
    if (savedMode < 0)
        return;
    if (SetUpOrRestore(savedMode, 1))
        savedMode = -1;
}

void X10PutBackLeftovers(void)
{
    if (savedMode >= 0 || !iniPath[0])
        return;
    char mode_name[32];
    GetPrivateProfileStringA(X10_ORIGINALS_SECTION, X10_ORIGINALS_MODE, "", mode_name,
                             sizeof mode_name, iniPath);
    const RemoteEntry *row = RemoteRow(X10_REMOTE_TYPE);
    int known = 0;
    for (int mode = 0; row && mode < RemotePortCount(row->ports); ++mode)
        known |= lstrcmpiA(mode_name, row->ports[mode]) == 0;
    if (!known) {
        /* Nothing kept, or nothing that names a mode of ours. */
        char any[4];
        if (GetPrivateProfileSectionA(X10_ORIGINALS_SECTION, any, sizeof any, iniPath))
            ForgetKeptOriginals();
        return;
    }
    /* While the mode cannot be opened the originals stay kept. */
    HKEY mode_key;
    char path[64];
    snprintf(path, sizeof path, "%s\\%s", X10_KEY, mode_name);
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &mode_key) != ERROR_SUCCESS)
        return;
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        char name[8];
        snprintf(name, sizeof name, "%d", i);
        GetPrivateProfileStringA(X10_ORIGINALS_SECTION, name, "", keptText, sizeof keptText,
                                 iniPath);
        if (keptText[0])
            PutBackKept(mode_key, i, keptText);
    }
    RegCloseKey(mode_key);
    ForgetKeptOriginals();
}
