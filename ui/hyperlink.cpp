/* "HYPERLINK": blue underlined text that opens its target (slot 0) when
 * clicked, or tells its parent when it has none. */
#include <windows.h>
#include <shellapi.h>

#include "core/app.h"
#include "ui/page.h"

enum { LINK_TEXT_ID = 1 };

static void CreateLinkText(HWND window, const CREATESTRUCTA *create)
{
    const char *text = create->lpszName ? create->lpszName : "";
    HWND label = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, 0, 0, create->cx,
                                 create->cy, window, (HMENU)LINK_TEXT_ID, create->hInstance, 0);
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
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
