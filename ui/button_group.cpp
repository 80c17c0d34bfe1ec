/* "BUTTONGROUP": a framed group of radio items. Slot 0 holds the item count
 * in its low 16 bits and the selected item (0xFFFF = none) in its high 16. */
#include <windows.h>

#include "ui/button_layout.h"
#include "ui/page.h"

// Builds a frame and its radio buttons as children of one window and keeps at most one button
// checked. Items get the ids 0, 1, 2 and so on as they are added, so an id is also the index for
// layout and selection. A click goes through the same selection message that callers send, and the
// parent hears of it only if the selection changed.
enum { NO_SELECTION = 0xFFFF };

static unsigned ItemCount(HWND group)
{
    return (unsigned)GetWindowLongA(group, 0) & 0xFFFF;
}

static unsigned Selection(HWND group)
{
    return ((unsigned)GetWindowLongA(group, 0) >> 16) & 0xFFFF;
}

static void StoreState(HWND group, unsigned count, unsigned selection)
{
    // Three items with item 1 selected give 0x00010003; an empty group gives 0xFFFF0000.
    SetWindowLongA(group, 0, (LONG)(((selection & 0xFFFF) << 16) | (count & 0xFFFF)));
}

void LayoutButtonGroup(HWND group)
{
    int count = (int)ItemCount(group);
    if (count == 0)
        return;
    RECT client;
    GetClientRect(group, &client);
    for (int i = 0; i < count; i++) {
        ItemBox box;
        if (ButtonGroupItemBox(client.right - client.left, client.bottom - client.top, count, i,
                               &box))
            SetWindowPos(GetDlgItem(group, i), 0, box.x, box.y, box.width, box.height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

static void CreateGroup(HWND group, const CREATESTRUCTA *create)
{
    // Id -1 keeps the frame from being found as item 0.
    CreateWindowExA(0, "BUTTON", create->lpszName ? create->lpszName : "",
                    WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, create->cx, create->cy, group,
                    (HMENU)-1, create->hInstance, 0);
    // Comes before the items: a zeroed slot would mean item 0 is selected, and a later request to
    // select it would check nothing.
    StoreState(group, 0, NO_SELECTION);
    SetWindowTextA(group, "");
    const char *const *items = (const char *const *)create->lpCreateParams;
    if (items)
        for (; *items; items++)
            SendMessageA(group, MSG_ADD_ITEM, (WPARAM)*items, 0);
}

static void AddItem(HWND group, const char *text)
{
    unsigned count = ItemCount(group);
    DWORD first = count == 0 ? WS_GROUP | WS_TABSTOP : 0;
    CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON | first, 0, 0, 0, 0, group,
                    (HMENU)count, (HINSTANCE)GetWindowLongA(group, GWL_HINSTANCE), 0);
    // The layout reads the count, so it is stored first; all items are placed again because one
    // more can change the rows and columns.
    StoreState(group, count + 1, Selection(group));
    LayoutButtonGroup(group);
}

/* Returns 1 when the selection changed. An index without an item is stored
 * all the same, with nothing checked. */
static int SetSelection(HWND group, unsigned index)
{
    // An index of -1 becomes 0xFFFF here and clears the selection.
    index &= 0xFFFF;
    unsigned old = Selection(group);
    if (index == old)
        return 0;
    unsigned count = ItemCount(group);
    if (old < count)
        SendDlgItemMessageA(group, (int)old, BM_SETCHECK, BST_UNCHECKED, 0);
    if (index < count)
        SendDlgItemMessageA(group, (int)index, BM_SETCHECK, BST_CHECKED, 0);
    StoreState(group, count, index);
    return 1;
}

LRESULT CALLBACK ButtonGroupProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        CreateGroup(window, (const CREATESTRUCTA *)lparam);
        return 0;
    case MSG_ADD_ITEM:
        AddItem(window, (const char *)wparam);
        return 0;
    case MSG_GET_SELECTION:
        return Selection(window);
    case MSG_SET_SELECTION:
        return SetSelection(window, (unsigned)wparam);
    case WM_COMMAND:
        // The radio buttons do not check themselves; this message does it, and returns 0 for the
        // item already selected.
        if (lparam &&
            SendMessageA(window, MSG_SET_SELECTION, LOWORD(wparam), 0) == 1)
            PostMessageA(GetParent(window), WM_COMMAND,
                         (WPARAM)(GetWindowLongA(window, GWL_ID) & 0xFFFF), (LPARAM)window);
        return 0;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
