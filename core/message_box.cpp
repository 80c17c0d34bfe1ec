/*
 * Both variadic wrappers pass their argument list to one helper, which formats into a stack buffer
 * and shows a box without an owner.
 */
#include <windows.h>
#include <stdarg.h>

#include "core/app.h"
#include "core/message_text.h"

static int ShowBox(UINT type, const char *format, va_list args)
{
    char text[MESSAGE_TEXT_MAX + 1];
    FormatBounded(text, sizeof text, format, args);
    // With no owner window to disable, MB_TASKMODAL blocks the thread's other top-level windows
    // instead.
    return MessageBoxA(0, text, APP_CAPTION, type | MB_TASKMODAL | MB_SETFOREGROUND);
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
