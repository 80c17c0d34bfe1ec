#include "remote/x10_software.h"

#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>

#include "core/app.h"
#include "core/contract.h"
#include "core/path_rules.h"
#include "core/settings.h"
#include "remote/kept_records.h"
#include "remote/x10_kept_text.h"

/* The X10 software's own button values while ours replace them, each kept
 * exactly as it was read (type and bytes, whatever the length), or marked
 * absent so that it is removed again. savedMode is the mode they came from,
 * -1 while nothing waits to be put back. */
enum { VALUE_UNTOUCHED = 0, VALUE_ABSENT = 1, VALUE_SAVED = 2, VALUE_OURS = 3 };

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

/* 1 when the value is as it was saved (or was not ours to put back). */
static int RestoreValue(HKEY key, const char *name, SavedValue *value)
{
    LONG rc = ERROR_SUCCESS;
    if (value->state == VALUE_SAVED)
        rc = RegSetValueExA(key, name, 0, value->type, value->data, value->size);
    else if (value->state == VALUE_ABSENT)
        rc = RegDeleteValueA(key, name);
    ForgetValue(value);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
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

/* The originals are also kept on disk, so that a start after a crash can
 * put them back: in a file of their own beside the INI file (MIRABEAM.X10,
 * read and written whole: 40 values of up to 16 KB as hexadecimal pass
 * what Windows 9x's profile functions take). "Mode" names the mode, and
 * each replaced button i has a record "i": "-" for a value that was
 * absent, else its type, a colon and its bytes in hexadecimal. A record
 * marks its value as changed. The file is written, and flushed, before
 * the first value changes; a value is never replaced without its record.
 * Older versions kept the same records in the INI file's section
 * X10_ORIGINALS_SECTION, which is still read and put back. */
enum { KEPT_RECORD_SIZE = 2 * X10_KEPT_VALUE_MAX + 16,
       KEPT_FILE_SIZE = 64 + X10_BUTTON_COUNT * (KEPT_RECORD_SIZE + 8),
       KEPT_FILE_READ_MAX = 2 * KEPT_FILE_SIZE };
static char keptText[KEPT_RECORD_SIZE];

static void FlushIni(void)
{
    WritePrivateProfileStringA(0, 0, 0, iniPath);
}

/* The kept file's path: iniPath with its last three characters "X10". */
static int KeptFilePath(char *out, size_t size)
{
    size_t length = strlen(iniPath);
    if (length < 3 || length >= size)
        return 0;
    memcpy(out, iniPath, length - 3);
    memcpy(out + length - 3, X10_ORIGINALS_EXTENSION, 4);
    return 1;
}

static int KeptFileExists(void)
{
    char path[PATH_BUFFER_SIZE];
    if (!KeptFilePath(path, sizeof path))
        return 0;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/* Writes the file whole and flushes it; a file not written whole is gone. */
static int WriteKeptFile(const char *text, size_t length)
{
    char path[PATH_BUFFER_SIZE];
    if (!KeptFilePath(path, sizeof path))
        return 0;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    int ok = WriteFile(file, text, (DWORD)length, &written, 0) && written == length;
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    if (!ok)
        DeleteFileA(path);
    return ok;
}

/* The file's bytes on the heap (freed by the caller), or null. */
static char *ReadKeptFile(DWORD *length)
{
    char path[PATH_BUFFER_SIZE];
    if (!KeptFileExists() || !KeptFilePath(path, sizeof path))
        return 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD size = GetFileSize(file, 0);
    char *text = 0;
    if (size != INVALID_FILE_SIZE && size <= KEPT_FILE_READ_MAX)
        text = (char *)HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
    DWORD got = 0;
    if (text && !(ReadFile(file, text, size, &got, 0) && got == size)) {
        HeapFree(GetProcessHeap(), 0, text);
        text = 0;
    }
    CloseHandle(file);
    *length = got;
    return text;
}

/* The record of value as kept text, in keptText; 0 when it is too long. */
static int FormatOriginal(const SavedValue *value)
{
    if (value->state == VALUE_ABSENT) {
        lstrcpyA(keptText, "-");
        return 1;
    }
    return value->size <= X10_KEPT_VALUE_MAX &&
           X10KeptText(value->type, value->data, value->size, keptText, sizeof keptText);
}

static void ForgetKeptFile(void)
{
    char path[PATH_BUFFER_SIZE];
    if (KeptFilePath(path, sizeof path))
        DeleteFileA(path);
}

static int LegacyRecordsExist(void)
{
    char any[4];
    return iniPath[0] &&
           GetPrivateProfileSectionA(X10_ORIGINALS_SECTION, any, sizeof any, iniPath) != 0;
}

static void ForgetLegacyRecords(void)
{
    WritePrivateProfileStringA(X10_ORIGINALS_SECTION, 0, 0, iniPath);
    FlushIni();
}

/* Keeps the originals of every value that set-up saved: all records in
 * the file at once. 0, with nothing kept, when the file cannot be written. */
static int KeepOriginals(const char *mode_name)
{
    char *text = (char *)HeapAlloc(GetProcessHeap(), 0, KEPT_FILE_SIZE);
    if (!text)
        return 0;
    size_t used = 0;
    text[0] = 0;
    int ok = AppendKeptRecord(text, KEPT_FILE_SIZE, &used, X10_ORIGINALS_SECTION, 0) &&
             AppendKeptRecord(text, KEPT_FILE_SIZE, &used, X10_ORIGINALS_MODE, mode_name);
    for (int i = 0; ok && i < X10_BUTTON_COUNT; ++i) {
        if (savedValues[i].state == VALUE_UNTOUCHED || savedValues[i].state == VALUE_OURS)
            continue;
        char name[8];
        snprintf(name, sizeof name, "%d", i);
        ok = FormatOriginal(&savedValues[i]) &&
             AppendKeptRecord(text, KEPT_FILE_SIZE, &used, name, keptText);
    }
    ok = ok && WriteKeptFile(text, used);
    HeapFree(GetProcessHeap(), 0, text);
    return ok;
}

static int IsOurButtonValue(const char *text, int button);

/* 1 when a saved value is a text value of ours for button. */
static int IsOurSavedValue(const SavedValue *value, int button)
{
    char text[64];
    if ((value->type != REG_SZ && value->type != REG_EXPAND_SZ) || value->size == 0 ||
        value->size >= sizeof text)
        return 0;
    memcpy(text, value->data, value->size);
    text[value->size] = 0;
    return IsOurButtonValue(text, button);
}

/* Set-up replaces every button value that could be kept (a value that
 * exists but cannot be read, or is too long to keep, is left alone, so it
 * is never lost); restore puts back, per value, what was there. 0 when
 * set-up could not keep the originals: then nothing is replaced. */
static int WriteButtons(HKEY mode_key, const char *mode_name, int restore)
{
    char name[8];
    if (restore) {
        /* A value that did not go back keeps the file: a later start or
         * "uninstall" puts back what is still ours. */
        int back = 1;
        for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
            snprintf(name, sizeof name, "%d", i);
            back = RestoreValue(mode_key, name, &savedValues[i]) && back;
        }
        if (back)
            ForgetKeptFile();
        return 1;
    }
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        snprintf(name, sizeof name, "%d", i);
        SavedValue *value = &savedValues[i];
        if (!SaveValue(mode_key, name, value) || value->state != VALUE_SAVED)
            continue;
        if (value->size > X10_KEPT_VALUE_MAX) {
            ForgetValue(value);
        } else if (IsOurSavedValue(value, i)) {
            /* Ours already (its original lost elsewhere): no original to
             * keep or to put back; it gets this run's number. */
            ForgetValue(value);
            value->state = VALUE_OURS;
        }
    }
    if (!KeepOriginals(mode_name)) {
        for (int i = 0; i < X10_BUTTON_COUNT; ++i)
            ForgetValue(&savedValues[i]);
        char path[PATH_BUFFER_SIZE];
        TellSettingsNotWritable(KeptFilePath(path, sizeof path) ? path : 0);
        return 0;
    }
    unsigned message = X10MessageNumber();
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        if (savedValues[i].state == VALUE_UNTOUCHED)
            continue;
        snprintf(name, sizeof name, "%d", i);
        char value[64];
        X10ButtonValue(message, i, value, sizeof value);
        SetText(mode_key, name, value);
    }
    return 1;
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

