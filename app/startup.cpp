/* Start-up: the single-instance check, the main window, the subsystems in
 * their order, and the message loop. */
#include <windows.h>
#include <commctrl.h>
#include <string.h>

#include "app/connections.h"
#include "app/main_window.h"
#include "app/selection.h"
#include "app/uninstall.h"
#include "core/app.h"
#include "core/contract.h"
#include "core/hooks.h"
#include "core/ini_location.h"
#include "core/path_rules.h"
#include "core/settings.h"
#include "core/tray.h"
#include "decoders/dxr2_frame_rate.h"
#include "display/display.h"
#include "keys/key_map.h"
#include "keyserver/key_serving.h"
#include "players/player_control.h"
#include "remote/animax.h"
#include "remote/remote.h"
#include "remote/x10_software.h"
#include "ui/page.h"
#include "webremote/web_remote.h"

/* The start-up figures' variant (bench/startup_figures.cpp) notes the
 * high-resolution clock at each step and writes the notes to STARTUP.TXT in
 * the program's folder before its message loop; the program proper notes
 * nothing. */
#ifdef MIRABEAM_STARTUP_TRACE
#include <stdio.h>

enum { STARTUP_TRACE_MAX = 32 };
static struct {
    const char *step;
    LONGLONG clock;
} startupTrace[STARTUP_TRACE_MAX];
static int startupTraceCount;

static void StartupStep(const char *step)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (startupTraceCount < STARTUP_TRACE_MAX) {
        startupTrace[startupTraceCount].step = step;
        startupTrace[startupTraceCount++].clock = now.QuadPart;
    }
}

static void WriteStartupTrace(void)
{
    FILE *file = fopen("STARTUP.TXT", "w");
    if (!file)
        return;
    for (int i = 0; i < startupTraceCount; i++)
        fprintf(file, "%.0f %s\n", (double)startupTrace[i].clock, startupTrace[i].step);
    fclose(file);
}
#define STARTUP_STEP(step) StartupStep(step)
#define STARTUP_TRACE_END() WriteStartupTrace()
#else
#define STARTUP_STEP(step) ((void)0)
#define STARTUP_TRACE_END() ((void)0)
#endif

/* Seconds of start-up delay by StartupDelay. Values outside the table give
 * no delay. */
static const int startupDelaySeconds[] = {0, 5, 10, 15, 20, 30, 60};

enum { SPLASH_QUIT = 2, SPLASH_START = 4, SPLASH_WIDTH = 386, SPLASH_HEIGHT = 200 };

// Stays 0 unless Start Program is pressed, so closing the start window in another way counts as
// Quit.
static int splashOutcome;

// The start window runs its own message loop. Destroying the window posts WM_QUIT with
// splashOutcome, which ends that loop and becomes the result of ShowStartWindow.
static LRESULT CALLBACK SplashPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == SPLASH_START) {
            splashOutcome = 1;
            DestroyWindow(window);
        } else if (LOWORD(wparam) == SPLASH_QUIT) {
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(splashOutcome);
        return 0;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}

static ControlEntry splashRows[] = {
    {"STATIC", 0, 0, 0, 0, 0, "LOGO", WS_VISIBLE | SS_BITMAP, 0},
    {"BUTTON", SPLASH_QUIT, 10, 152, 100, 24, "Quit", WS_VISIBLE, 0},
    {"BUTTON", SPLASH_START, 274, 152, 100, 24, "Start Program", WS_VISIBLE, 0},
};
// The 3 is the number of rows in splashRows and must change with it.
PageTable SplashPage = {3, SplashPageProc, splashRows};

