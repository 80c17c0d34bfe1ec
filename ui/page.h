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
LRESULT CALLBACK HyperlinkProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ButtonGroupProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK TabSheetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void LayoutButtonGroup(HWND group);
void CreateTabPage(HWND tabsheet, int index);

#endif
