/* "TABSHEET": a tab control whose current page is built from the tab's
 * PageTable (the tab's item data). Slot 0 holds the current page index;
 * the page is the sheet's child with that index as id. */
#include <windows.h>
#include <commctrl.h>

#include "ui/page.h"

// Keeps a page window only for the current tab: choosing another destroys the old page and builds
// the new one from its table. The tab control's own selection moves first, and ChangePage then
// compares it with window slot 0 to see whether the page must be swapped. A user's click gets
// there through the TCN_SELCHANGE notification, StepTab by a direct call. A tab without a table
// shows no page.
enum { TAB_CONTROL_ID = -1, TAB_PADDING_X = 4, TAB_PADDING_Y = 3 };

static HWND TabControl(HWND sheet)
{
    return GetDlgItem(sheet, TAB_CONTROL_ID);
}

/* The page window of tab index; never the tab control, whose id is -1. */
static HWND PageWindow(HWND sheet, int index)
{
    return index == TAB_CONTROL_ID ? 0 : GetDlgItem(sheet, index);
}

static void DestroyPage(HWND sheet, int index)
{
    HWND page = PageWindow(sheet, index);
    if (page)
        DestroyWindow(page);
}

// Does nothing when the index has no tab or the tab's table is null. It doesn't remove an earlier
// page, so a caller that replaces one destroys it first; otherwise two children would share an id.
void CreateTabPage(HWND tabsheet, int index)
{
    HWND tab = TabControl(tabsheet);
    TCITEMA item;
    item.mask = TCIF_PARAM;
    item.lParam = 0;
    if (!SendMessageA(tab, TCM_GETITEMA, (WPARAM)index, (LPARAM)&item) || !item.lParam)
        return;
    RECT area;
    GetClientRect(tab, &area);
    // Shrinks the tab control's client area to the part left for a page. The result can place a
    // child of the sheet unchanged because the tab control sits at the sheet's 0,0.
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
    /* A control parent: Tab moves from the tabs into the page's controls. */
    CreateWindowExA(WS_EX_CONTROLPARENT, "DIALOG", "", WS_CHILD | WS_VISIBLE, area.left, area.top,
                    area.right - area.left, area.bottom - area.top, tabsheet, (HMENU)index,
                    (HINSTANCE)GetWindowLongA(tabsheet, GWL_HINSTANCE), (LPVOID)item.lParam);
}

static void CreateSheet(HWND sheet, const CREATESTRUCTA *create)
{
    HWND tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                               create->cx, create->cy, sheet, (HMENU)TAB_CONTROL_ID,
                               create->hInstance, 0);
    /* Narrower than the default padding (6), so that every tab's name shows
     * in the window's width without the scroll arrows. */
    if (tab)
        SendMessageA(tab, TCM_SETPADDING, 0, MAKELPARAM(TAB_PADDING_X, TAB_PADDING_Y));
    SetWindowLongA(sheet, 0, 0);
    const TabEntry *tabs = (const TabEntry *)create->lpCreateParams;
    if (!tabs)
        return;
    for (; tabs->caption; tabs++)
        SendMessageA(sheet, MSG_ADD_ITEM, (WPARAM)tabs->caption, (LPARAM)tabs->page);
    CreateTabPage(sheet, 0);
}

static void AddTab(HWND sheet, const char *caption, PageTable *page)
{
    HWND tab = TabControl(sheet);
    TCITEMA item;
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = (char *)caption;
    item.iImage = -1;
    item.lParam = (LPARAM)page;
    int index = (int)SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
    SendMessageA(tab, TCM_INSERTITEMA, (WPARAM)index, (LPARAM)&item);
}

static void SetPageTable(HWND sheet, int index, PageTable *page)
{
    HWND tab = TabControl(sheet);
    TCITEMA item;
    item.mask = TCIF_PARAM;
    item.lParam = (LPARAM)page;
    SendMessageA(tab, TCM_SETITEMA, (WPARAM)index, (LPARAM)&item);
    // Only the current tab has a page window to rebuild; another tab's new table is used when that
    // tab is next chosen.
    if (index == (int)SendMessageA(tab, TCM_GETCURSEL, 0, 0)) {
        DestroyPage(sheet, index);
        CreateTabPage(sheet, index);
    }
}

static void ChangePage(HWND sheet)
{
    int current = (int)GetWindowLongA(sheet, 0);
    int chosen = (int)SendMessageA(TabControl(sheet), TCM_GETCURSEL, 0, 0);
    if (chosen == current)
        return;
    DestroyPage(sheet, current);
    CreateTabPage(sheet, chosen);
    SetWindowLongA(sheet, 0, chosen);
}

void StepTab(HWND sheet, int step)
{
    HWND tab = TabControl(sheet);
    int count = (int)SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
    if (count <= 0)
        return;
    int current = (int)SendMessageA(tab, TCM_GETCURSEL, 0, 0);
    // Wraps at both ends: the remainder of step may be negative, so count is added before the last
    // division. With 3 tabs, tab 0 and step -4: 0 + -1 + 3 = 2, the last tab.
    int chosen = ((current < 0 ? 0 : current) + step % count + count) % count;
    HWND focus = GetFocus();
    HWND page = PageWindow(sheet, current);
    int focus_on_page = focus && page && (focus == page || IsChild(page, focus));
    // The focus has to leave before ChangePage destroys the page, or the keyboard would be left
    // without a window.
    if (focus_on_page)
        SetFocus(tab);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the page has to be changed here as well.
    SendMessageA(tab, TCM_SETCURSEL, (WPARAM)chosen, 0);
    ChangePage(sheet);
}

LRESULT CALLBACK TabSheetProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        CreateSheet(window, (const CREATESTRUCTA *)lparam);
        return 0;
    case MSG_ADD_ITEM:
        AddTab(window, (const char *)wparam, (PageTable *)lparam);
        return 0;
    case MSG_GET_SELECTION:
        return GetWindowLongA(window, 0);
    case MSG_SET_PAGE_TABLE:
        SetPageTable(window, (int)wparam, (PageTable *)lparam);
        return 0;
    case MSG_REFRESH: {
        HWND page = PageWindow(window, (int)GetWindowLongA(window, 0));
        return page ? SendMessageA(page, MSG_REFRESH, 0, 0) : 0;
    }
    case WM_NOTIFY:
        if (((const NMHDR *)lparam)->code == TCN_SELCHANGE)
            ChangePage(window);
        return 0;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
