/* Process-wide state of the program and the user-facing message boxes. */
#ifndef MIRABEAM_APP_H
#define MIRABEAM_APP_H

#include <windows.h>

extern HINSTANCE appInstance;
extern HWND mainWindow;     /* class "Tabs"; null until it exists */
extern int startupFlag;     /* the argument was exactly "startup" */
extern HICON programIcon;

#define APP_CAPTION "Mirabeam"
#define MESSAGE_TEXT_MAX 511

/* Task-modal boxes captioned "Mirabeam"; texts longer than 511 characters
 * are cut. QuestionBox returns 1 for Yes, else 0. */
void ErrorBox(const char *format, ...);
int QuestionBox(const char *format, ...);

/* The shutdown sequence; runs once, later calls do nothing. */
void QuitProgram(void);

/* Entry of the program proper, after the C runtime: returns the exit code. */
int RunMirabeam(HINSTANCE instance, const char *command_line);

#endif
