/*
 * Serves the context menu and the Delete key of the Remote page's key list. KeyClearMessage passes
 * the page's message to OnContextMenu or OnDeleteKey, which find the row and then open
 * ShowClearMenu or clear a key directly. The row number is used as the function index of the
 * selected player, so the list must keep the order of that player's functions. Key changes go
 * through StoreKeyAssignment, and the page's callback follows once the map is up to date.
 */
#include "keys/key_clear_menu.h"

#include <commctrl.h>

#include "core/app.h"
#include "core/settings.h"
#include "keys/key_defaults.h"
#include "keys/key_map.h"
#include "keys/repeat_rules.h"
#include "players/catalogue.h"
#include "remote/remote.h"
#include "remote/remote_table.h"

/* What the page does after a change of keys: set by each KeyClearMessage. */
static KeysChangedProc keysChanged;

// 1 when the selected player's key map holds a key there. A negative code means no key, so code 0
// counts as one. The range checks come first and keep a bad row or source from indexing the map.
static int HasKey(int function, int source)
{
    const PlayerEntry &player = PlayerCatalogue[SelectedPlayer];
    return function >= 0 && function < player.function_count && source >= 0 &&
           source < KEY_SOURCE_COUNT && player.key_map[function][source] >= 0;
}

static void ClearKey(HWND page, int function, int source)
{
    if (!HasKey(function, source))
        return;
    // Storing -1 removes the INI entry and empties the map cell. The callback has to come after
    // it, because the page redraws its cells from the map.
    StoreKeyAssignment(function, source, -1);
    if (keysChanged)
        keysChanged(page);
}

static int SelectedRow(HWND list)
{
    return (int)SendMessageA(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
}

static void SelectRow(HWND list, int row)
{
    LVITEMA item;
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)&item);
}

// Size of the codes buffers below. DefaultKeysOf refuses counts above its own limit of 64, so
// raising this alone gains nothing.
enum { MENU_MAX_FUNCTIONS = 64 };

static const char *RemoteTypeName(void)
{
    const RemoteEntry *row = RemoteRow(RemoteType);
    return row ? row->name : "";
}

/* Every remote key of the selected player's column, after asking. */
static void ClearAllRemoteKeys(HWND page)
{
    const PlayerEntry &player = PlayerCatalogue[SelectedPlayer];
    if (!QuestionBox("Clear every key of the remote \"%s\" for \"%s\"?", RemoteTypeName(),
                     player.name))
        return;
    // Empty cells are skipped because each StoreKeyAssignment writes and flushes the INI file.
    for (int f = 0; f < player.function_count; ++f)
        if (HasKey(f, RemoteType + 1))
            StoreKeyAssignment(f, RemoteType + 1, -1);
    if (keysChanged)
        keysChanged(page);
}

/* The ready-made keys back in the selected player's column, after asking;
 * keys assigned there by hand give way. */
static void PutBackDefaultKeys(HWND page)
{
    const PlayerEntry &player = PlayerCatalogue[SelectedPlayer];
    int codes[MENU_MAX_FUNCTIONS];
    // The codes are fetched before the question, so a type without ready-made keys asks nothing.
    // The count check guards the fixed buffer.
    if (player.function_count > MENU_MAX_FUNCTIONS ||
        !DefaultKeysOf(SelectedPlayer, RemoteType, codes, player.function_count))
        return;
    if (!QuestionBox("Put back the ready-made keys of the remote \"%s\" for \"%s\"? The keys "
                     "assigned to this remote for this player are replaced.",
                     RemoteTypeName(), player.name))
        return;
    int source = RemoteType + 1;
    // Only cells that differ are written. With the map at 5, -1, 7 and codes 5, 3, -1, the first
    // is left alone, the second gets 3 and the third is cleared.
    for (int f = 0; f < player.function_count; ++f)
        if (player.key_map[f][source] != codes[f])
            StoreKeyAssignment(f, source, codes[f]);
    if (keysChanged)
        keysChanged(page);
}

static int RemoteColumnHasKeys(void)
{
    for (int f = 0; f < PlayerCatalogue[SelectedPlayer].function_count; ++f)
        if (HasKey(f, RemoteType + 1))
            return 1;
    return 0;
}

static int RemoteHasDefaults(void)
{
    int codes[MENU_MAX_FUNCTIONS];
    int count = PlayerCatalogue[SelectedPlayer].function_count;
    return count <= MENU_MAX_FUNCTIONS && DefaultKeysOf(SelectedPlayer, RemoteType, codes, count);
}

/* The menu of row at screen point (x, y): the chosen key is cleared, or
 * the function's repeat kind turned over, or the whole remote column
 * cleared or given its ready-made keys. */