static int RunMessageLoop(void)
{
    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0) > 0) {
        /* The hook library has seen the key in GetMessage already. */
        if (TakeDialogKey(mainWindow, mainWindow ? GetDlgItem(mainWindow, ID_TABSHEET) : 0, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}

static int ShowStartWindow(HINSTANCE instance)
{
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    // Centres the window: on a 1024 by 768 desktop it lands at x = (1024 - 386) / 2 = 319 and y =
    // (768 - 200) / 2 = 284.
    HWND splash = CreateWindowExA(0, "DIALOG", APP_CAPTION, WS_POPUP | WS_VISIBLE | WS_BORDER,
                                  (desktop.right - SPLASH_WIDTH) / 2,
                                  (desktop.bottom - SPLASH_HEIGHT) / 2, SPLASH_WIDTH,
                                  SPLASH_HEIGHT, 0, 0, instance, &SplashPage);
    // Reports the same as Quit, so the program ends when the start window cannot be made.
    if (!splash)
        return 0;
    return RunMessageLoop();
}

// Derives the main window's class from the toolkit's "DIALOG" class, which must be registered
// already. The extra bytes hold the window's slots, and the class name of its own lets a second
// start find the running copy.
static int RegisterMainClass(HINSTANCE instance)
{
    WNDCLASSA wc;
    if (!GetClassInfoA(instance, "DIALOG", &wc))
        return 0;
    wc.cbWndExtra = MAIN_WINDOW_EXTRA;
    wc.lpszClassName = MAIN_WINDOW_CLASS;
    wc.hInstance = instance;
    return RegisterClassA(&wc) != 0;
}

/* Sets the working directory to the executable's folder and builds iniPath. */
static void UseProgramFolder(void)
{
    char module[PATH_BUFFER_SIZE];
    DWORD len = GetModuleFileNameA(0, module, sizeof module);
    if (len == 0 || len >= sizeof module)
        return;
    int folder = FolderLength(module);
    char dir[PATH_BUFFER_SIZE] = "\\";
    if (folder > 0) {
        memcpy(dir, module, (size_t)folder);
        dir[folder] = 0;
        /* "C:" alone names the drive's current folder, not its root. */
        if (folder == 2 && dir[1] == ':')
            memcpy(dir + 2, "\\", 2);
    }
    if (folder >= 0)
        SetCurrentDirectoryA(dir);
    if (!ChooseIniPath(module, folder < 0 || FolderTakesFiles(dir), iniPath, sizeof iniPath))
        iniPath[0] = 0;
}

/* The program proper, after the C runtime: returns the exit code. */
static int RunMirabeam(HINSTANCE instance, const char *command_line)
{
    STARTUP_STEP("process start to WinMain");
    appInstance = instance;
    const char *argument = CommandLineArgument(command_line ? command_line : "");
    startupFlag = strcmp(argument, "startup") == 0;

    /* "uninstall": put back what the program changed in other makers'
     * settings and end, leaving a running copy alone. Exit code bits say
     * what could not be put back (the uninstaller then keeps the files that
     * keep the originals, and says so). A person who runs it is told the
     * outcome in a box; the setup program adds "/quiet". */
    int quiet_uninstall = strcmp(argument, "uninstall /quiet") == 0;
    if (quiet_uninstall || strcmp(argument, "uninstall") == 0) {
        char module[PATH_BUFFER_SIZE];
        DWORD length = GetModuleFileNameA(0, module, sizeof module);
        return RunUninstall(length && length < sizeof module ? module : 0, quiet_uninstall);
    }

    HWND running = FindWindowA(MAIN_WINDOW_CLASS, 0);
    if (*argument && !startupFlag) {
        if (running)
            PostMessageA(running, MSG_REMOTE_KEY, (WPARAM)ArgumentNumber(argument), 0);
        return 0;
    }
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }

    UseProgramFolder();
    ConnectSubsystems();
    STARTUP_STEP("instance check, folder");

    programIcon = LoadIconA(instance, "ICON");
    InitCommonControls();
    if (!RegisterToolkitClasses(instance, programIcon)) {
        ErrorBox("Unable to register window classes");
        return 0;
    }
    STARTUP_STEP("icon, common controls, toolkit");

    LoadSettings();
    STARTUP_STEP("settings");
    LoadKeyServerSettings();
    LoadWebRemoteSettings();
    STARTUP_STEP("key server settings");
    LoadKeyMaps();
    STARTUP_STEP("key maps");
    /* Before any remote opens: X10 values left ours by a program that did
     * not end normally. */
    X10PutBackLeftovers();
    STARTUP_STEP("X10 leftovers");

    if (startupFlag && StartupDelay >= 0 &&
        StartupDelay < (int)(sizeof startupDelaySeconds / sizeof startupDelaySeconds[0]))
        Sleep((DWORD)startupDelaySeconds[StartupDelay] * 1000);

    if (SplashScreen && !ShowStartWindow(instance))
        return 0;

    if (!RegisterMainClass(instance)) {
        ErrorBox("Unable to register main window class");
        return 0;
    }
    mainWindow = CreateWindowExA(0, MAIN_WINDOW_CLASS, APP_CAPTION, WS_SYSMENU | WS_MINIMIZEBOX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, MAIN_WIDTH, MAIN_HEIGHT, 0, 0,
                                 instance, &MainPage);
    if (!mainWindow) {
        ErrorBox("Unable to open main window");
        return 0;
    }
    STARTUP_STEP("main window and first page");

    SelectDecoder(DetectDecoder ? -1 : PrefDecoder, PrefPlayer);
    STARTUP_STEP("decoder and player selection");

    if (StartMinimized)
        hiddenInTray = 1;
    else
        ShowWindow(mainWindow, SW_SHOWNORMAL);
    STARTUP_STEP("window shown");

    AddTrayIcon(mainWindow, TRAY_ICON_ID, APP_CAPTION, programIcon);
    STARTUP_STEP("tray icon");

    if (!InstallHooks(instance, mainWindow))
        ErrorBox("Unable to set message hook.\nSeveral functions will not work properly.");
    STARTUP_STEP("hook library");

    OpenRemote(RemoteType, Port);
    ApplyKeyServerSettings();
    ApplyWebRemoteSettings();
    STARTUP_STEP("remote, key server, web remote");

    DisplayStart();
    STARTUP_STEP("status display");

    if (StartupPlayer)
        StartPlayer();

    STARTUP_STEP("start player");
    STARTUP_TRACE_END();
    int exit_code = RunMessageLoop();
    ReleaseToolkitObjects();
    return exit_code;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // GetCommandLineA includes the program's own name, unlike the string parameter of WinMain that
    // is left unnamed here.
    ExitProcess((UINT)RunMirabeam(instance, GetCommandLineA()));
}
