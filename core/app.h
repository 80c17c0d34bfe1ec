/* Process-wide handles of the program and the user-facing message boxes.
 * Every subsystem may include this; it includes no subsystem. */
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

#endif
