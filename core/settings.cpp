#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "core/app.h"
#include "core/file_access.h"
#include "core/path_rules.h"
#include "core/settings.h"

int TVSystem, DiscSystem, IRE75, RemoteType, KeyboardEnable, StartMinimized,
    Port, AutoRefresh = 1, SplashScreen, StartupDelay, StartupPlayer,
    RestartPlayer = 1, DetectDecoder = 1, DetectPlayer = 1, PrefDecoder,
    PrefPlayer, DisplayPort, DisplayWidth, DisplayLines;
int DisplayBaud = 19200;
int OsdPosition = 1, OsdSeconds = 25;
int DisplayName = 1;
int RgbValue;
// 1 when the INI file held a non-negative RGB; RgbValue counts only then.
int RgbPresent;

char iniPath[PATH_BUFFER_SIZE];

const SettingRow SettingsTable[] = {
    {"TVSystem", 0, &TVSystem},
    {"DiscSystem", 0, &DiscSystem},
    {"IRE75", 0, &IRE75},
    {"RemoteType", 0, &RemoteType},
    {"KeyboardEnable", 0, &KeyboardEnable},
    {"StartMinimized", 0, &StartMinimized},
    {"Port", 0, &Port},
    {"AutoRefresh", 1, &AutoRefresh},
    {"SplashScreen", 0, &SplashScreen},
    {"StartupDelay", 0, &StartupDelay},
    {"StartupPlayer", 0, &StartupPlayer},
    {"RestartPlayer", 1, &RestartPlayer},
    {"DetectDecoder", 1, &DetectDecoder},
    {"DetectPlayer", 1, &DetectPlayer},
    {"PrefDecoder", 0, &PrefDecoder},
    {"PrefPlayer", 0, &PrefPlayer},
    {"DisplayPort", 0, &DisplayPort},
    {"DisplayWidth", 0, &DisplayWidth},
    {"DisplayLines", 0, &DisplayLines},
    {"DisplayBaud", 19200, &DisplayBaud},
    {"OsdPosition", 1, &OsdPosition},
    {"OsdSeconds", 25, &OsdSeconds},
    {"DisplayName", 1, &DisplayName},
};
const int SETTINGS_COUNT = sizeof SettingsTable / sizeof SettingsTable[0];

// Shared by GetMachineValue and GetMachinePath: a caller must use or copy one result before asking
// for the next.
static char registryValue[PATH_BUFFER_SIZE];
static char tempPath[PATH_BUFFER_SIZE];

void LoadSettings(void)
{
    for (int i = 0; i < SETTINGS_COUNT; ++i)
        *SettingsTable[i].variable = (int)GetPrivateProfileIntA(
            SETTINGS_SECTION, SettingsTable[i].key,
            SettingsTable[i].default_value, iniPath);
    // The default of -1 marks a missing key, so a stored 0 still counts as present.
    int rgb = (int)GetPrivateProfileIntA(SETTINGS_SECTION, "RGB", -1, iniPath);
    RgbPresent = rgb >= 0;
    RgbValue = RgbPresent ? rgb : 0;
}

static int WriteSettings(void)
{
    // Stops at the first failed write; the rows before it have already been handed to the INI
    // file.
    for (int i = 0; i < SETTINGS_COUNT; ++i)
        if (!WriteIniInt(SETTINGS_SECTION, SettingsTable[i].key,
                         *SettingsTable[i].variable))
            return 0;
    // An absent RGB is not written, so loading and saving does not create the key.
    if (RgbPresent)
        return WriteIniInt(SETTINGS_SECTION, "RGB", RgbValue);
    return 1;
}

int SaveSettings(void)
{
    int written = WriteSettings();
    /* Windows 9x keeps profile writes in a cache; a forced shutdown may
     * follow at once, so what was written goes to the disk now. */
    WritePrivateProfileStringA(0, 0, 0, iniPath);
    return written;
}

int WriteIniInt(const char *section, const char *key, int value)
{
    // The longest value, -2147483648, takes 11 characters and a zero.
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileStringA(section, key, text, iniPath) ? 1 : 0;
}

/* Keys that are only read are opened for reading only: on the NT family an
 * ordinary user may read HKEY_LOCAL_MACHINE but not write it. */
char *GetMachineValue(const char *key_path, const char *value_name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    // In: the room in the buffer. Out: the bytes stored. Data too long for the buffer makes the
    // query fail, and the value counts as missing.
    DWORD size = sizeof registryValue;
    LONG rc = RegQueryValueExA(key, value_name, 0, 0, (BYTE *)registryValue, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS)
        return 0;
    /* Data stored without its terminating zero still reads as text, as long
     * as the zero fits; otherwise the value counts as missing. */
    if (size == 0 || registryValue[size - 1] != 0) {
        if (size >= sizeof registryValue)
            return 0;
        registryValue[size] = 0;
    }
    return registryValue;
}

int SetMachineValue(const char *key_path, const char *value_name, const char *text)
{
    HKEY key;
    // Opening does not create the key, so a missing key returns 0 just as denied access does.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return 0;
    // The length of a REG_SZ includes its terminating zero, hence the + 1.
    LONG rc = RegSetValueExA(key, value_name, 0, REG_SZ, (const BYTE *)text,
                             (DWORD)strlen(text) + 1);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

int DeleteMachineValue(const char *key_path, const char *value_name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return 0;
    // Deleting a value that does not exist also returns 0.
    LONG rc = RegDeleteValueA(key, value_name);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

char *GetMachinePath(const char *key_path, const char *value_name, const char *file_name)
{
    char *value = GetMachineValue(key_path, value_name);
    // The name is appended in place, in the buffer that GetMachineValue returned, so its full size
    // is the limit.
    if (!value || !AppendPathName(value, sizeof registryValue, file_name))
        return 0;
    return value;
}

char *TempFilePath(const char *file_name)
{
    DWORD len = GetTempPathA(sizeof tempPath, tempPath);
    // When the buffer is too small, GetTempPathA returns the size it needs instead of the length
    // copied, so a large result means no path.
    if (len == 0 || len >= sizeof tempPath)
        return 0;
    if (!AppendPathName(tempPath, sizeof tempPath, file_name))
        return 0;
    return tempPath;
}

int ExtractResource(const char *resource_name, const char *path)
{
    HMODULE module = GetModuleHandleA(0);
    HRSRC found = FindResourceA(module, resource_name, (LPCSTR)RT_RCDATA);
    if (!found)
        return 0;
    HGLOBAL loaded = LoadResource(module, found);
    DWORD size = SizeofResource(module, found);
    const void *bytes = loaded ? LockResource(loaded) : 0;
    if (!bytes)
        return 0;

    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, 0, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return FileHoldsBytes(path, bytes, size);
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes, size, &written, 0) && written == size;
    CloseHandle(file);
    return ok ? 1 : 0;
}

int IniFileWritable(void)
{
    if (!iniPath[0])
        return 0;
    HANDLE file = CreateFileA(iniPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(file);
    return 1;
}

static char toldNotWritable[PATH_BUFFER_SIZE];

void TellSettingsNotWritable(const char *path)
{
    if (!path || !path[0])
        path = "MIRABEAM.INI";
    if (lstrcmpiA(toldNotWritable, path) == 0)
        return;
    lstrcpynA(toldNotWritable, path, sizeof toldNotWritable);
    ErrorBox("Unable to write the settings file '%s'.\n\nMirabeam keeps the remote software's "
             "own settings there before it changes them, so it leaves them as they are and "
             "this remote may not work.",
             path);
}
