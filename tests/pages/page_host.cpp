/*
 * Builds a dialog page in-process under a hidden parent window and records the child windows it
 * asks for. show() empties the record, sets a CBT hook on the current thread around the page's
 * creation, and RecordCreation copies the parameters of the page's direct children as they are
 * created. The record belongs to the file, not to a PageHost, so created() gives what the last
 * show() of any host left there. The free functions read or drive the live windows.
 */
#include "tests/pages/page_host.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include "support/toolkit_environment.h"

namespace {

ControlEntry noRows[1];

/* Creation calls seen while a page is built: the first one is the page. */
HWND pageBeingBuilt;
std::vector<CreatedChild> createdChildren;

LRESULT CALLBACK RecordCreation(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA *cs = ((CBT_CREATEWNDA *)lparam)->lpcs;
        if (!pageBeingBuilt) {
            pageBeingBuilt = (HWND)wparam;
        } else if (cs->hwndParent == pageBeingBuilt) {
            CreatedChild child;
            // A class may be given as an atom, with a zero high word; reading that as a string
            // would fault.
            child.window_class = HIWORD(cs->lpszClass) ? cs->lpszClass : "#atom";
            child.has_text = cs->lpszName != 0;
            child.text = cs->lpszName ? cs->lpszName : "";
            child.style = (DWORD)cs->style;
            child.id = (int)(INT_PTR)cs->hMenu;
            child.x = cs->x;
            child.y = cs->y;
            child.width = cs->cx;
            child.height = cs->cy;
            createdChildren.push_back(child);
        }
    }
    // A nonzero result would cancel the creation, so the hook hands on what the next one answers.
    return CallNextHookEx(0, code, wparam, lparam);
}
PageTable emptyTable = {0, 0, noRows};
}

PageHost::PageHost() : page_(0)
{
    /* The size of the main window's tab sheet. Hidden: a shown top-level
     * window costs seconds to take down on a display without a window
     * manager, so visibility is read from the controls' own style. */
    parent_ = CreateWindowExA(0, "DIALOG", "page host", WS_OVERLAPPEDWINDOW, 20, 20, 330, 300, 0,
                              0, GetModuleHandleA(0), &emptyTable);
}

PageHost::~PageHost()
{
    // Destroying the parent also destroys the page under it.
    if (parent_)
        DestroyWindow(parent_);
    PumpMessages();
}

HWND PageHost::show(PageTable *table)
{
    if (page_)
        DestroyWindow(page_);
    // Null makes the next creation count as the page. With the old handle kept, the new children
    // would be compared with a destroyed window.
    pageBeingBuilt = 0;
    createdChildren.clear();
    HHOOK hook = SetWindowsHookExA(WH_CBT, RecordCreation, 0, GetCurrentThreadId());
    page_ = CreateWindowExA(0, "DIALOG", 0, WS_CHILD | WS_VISIBLE, 2, 22, 306, 244, parent_,
                            (HMENU)0, GetModuleHandleA(0), table);
    if (hook)
        UnhookWindowsHookEx(hook);
    PumpMessages();
    return page_;
}

const std::vector<CreatedChild> &PageHost::created() const { return createdChildren; }

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::vector<HWND> Children(HWND window)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        found.push_back(child);
    return found;
}

std::string WindowText(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassName(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT ChildRect(HWND child)
{
    RECT rect;
    GetWindowRect(child, &rect);
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners from screen to
    // client coordinates.
    MapWindowPoints(0, GetParent(child), (POINT *)&rect, 2);
    return rect;
}

void Click(HWND button)
{
    SendMessageA(button, BM_CLICK, 0, 0);
    PumpMessages();
}

bool Shown(HWND control)
{
    return control && (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Checked(HWND button)
{
    return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
