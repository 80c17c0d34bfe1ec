#include <windows.h>
#include <stdarg.h>

#include "core/app.h"
#include "core/message_text.h"

/* The window a box belongs to: the program's active window (the main
 * window, or a window of its own over it), else the main window while it is
 * on the screen; null while the program shows no window (in the tray). An
 * owned box stands in front of its owner and is centred on it, so it is on
 * the owner's monitor. */
static HWND BoxOwner(void)
{
    HWND active = GetActiveWindow();
    if (active && IsWindowVisible(active) && IsWindowEnabled(active))
        return active;
    if (mainWindow && IsWindowVisible(mainWindow) && !IsIconic(mainWindow))
        return mainWindow;
    return 0;
}

/* The box disables the program's windows until it is answered: it comes to
 * the front, and stays above other programs' windows while the program is
 * not the one in front (a player started by a key, say), so that a disabled
 * window is never left without its box in sight. */
static int ShowBox(UINT type, const char *format, va_list args)
{
    char text[MESSAGE_TEXT_MAX + 1];
    FormatBounded(text, sizeof text, format, args);
    HWND owner = BoxOwner();
    HWND front = GetForegroundWindow();
    DWORD front_process = 0;
    if (front)
        GetWindowThreadProcessId(front, &front_process);
    if (front_process != GetCurrentProcessId())
        type |= MB_TOPMOST;
    return MessageBoxA(owner, text, APP_CAPTION, type | MB_TASKMODAL | MB_SETFOREGROUND);
}

void ErrorBox(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    ShowBox(MB_OK | MB_ICONEXCLAMATION, format, args);
    va_end(args);
}

int QuestionBox(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int answer = ShowBox(MB_YESNO | MB_ICONQUESTION, format, args);
    va_end(args);
    return answer == IDYES;
}
