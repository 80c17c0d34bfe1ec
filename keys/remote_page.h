/* The Remote tab (function list with keys, remote type and port, keyboard
 * switch), which opens the Assign Remote Key window. */
#ifndef MIRABEAM_REMOTE_PAGE_H
#define MIRABEAM_REMOTE_PAGE_H

#include <windows.h>

#include "ui/page.h"

/* Remote page controls. */
enum {
    ID_KEY_LIST        = 100,
    ID_ASSIGN_KEY      = 101,
    ID_KEYBOARD_ENABLE = 102,
    ID_PORT_COMBO      = 103,
    ID_REMOTE_COMBO    = 104,
    ID_SERVER_ADDRESS  = 105,  /* the network remote's server; shown for that type */
    ID_SERVER_SET      = 106,
    ID_REMOTE_LABEL    = 107,  /* "Remote:" */
    ID_PORT_LABEL      = 108,  /* "Port:" */
    ID_SERVER_LABEL    = 109,  /* "Server (computer:port):" */
    ID_NETWORK_STATE   = 110,  /* the network remote's state line */
    ID_KEY_SERVER_ENABLE     = 111,  /* "Serve keys to LIRC clients" */
    ID_KEY_SERVER_PORT_LABEL = 112,
    ID_KEY_SERVER_PORT       = 113,
    ID_KEY_SERVER_NETWORK    = 114,  /* "Allow other computers" */
    ID_SERVER_GROUP          = 115,  /* the network remote's server and state */
    ID_KEY_SERVER_GROUP      = 116   /* "Serve keys to LIRC clients" */
};

enum {
    KEY_LIST_COLUMN_FUNCTION = 0,
    KEY_LIST_COLUMN_KEYBOARD = 1,
    KEY_LIST_COLUMN_REMOTE   = 2,
    KEY_LIST_COLUMN_COUNT    = 3
};

/* Widths of the key columns in 32nds of the list's client width; the
 * function column has the rest. */
enum { KEY_LIST_KEYBOARD_32THS = 9, KEY_LIST_REMOTE_32THS = 13 };

/* The shared buffer of keyboard key names: at most 19 characters. */
enum { KEY_NAME_BUFFER_SIZE = 20 };

extern PageTable RemotePage;

LRESULT CALLBACK RemotePageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

/* Operations on the Remote page while it is shown; nothing otherwise. */
void ShowRemotePortSelection(int port);  /* the port combo box selects port  */
void ShowRemoteKeyboardSetting(void);    /* the check box follows KeyboardEnable */
void RefreshShownKeyList(void);          /* the key cells are read again     */
void ShowNetworkRemoteState(void);       /* the network remote's state line  */

void FillPortList(HWND page);
void AddKeyListColumns(HWND page);
void FillKeyList(HWND page);
void RefreshKeyList(HWND page);

/* Text of the key that function of SelectedPlayer has in column source:
 * the keyboard key's name for source 0, the remote key's name otherwise;
 * empty for no key or a function or source out of range. Keyboard names
 * live in one shared buffer, valid until the next call. */
const char *KeyCellText(int function, int source);

#endif
