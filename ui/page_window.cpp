/* The "DIALOG" class: a window built from a PageTable, whose messages go to
 * the table's page procedure (kept in slot 0) or to DefaultPageProc. */
#include <windows.h>
#include <string.h>

#include "ui/page.h"

static int IsClass(const ControlEntry *row, const char *name)
{
    return row->window_class && lstrcmpiA(row->window_class, name) == 0;
}

static int IsRadioButton(const ControlEntry *row)
{
    DWORD kind = row->style & BS_TYPEMASK;
    return IsClass(row, "BUTTON") && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

/* The keyboard's order is the rows' order: every control that takes input
 * is a tab stop; a run of radio buttons is one group, reached at its first
 * button, and the control after a run starts a new group. */
static DWORD KeyboardStyle(const ControlEntry *rows, int i)
{
    const ControlEntry *row = &rows[i];
    int after_radio = i > 0 && IsRadioButton(&rows[i - 1]);
    if (IsRadioButton(row))
        return after_radio ? 0 : WS_GROUP | WS_TABSTOP;
    DWORD style = after_radio ? WS_GROUP : 0;
    if (IsClass(row, "BUTTON") && (row->style & BS_TYPEMASK) != BS_GROUPBOX)
        return style | WS_TABSTOP;
    if (IsClass(row, "COMBOBOX") || IsClass(row, "EDIT") || IsClass(row, "LISTBOX") ||
        IsClass(row, "SysListView32") || IsClass(row, "HYPERLINK"))
        return style | WS_TABSTOP;
    return style;
}

/* Controls with controls of their own: Tab walks into them. */
static DWORD KeyboardExStyle(const ControlEntry *row)
{
    return IsClass(row, "TABSHEET") || IsClass(row, "BUTTONGROUP") ? WS_EX_CONTROLPARENT : 0;
}

static void CreatePageChildren(HWND window, const CREATESTRUCTA *create)
{
    const PageTable *table = (const PageTable *)create->lpCreateParams;
    if (!table)
        return;
    SetWindowLongA(window, 0, (LONG)table->page_proc);
    for (int i = 0; i < table->count; i++) {
        const ControlEntry *row = &table->rows[i];
        int is_combo = IsClass(row, "COMBOBOX");
        HWND child = CreateWindowExA(KeyboardExStyle(row), row->window_class, row->text,
                                     row->style | WS_CHILD | KeyboardStyle(table->rows, i),
                                     row->x, row->y, row->width, row->height, window,
                                     (HMENU)row->id, create->hInstance,
                                     is_combo ? 0 : (LPVOID)row->extra);
        if (is_combo && child && row->extra) {
            const char *const *items = (const char *const *)row->extra;
            for (; *items; items++)
                SendMessageA(child, CB_ADDSTRING, 0, (LPARAM)*items);
        }
    }
}

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The children are built before WM_CREATE is passed on, so a page procedure can already find
    // and set its controls in it, as ProgramPageProc does.
    if (message == WM_CREATE)
        CreatePageChildren(window, (const CREATESTRUCTA *)lparam);
    WNDPROC page_proc = (WNDPROC)GetWindowLongA(window, 0);
    if (page_proc)
        return page_proc(window, message, wparam, lparam);
    return DefaultPageProc(window, message, wparam, lparam);
}
