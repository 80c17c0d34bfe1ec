/* "HYPERLINK": blue underlined text that opens its target (slot 0) when
 * clicked or when Enter or Space is pressed on it, or tells its parent when
 * it has none. The text sits one pixel inside the control; that border holds
 * the focus rectangle. */
#include <windows.h>
#include <shellapi.h>

#include "core/app.h"
#include "ui/page.h"

enum { LINK_TEXT_ID = 1, FOCUS_BORDER = 1 };

static void CreateLinkText(HWND window, const CREATESTRUCTA *create)
{
    const char *text = create->lpszName ? create->lpszName : "";
    HWND label = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, FOCUS_BORDER,
                                 FOCUS_BORDER, create->cx - 2 * FOCUS_BORDER,
                                 create->cy - 2 * FOCUS_BORDER, window, (HMENU)LINK_TEXT_ID, create->hInstance, 0);
    if (label)
        SendMessageA(label, WM_SETFONT, (WPARAM)linkFont, 0);
    SetWindowLongA(window, 0, (LONG)create->lpCreateParams);
    SetWindowTextA(window, "");
}

int OpenDocument(HWND owner, const char *target)
{
    /* Results above 32 mean that a program took the document. */
    if ((INT_PTR)ShellExecuteA(owner, "open", target, 0, 0, SW_SHOWNORMAL) > 32)
        return 1;
    ErrorBox("Nothing on this computer can open %s.\n\nOpen it with a web browser.", target);
    return 0;
}

static void FollowLink(HWND window)
{
    const char *target = (const char *)GetWindowLongA(window, 0);
    HWND parent = GetParent(window);
    if (target)
        OpenDocument(parent, target);
    else
        PostMessageA(parent, WM_COMMAND, (WPARAM)GetWindowLongA(window, GWL_ID), (LPARAM)window);
}

static int IsFollowKey(WPARAM key)
{
    return key == VK_RETURN || key == VK_SPACE;
}

/* The dialog manager leaves Enter and Space to the link; Tab and the
 * mnemonics stay its own. */
static LRESULT DialogCode(const MSG *msg)
{
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
        IsFollowKey(msg->wParam))
        return DLGC_WANTMESSAGE;
    return 0;
}

static void PaintLink(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (GetFocus() == window) {
        RECT r;
        GetClientRect(window, &r);
        DrawFocusRect(dc, &r);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK HyperlinkProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        CreateLinkText(window, (const CREATESTRUCTA *)lparam);
        return 0;
    case WM_CTLCOLORSTATIC:
        SetTextColor((HDC)wparam, 0x00FF0000);
        break;
    case WM_LBUTTONDOWN:
        FollowLink(window);
        return 0;
    case WM_GETDLGCODE:
        return DialogCode((const MSG *)lparam);
    case WM_KEYDOWN:
        if (IsFollowKey(wparam)) {
            if (!(lparam & 0x40000000))
                FollowLink(window);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, 0, TRUE);
        break;
    case WM_PAINT:
        PaintLink(window);
        return 0;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
