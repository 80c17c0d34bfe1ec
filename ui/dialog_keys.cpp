/* The settings window's keyboard interface: the dialog manager's keys for a
 * window that is not a dialog box, plus the tab sheet's Ctrl+Tab and Enter
 * in edit boxes and on push buttons. */
#include <windows.h>
#include <string.h>

#include "ui/page.h"

static int IsClass(HWND window, const char *name)
{
    char class_name[32];
    return GetClassNameA(window, class_name, sizeof class_name) > 0 &&
           lstrcmpiA(class_name, name) == 0;
}

static int InWindow(HWND window, HWND other)
{
    return other && (other == window || IsChild(window, other));
}

/* Enter: a single-line edit box tells its page to take the entry; a push
 * button with the focus is pressed. */
static int TakeEnter(HWND window)
{
    HWND focus = GetFocus();
    if (!InWindow(window, focus) || focus == window)
        return 0;
    LONG style = GetWindowLongA(focus, GWL_STYLE);
    if (IsClass(focus, "Edit") && !(style & ES_MULTILINE)) {
        SendMessageA(GetParent(focus), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(focus), EN_ENTER_PRESSED), (LPARAM)focus);
        return 1;
    }
    LONG kind = style & BS_TYPEMASK;
    if (IsClass(focus, "Button") && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON)) {
        SendMessageA(focus, BM_CLICK, 0, 0);
        return 1;
    }
    return 0;
}

int TakeDialogKey(HWND window, HWND tabsheet, MSG *msg)
{
    if (!window || !InWindow(window, msg->hwnd) || !IsWindowEnabled(window))
        return 0;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && tabsheet &&
        (GetKeyState(VK_CONTROL) & 0x8000)) {
        StepTab(tabsheet, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
        return 1;
    }
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && TakeEnter(window))
        return 1;
    return IsDialogMessageA(window, msg);
}