/* Puts back one kept original, only while the value is still ours. 0
 * when it is ours and could not be written. */
static int PutBackKept(HKEY mode_key, int button, const char *kept)
{
    char name[8];
    snprintf(name, sizeof name, "%d", button);
    char now[64];
    if (!ReadText(mode_key, name, now, sizeof now) || !IsOurButtonValue(now, button))
        return 1;
    unsigned long type = 0;
    size_t size = 0;
    LONG rc = ERROR_SUCCESS;
    switch (X10ReadKept(kept, &type, keptBytes, sizeof keptBytes, &size)) {
    case X10_KEPT_WAS_ABSENT:
        rc = RegDeleteValueA(mode_key, name);
        break;
    case X10_KEPT_VALUE:
        rc = RegSetValueExA(mode_key, name, 0, (DWORD)type, keptBytes, (DWORD)size);
        break;
    }
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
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
    int result = WriteButtons(mode_key, mode_name, restore);
    RegCloseKey(mode_key);
    if (!restore && result) {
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
     * software's own texts are never taken for ours. Originals that could
     * not be put back stay kept, and nothing is replaced over them. */
    if (savedMode >= 0)
        X10Restore(mode_index);
    else
        X10PutBackLeftovers();
    if (savedMode >= 0 || X10LeftoversRemain())
        return 0;
    return SetUpOrRestore(RemotePortIndex(mode_index), 0);
}

void X10Restore(RemoteHandle)
{
    if (savedMode < 0)
        return;
    if (SetUpOrRestore(savedMode, 1))
        savedMode = -1;
}

/* Where the kept records are read from: the kept file's text, or (text
 * null) the older versions' INI section. */
struct KeptSource {
    const char *text;
    DWORD length;
};

static int KeptLookup(const KeptSource *source, const char *key, char *out, size_t size)
{
    if (source->text)
        return KeptRecordValue(source->text, source->length, key, out, size);
    GetPrivateProfileStringA(X10_ORIGINALS_SECTION, key, "", out, (DWORD)size, iniPath);
    return out[0] != 0;
}

/* Puts back what source keeps. 1 when its records are done with (put back,
 * or naming no mode of ours), 0 while the mode cannot be opened or a
 * value of ours could not be written. */
static int PutBackFrom(const KeptSource *source)
{
    char mode_name[32];
    if (!KeptLookup(source, X10_ORIGINALS_MODE, mode_name, sizeof mode_name))
        mode_name[0] = 0;
    const RemoteEntry *row = RemoteRow(X10_REMOTE_TYPE);
    int known = 0;
    for (int mode = 0; row && mode < RemotePortCount(row->ports); ++mode)
        known |= lstrcmpiA(mode_name, row->ports[mode]) == 0;
    if (!known)
        return 1;
    HKEY mode_key;
    char path[64];
    snprintf(path, sizeof path, "%s\\%s", X10_KEY, mode_name);
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &mode_key) != ERROR_SUCCESS)
        return 0;
    int back = 1;
    for (int i = 0; i < X10_BUTTON_COUNT; ++i) {
        char name[8];
        snprintf(name, sizeof name, "%d", i);
        if (KeptLookup(source, name, keptText, sizeof keptText) && keptText[0])
            back = PutBackKept(mode_key, i, keptText) && back;
    }
    RegCloseKey(mode_key);
    return back;
}

void X10PutBackLeftovers(void)
{
    if (savedMode >= 0 || !iniPath[0])
        return;
    DWORD length = 0;
    char *text = ReadKeptFile(&length);
    if (text) {
        KeptSource file = {text, length};
        if (PutBackFrom(&file))
            ForgetKeptFile();
        HeapFree(GetProcessHeap(), 0, text);
    }
    if (LegacyRecordsExist()) {
        KeptSource legacy = {0, 0};
        if (PutBackFrom(&legacy))
            ForgetLegacyRecords();
    }
}

int X10LeftoversRemain(void)
{
    return KeptFileExists() || LegacyRecordsExist();
}
