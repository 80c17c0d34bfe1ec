/* In-process host for the tab pages: the toolkit registered once, a parent
 * window like the tab sheet, and the page built from its table under it. */
#ifndef MIRABEAM_TEST_PAGE_HOST_H
#define MIRABEAM_TEST_PAGE_HOST_H

#include <windows.h>
#include <string>
#include <vector>

#include "ui/page.h"

/* One child window as the page asked for it (from the creation call). */
struct CreatedChild {
    std::string window_class, text;
    bool has_text;
    DWORD style;
    int id, x, y, width, height;
};

class PageHost {
public:
    PageHost();
    ~PageHost();
    /* Builds a page from table (destroying the previous one); null on failure. */
    HWND show(PageTable *table);
    HWND page() const { return page_; }
    HWND control(int id) const { return GetDlgItem(page_, id); }
    /* The page's direct children, in the order the last show created them. */
    const std::vector<CreatedChild> &created() const;

private:
    HWND parent_;
    HWND page_;
};

void PumpMessages();
/* The page's direct children in creation order. */
std::vector<HWND> Children(HWND window);
std::string WindowText(HWND window);
std::string ClassName(HWND window);
/* Position and size in the parent's client area. */
RECT ChildRect(HWND child);
/* A click on a button, as the user makes it. */
void Click(HWND button);
bool Checked(HWND button);
/* The control's own visibility (WS_VISIBLE), whatever its parents show. */
bool Shown(HWND control);

#endif