static void ShowClearMenu(HWND page, int row, int x, int y)
{
    int remote = RemoteType + 1;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuA(menu, MF_STRING | (HasKey(row, KEY_SOURCE_KEYBOARD) ? 0 : MF_GRAYED),
                ID_CLEAR_KEYBOARD_KEY, "Clear &Keyboard Key");
    AppendMenuA(menu, MF_STRING | (HasKey(row, remote) ? 0 : MF_GRAYED), ID_CLEAR_REMOTE_KEY,
                "Clear &Remote Key");
    // Read before the menu opens: the tick shows this value, and choosing the item stores its
    // opposite.
    int held = FunctionRepeatKind(SelectedPlayer, row) == REPEAT_HELD;
    AppendMenuA(menu, MF_SEPARATOR, 0, 0);
    AppendMenuA(menu, MF_STRING | (held ? MF_CHECKED : MF_UNCHECKED), ID_REPEAT_WHILE_HELD,
                "Repeat While &Held");
    AppendMenuA(menu, MF_SEPARATOR, 0, 0);
    AppendMenuA(menu, MF_STRING | (RemoteColumnHasKeys() ? 0 : MF_GRAYED), ID_CLEAR_ALL_REMOTE_KEYS,
                "Clear &All Keys of This Remote");
    AppendMenuA(menu, MF_STRING | (RemoteHasDefaults() ? 0 : MF_GRAYED), ID_DEFAULT_REMOTE_KEYS,
                "&Default Keys");
    // TPM_RETURNCMD makes the call return the chosen ID instead of sending WM_COMMAND to the page.
    // Dismissing the menu returns 0, which matches no command since the IDs start at 1.
    int chosen = (int)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, x, y,
                                     0, page, 0);
    DestroyMenu(menu);
    if (chosen == ID_CLEAR_KEYBOARD_KEY)
        ClearKey(page, row, KEY_SOURCE_KEYBOARD);
    else if (chosen == ID_CLEAR_REMOTE_KEY)
        ClearKey(page, row, remote);
    else if (chosen == ID_REPEAT_WHILE_HELD)
        StoreRepeatKind(row, held ? REPEAT_ONCE : REPEAT_HELD);
    else if (chosen == ID_CLEAR_ALL_REMOTE_KEYS)
        ClearAllRemoteKeys(page);
    else if (chosen == ID_DEFAULT_REMOTE_KEYS)
        PutBackDefaultKeys(page);
}

/* Screen point below the left end of row's label: where a menu opened from
 * the keyboard appears. */
static POINT RowPoint(HWND list, int row)
{
    RECT rect;
    // LVM_GETITEMRECT reads the wanted part of the row from rect.left before it fills the
    // rectangle in. If it fails, the point stays at the list's top left corner.
    rect.left = LVIR_LABEL;
    POINT point = {0, 0};
    if (SendMessageA(list, LVM_GETITEMRECT, (WPARAM)row, (LPARAM)&rect)) {
        point.x = rect.left;
        point.y = rect.bottom;
    }
    ClientToScreen(list, &point);
    return point;
}

static void OnContextMenu(HWND page, HWND list, LPARAM lparam)
{
    int row;
    POINT point;
    if (lparam == (LPARAM)-1) {
        /* Shift+F10 or the menu key: the selected row. */
        row = SelectedRow(list);
        if (row < 0)
            return;
        point = RowPoint(list, row);
    } else {
        // Screen coordinates can be negative on a monitor left of or above the main one: the cast
        // turns a low word of 0xFFF6 into -10, not 65526.
        point.x = (short)LOWORD(lparam);
        point.y = (short)HIWORD(lparam);
        LVHITTESTINFO hit;
        hit.pt = point;
        ScreenToClient(list, &hit.pt);
        hit.flags = 0;
        row = (int)SendMessageA(list, LVM_HITTEST, 0, (LPARAM)&hit);
        if (row < 0)
            return;
        // The selection moves to the clicked row, so the user sees which row the menu acts on.
        SelectRow(list, row);
    }
    ShowClearMenu(page, row, point.x, point.y);
}

static void OnDeleteKey(HWND page, HWND list)
{
    int row = SelectedRow(list);
    if (row < 0)
        return;
    int keyboard = HasKey(row, KEY_SOURCE_KEYBOARD), remote = HasKey(row, RemoteType + 1);
    if (keyboard && remote) {
        POINT point = RowPoint(list, row);
        ShowClearMenu(page, row, point.x, point.y);
    } else if (keyboard) {
        ClearKey(page, row, KEY_SOURCE_KEYBOARD);
    } else if (remote) {
        ClearKey(page, row, RemoteType + 1);
    }
}

int KeyClearMessage(HWND page, HWND list, KeysChangedProc changed, UINT message, WPARAM wparam,
                    LPARAM lparam)
{
    if (!list)
        return 0;
    keysChanged = changed;
    if (message == WM_CONTEXTMENU && (HWND)wparam == list) {
        OnContextMenu(page, list, lparam);
        return 1;
    }
    if (message == WM_NOTIFY) {
        const NMHDR *header = (const NMHDR *)lparam;
        // The code is checked before lparam is read as NMLVKEYDOWN, a layout that holds only for
        // LVN_KEYDOWN.
        if (!header || header->hwndFrom != list || header->code != LVN_KEYDOWN)
            return 0;
        if (((const NMLVKEYDOWN *)lparam)->wVKey == VK_DELETE)
            OnDeleteKey(page, list);
        // Every key press notification of the list is claimed, though only Delete does something
        // here.
        return 1;
    }
    return 0;
}
