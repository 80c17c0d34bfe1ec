/* The "Preferences" settings and the small storage helpers. */
#ifndef MIRABEAM_SETTINGS_H
#define MIRABEAM_SETTINGS_H

#define SETTINGS_SECTION "Preferences"
#define PATH_BUFFER_SIZE 260

/* One variable per key of the "Preferences" section. */
extern int TVSystem, DiscSystem, IRE75, RemoteType, KeyboardEnable,
    StartMinimized, Port, AutoRefresh, SplashScreen, StartupDelay,
    StartupPlayer, RestartPlayer, DetectDecoder, DetectPlayer, PrefDecoder,
    PrefPlayer, DisplayPort, DisplayWidth, DisplayLines;
/* Baud rate of a serial display module (DisplayPort 4..7). */
extern int DisplayBaud;
/* On-screen display: OsdPosition 0 Off, 1 Bottom, 2 Top, 3 Centre;
 * OsdSeconds in tenths of a second (25 = 2.5 s). */
extern int OsdPosition, OsdSeconds;
/* 1: the status display shows what is playing (Display tab). */
extern int DisplayName;

/* Optional key "RGB": kept only when it was in the file. */
extern int RgbValue;
extern int RgbPresent;

struct SettingRow {
    const char *key;
    int default_value;
    int *variable;
};
extern const SettingRow SettingsTable[];
extern const int SETTINGS_COUNT;

/* Full path of the INI file beside the executable. */
extern char iniPath[PATH_BUFFER_SIZE];

void LoadSettings(void);
int SaveSettings(void);
int WriteIniInt(const char *section, const char *key, int value);

/* HKEY_LOCAL_MACHINE helpers; results live in one shared 260-byte buffer. */
char *GetMachineValue(const char *key_path, const char *value_name);
int SetMachineValue(const char *key_path, const char *value_name, const char *text);
int DeleteMachineValue(const char *key_path, const char *value_name);
char *GetMachinePath(const char *key_path, const char *value_name, const char *file_name);

/* Temporary folder + file name in a shared 260-byte buffer, or null. */
char *TempFilePath(const char *file_name);

/* 1 when the INI file can be written: opened for writing (and made when
 * it is missing). A read-only file, or a folder the user may not write
 * (a normal user under Program Files on NT), gives 0. */
int IniFileWritable(void);

/* Says once per run (and file) that the file at path (where the originals of other
 * programs' settings are kept) cannot be written, so that the settings
 * that could not be put back after a failure are left as they are. */
void TellSettingsNotWritable(const char *path);

/* Writes the RCDATA resource to path; accepts an identical locked copy. */
int ExtractResource(const char *resource_name, const char *path);

#endif
