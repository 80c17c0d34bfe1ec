#include <windows.h>

#include "app/main_window.h"
#include "app/video_tab.h"
#include "core/app.h"

static HWND TabSheet(void)
{
    return mainWindow ? GetDlgItem(mainWindow, ID_TABSHEET) : 0;
}

void InstallVideoPage(PageTable *table)
{
    HWND sheet = TabSheet();
    if (sheet)
        SendMessageA(sheet, MSG_SET_PAGE_TABLE, TAB_VIDEO, (LPARAM)table);
}

/* A tab's page is the sheet's child with the tab index as id; it exists
 * only while that tab is shown. */
HWND ShownVideoPage(void)
{
    HWND sheet = TabSheet();
    return sheet ? GetDlgItem(sheet, TAB_VIDEO) : 0;
}
