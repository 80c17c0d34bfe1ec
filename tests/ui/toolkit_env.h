/* Shared set-up of the in-process toolkit tests: common controls and the
 * toolkit classes registered once, a recording page procedure, and a pump
 * for posted messages. */
#ifndef MIRABEAM_TEST_TOOLKIT_ENV_H
#define MIRABEAM_TEST_TOOLKIT_ENV_H

#include <windows.h>
#include <string>
#include <vector>

#include "ui/page.h"

struct PageMessage {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

/* Every message the recording page procedures received, in order. */
extern std::vector<PageMessage> pageMessages;
/* Result the recording procedures give to MSG_REFRESH. */
extern LRESULT refreshResult;

/* Records WM_CREATE, WM_PARENTNOTIFY, WM_COMMAND, WM_DESTROY and MSG_REFRESH,
 * then behaves like any page. */
LRESULT CALLBACK RecordingPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* Records of one message (and window, unless null). */
std::vector<PageMessage> Received(UINT message, HWND window = 0);

/* Dispatches everything posted to this thread. */
void PumpMessages();

/* A visible top-level page window built from table (class "DIALOG"). */
HWND CreateTopPage(PageTable *table, int width = 400, int height = 300);

/* Position and size of a child in its parent's client coordinates. */
RECT ChildRect(HWND child);

std::string WindowText(HWND window);
std::string ClassName(HWND window);
int CountChildren(HWND window);

#endif
