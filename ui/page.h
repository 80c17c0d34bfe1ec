/* Declarative page tables and the toolkit's window classes. */
#ifndef MIRABEAM_PAGE_H
#define MIRABEAM_PAGE_H

#include <windows.h>

/* Toolkit messages (sent). */
enum {
    MSG_ADD_ITEM       = 1026,
    MSG_ENABLE_CONTROL = 1027,
    MSG_GET_SELECTION  = 1028,
    MSG_SET_SELECTION  = 1029,
    MSG_SET_PAGE_TABLE = 1030,
    MSG_REFRESH        = 1034
};

/* WM_COMMAND notification a page gets from one of its single-line edit
 * boxes when Enter is pressed in it: take the entry as on EN_KILLFOCUS. */
enum { EN_ENTER_PRESSED = 0x0F00 };

struct ControlEntry {
    const char *window_class;
    int id;
    short x, y, width, height;
    const char *text;
    DWORD style;
    const void *extra;  /* item list, tab list, link target, or creation data */
};

struct PageTable {
    int count;
    WNDPROC page_proc;  /* null: DefaultPageProc */
    ControlEntry *rows;
};

/* One tab of a TABSHEET's list; the list ends with a null caption. */
struct TabEntry {
    const char *caption;
    PageTable *page;
};

extern HFONT dialogFont;
extern HFONT linkFont;
extern HCURSOR handCursor;

int RegisterToolkitClasses(HINSTANCE instance, HICON icon);
void ReleaseToolkitObjects(void);
LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK DefaultPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

HCURSOR CreateHandCursor(HINSTANCE instance);
/* Opens target (an address or a file) with the program the system gives
 * it, shown normally; says so in a box when nothing can open it. */
int OpenDocument(HWND owner, const char *target);
LRESULT CALLBACK HyperlinkProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ButtonGroupProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK TabSheetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void LayoutButtonGroup(HWND group);
void CreateTabPage(HWND tabsheet, int index);
/* Shows the tab step places after the current one (wrapping), as a click on
 * it would; the focus goes to the tabs when it was on the old page. */
void StepTab(HWND tabsheet, int step);
/* The window's keyboard interface for a message of the loop: Tab and
 * Shift+Tab, Alt with a mnemonic, Space, Ctrl+Tab and Ctrl+Shift+Tab on
 * tabsheet, Enter on an edit box (EN_ENTER_PRESSED) or a push button. True
 * when the message was taken and must not be dispatched. */
int TakeDialogKey(HWND window, HWND tabsheet, MSG *msg);

#endif
