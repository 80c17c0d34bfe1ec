/* The Phone tab: the web remote's settings, the address to type on the
 * phone, the pairing code while one is open, the paired phones. */
#ifndef MIRABEAM_PHONE_PAGE_H
#define MIRABEAM_PHONE_PAGE_H

#include <windows.h>

#include "ui/page.h"

extern PageTable PhonePage;
LRESULT CALLBACK PhonePageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

enum {
    ID_WEB_ENABLE = 601,
    ID_WEB_PORT_LABEL = 602,
    ID_WEB_PORT = 603,
    ID_WEB_NETWORK = 604,
    ID_WEB_ADDRESS_LABEL = 605,
    ID_WEB_ADDRESSES = 606,
    ID_WEB_CODE = 607,
    ID_WEB_REOPEN = 608,
    ID_WEB_PAIRED = 609,
    ID_WEB_FORGET = 610,
    ID_WEB_NO_SOCKETS = 611
};

/* Shows the code, the paired count and the addresses again, when the tab
 * shows. */
void RefreshPhonePage(void);

#endif
