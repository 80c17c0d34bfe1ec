/* The "DIALOG" class: a window built from a PageTable, whose messages go to
 * the table's page procedure (kept in slot 0) or to DefaultPageProc. */
#include <windows.h>
#include <string.h>

#include "ui/page.h"

static void CreatePageChildren(HWND window, const CREATESTRUCTA *create)
{
    const PageTable *table = (const PageTable *)create->lpCreateParams;
    if (!table)
        return;
    // Set before the first child exists, because children notify their parent while being created
    // and PageWindowProc looks here for the procedure. A null page_proc leaves DefaultPageProc in
    // charge.
    SetWindowLongA(window, 0, (LONG)table->page_proc);
    for (int i = 0; i < table->count; i++) {
        const ControlEntry *row = &table->rows[i];
        int is_combo = row->window_class && strcmp(row->window_class, "COMBOBOX") == 0;
        HWND child = CreateWindowExA(0, row->window_class, row->text, row->style | WS_CHILD,
                                     row->x, row->y, row->width, row->height, window,
                                     (HMENU)row->id, create->hInstance,
                                     is_combo ? 0 : (LPVOID)row->extra);
        // For a combo box, extra is a zero-ended list of strings, added here in order; other
        // classes receive extra as their creation parameter.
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
