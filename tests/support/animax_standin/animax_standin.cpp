/* Animax software stand-in, copied as APLAY32.EXE into the Animax folder.
 *
 * Usage: APLAY32.EXE [log file]
 *
 * What it simulates: the Animax player, a top-level window of class
 * "TAnimaXPlayer", that finds its folder in WIN.INI ([AnIR] Directory) and
 * loads at start the settings file that its ANIRPLAY.INI names ([General]
 * StartupSettingsName). Its settings files (".AIR", INI format) have one
 * section per remote key with the key's action in "ActionMain". The test
 * presses key k by posting the window WM_APP + 1 with wParam k: 0..26 the
 * Animax keys in key-code order, 27 the AUX2 key. The action of the key in
 * the active settings file is carried out:
 *   NewSettings Open <file> ...   the settings file <file> of the same
 *                                 folder becomes the active one;
 *   Program Open <program> <argument> ...
 *                                 <program> is run with <argument>.
 * Every message the window receives is logged (window "main"); each press
 * is logged as window "press", message = k, wParam = 1 for a switch of the
 * settings file, 2 for a program run, 0 for nothing. The window closes on
 * WM_CLOSE. A stand-in left behind ends itself after ten minutes. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "support/msglog.h"

namespace {

const UINT PRESS_KEY = WM_APP + 1;
const int AUX2_KEY = 27;
const UINT LEFT_BEHIND_MS = 10 * 60 * 1000;

const char *const kKeySections[] = {
    "0_:@", "1_abc", "2_def", "3_ghi", "4_jkl", "5_mno", "6_pqr", "7_stu", "8_vw", "9_yz",
    "*/", "#+-", "FBWRD", "Play/Pause", "FFWRD", "Prev", "Stop", "Next", "CH+", "CH-",
    "Menu/Ok", "Mute", "Vol+", "Vol-", "C", "Keyboard", "Clock", "AUX2"};

char logPath[MAX_PATH];
char activeSettings[MAX_PATH];

/* The file name beside the active settings file. */
void Beside(const char *name, char *out, size_t size)
{
    const char *slash = strrchr(activeSettings, '\\');
    size_t keep = slash ? (size_t)(slash - activeSettings) + 1 : 0;
    snprintf(out, size, "%.*s%s", (int)keep, activeSettings, name);
}

void LoadStartupSettings()
{
    char folder[MAX_PATH], player_ini[MAX_PATH];
    GetProfileStringA("AnIR", "Directory", "", folder, sizeof folder);
    snprintf(player_ini, sizeof player_ini, "%s%sANIRPLAY.INI", folder,
             folder[0] && folder[strlen(folder) - 1] != '\\' ? "\\" : "");
    GetPrivateProfileStringA("General", "StartupSettingsName", "", activeSettings,
                             sizeof activeSettings, player_ini);
}

int Press(int key)
{
    if (key < 0 || key > AUX2_KEY)
        return 0;
    char action[512];
    GetPrivateProfileStringA(kKeySections[key], "ActionMain", "", action, sizeof action,
                             activeSettings);
    char verb[32], what[32], target[MAX_PATH], argument[64] = "";
    int fields = sscanf(action, "%31s %31s %259s %63s", verb, what, target, argument);
    if (fields >= 3 && strcmp(verb, "NewSettings") == 0 && strcmp(what, "Open") == 0) {
        char path[MAX_PATH];
        Beside(target, path, sizeof path);
        lstrcpynA(activeSettings, path, sizeof activeSettings);
        return 1;
    }
    if (fields >= 3 && strcmp(verb, "Program") == 0 && strcmp(what, "Open") == 0) {
        char command[MAX_PATH + 80];
        snprintf(command, sizeof command, "\"%s\" %s", target, argument);
        STARTUPINFOA startup;
        ZeroMemory(&startup, sizeof startup);
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process;
        if (!CreateProcessA(target, command, 0, 0, FALSE, 0, 0, 0, &startup, &process))
            return 0;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return 2;
    }
    return 0;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    AppendMessageLog(logPath, "main", message, (unsigned long)w, (unsigned long)l);
    switch (message) {
    case PRESS_KEY:
        AppendMessageLogAs(logPath, "press", (unsigned)w, (unsigned long)Press((int)w), 0, "-");
        return 0;
    }
    return StandinDefaultProc(window, message, w, l);
}


}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    StandinLogPath(GetCommandLineA(), "MIRABEAM_STANDIN_LOG", logPath, sizeof logPath);
    LoadStartupSettings();
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "TAnimaXPlayer";
    if (!RegisterClassA(&wc))
        return 3;
    HWND window = CreateWindowA("TAnimaXPlayer", "AnimaX", WS_OVERLAPPEDWINDOW, 0, 0, 200, 80, 0, 0,
                                instance, 0);
    if (!window)
        return 3;
    SetTimer(window, STANDIN_TIMER_LEFT_BEHIND, LEFT_BEHIND_MS, 0);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0) > 0)
        StandinDispatch(&msg);
    return 0;
}
