/* Behaviour shared by every toolkit window: font, background, enabling. */
#include <windows.h>

#include "ui/page.h"

static void EnableChildren(HWND window, BOOL enable)
{
    // Direct children only, but a toolkit window among them receives WM_ENABLE in turn and passes
    // the change on to its own.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EnableWindow(child, enable);
}

static LRESULT ClassBackground(HWND window, HDC dc)
{
    HBRUSH brush = (HBRUSH)GetClassLongA(window, GCL_HBRBACKGROUND);
    LOGBRUSH info;
    // A class background may also be a system colour index instead of a brush; GetObjectA then
    // fails and the text background stays as it was.
    if (brush && GetObjectA(brush, sizeof info, &info) == sizeof info)
        SetBkColor(dc, info.lbColor);
    return (LRESULT)brush;
}

/* WM_NEXTDLGCTL as a dialog box takes it (the dialog manager sends it for
 * a label's mnemonic): lparam set, wparam is the control; else the next
 * (wparam 0) or previous tab stop. An edit box's text is selected. */
static void NextControl(HWND window, WPARAM wparam, LPARAM lparam)
{
    HWND next = lparam ? (HWND)wparam : GetNextDlgTabItem(window, GetFocus(), wparam != 0);
    if (!next || !IsChild(window, next))
        return;
    SetFocus(next);
    if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(next, EM_SETSEL, 0, -1);
}

LRESULT CALLBACK DefaultPageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NEXTDLGCTL:
        NextControl(window, wparam, lparam);
        return 0;
    case WM_ENABLE:
        EnableChildren(window, wparam != 0);
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return ClassBackground(window, (HDC)wparam);
    case WM_PARENTNOTIFY:
        if (LOWORD(wparam) == WM_CREATE)
            SendMessageA((HWND)lparam, WM_SETFONT, (WPARAM)dialogFont, 0);
        return 0;
    case MSG_ENABLE_CONTROL:
        EnableWindow(GetDlgItem(window, (int)wparam), lparam != 0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
