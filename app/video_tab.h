/* The Video tab of the main window's tab sheet, for the Video pages. */
#ifndef MIRABEAM_VIDEO_TAB_H
#define MIRABEAM_VIDEO_TAB_H

#include <windows.h>

#include "ui/page.h"

/* The Video tab's page table from now on. */
void InstallVideoPage(PageTable *table);
/* The Video page while its tab is shown, else null. */
HWND ShownVideoPage(void);

#endif
