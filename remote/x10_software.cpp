#include "remote/x10_software.h"

#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>

#include "core/app.h"
#include "core/contract.h"
#include "core/path_rules.h"
#include "core/settings.h"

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

/* Set-up replaces every button value that could be kept (a value that
 * exists but cannot be read is left alone, so it is never lost); restore
 * puts back, per value, what was there. */
static void WriteButtons(HKEY mode_key, int restore)
{
    unsigned message = restore ? 0 : X10MessageNumber();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        char name[8];
        snprintf(name, sizeof name, "%d", i);
        if (restore) {
            RestoreValue(mode_key, name, &savedValues[i]);
            continue;
        }
        if (!SaveValue(mode_key, name, &savedValues[i]))
            continue;
        char value[64];
        X10ButtonValue(message, i, value, sizeof value);
        SetText(mode_key, name, value);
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
    WriteButtons(mode_key, restore);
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
    return SetUpOrRestore(RemotePortIndex(mode_index), 0);
}

void X10Restore(RemoteHandle)
{
    if (savedMode < 0)
        return;
    if (SetUpOrRestore(savedMode, 1))
        savedMode = -1;
}
