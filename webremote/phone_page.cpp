#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "keyserver/server_winsock.h"
#include "ui/page.h"
#include "webremote/phone_page.h"
#include "webremote/web_remote.h"
#include "webremote/web_winsock.h"

enum { SHOWN_ADDRESSES = 4 };

static ControlEntry phoneRows[] = {
    {"BUTTON", ID_WEB_ENABLE, 6, 8, 200, 14, "&Serve a web remote for phones",
     WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {"STATIC", ID_WEB_PORT_LABEL, 206, 9, 26, 14, "&Port:", WS_VISIBLE, 0},
    {"EDIT", ID_WEB_PORT, 234, 6, 60, 19, "",
     WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 0},
    {"BUTTON", ID_WEB_NETWORK, 6, 28, 260, 14, "&Allow phones on the network",
     WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {"STATIC", ID_WEB_ADDRESS_LABEL, 6, 52, 288, 14, "Address to type on the phone:", WS_VISIBLE, 0},
    {"STATIC", ID_WEB_ADDRESSES, 16, 68, 278, 58, "", WS_VISIBLE | SS_NOPREFIX, 0},
    {"STATIC", ID_WEB_CODE, 6, 130, 288, 14, "", WS_VISIBLE | SS_NOPREFIX, 0},
    {"BUTTON", ID_WEB_REOPEN, 194, 146, 100, 20, "&Open Pairing", WS_TABSTOP, 0},
    {"STATIC", ID_WEB_PAIRED, 6, 176, 150, 14, "", WS_VISIBLE, 0},
    {"BUTTON", ID_WEB_FORGET, 164, 172, 130, 22, "&Forget All Phones", WS_VISIBLE | WS_TABSTOP, 0},
    {"STATIC", ID_WEB_NO_SOCKETS, 6, 200, 288, 28,
     "Windows Sockets is not installed on this computer: the web remote cannot run.", 0, 0},
};

PageTable PhonePage = {sizeof phoneRows / sizeof phoneRows[0], PhonePageProc, phoneRows};

static HWND shownPage;

/* http://<address>:<port>/ for every IPv4 address that the server answers on. */
static void ShowAddresses(HWND page)
{
    char text[SHOWN_ADDRESSES * 32 + 1] = "";
    char addresses[SHOWN_ADDRESSES][16];
    int count = 0;
    if (WebRemoteNetwork) {
        const ServerSocketApi *sockets = StartServerSockets();
        if (sockets) {
            char name[64];
            count = WebLocalAddresses(name, sizeof name, addresses, SHOWN_ADDRESSES);
            EndServerSockets();
        }
    }
    if (count == 0) {
        strcpy(addresses[0], "127.0.0.1");
        count = 1;
    }
    int length = 0;
    for (int i = 0; i < count; ++i) {
        int n = snprintf(text + length, sizeof text - (size_t)length, "%shttp://%s:%d/",
                         i ? "\r\n" : "", addresses[i], WebRemotePort);
        if (n < 0 || n >= (int)sizeof text - length)
            break;
        length += n;
    }
    SetDlgItemTextA(page, ID_WEB_ADDRESSES, text);
}

static void ShowPairing(HWND page)
{
    char text[64];
    const char *code = WebRemoteCode();
    int closed = WebRemotePairingClosed();
    if (code)
        snprintf(text, sizeof text, "Pairing code: %s", code);
    else if (closed)
        snprintf(text, sizeof text, "Pairing is closed: too many wrong codes.");
    else
        text[0] = 0;
    SetDlgItemTextA(page, ID_WEB_CODE, text);
    ShowWindow(GetDlgItem(page, ID_WEB_REOPEN), closed ? SW_SHOW : SW_HIDE);
    snprintf(text, sizeof text, "Paired: %d", WebRemotePairedCount());
    SetDlgItemTextA(page, ID_WEB_PAIRED, text);
}

static void ShowSettings(HWND page)
{
    int missing = WebRemoteWithoutSockets();
    CheckDlgButton(page, ID_WEB_ENABLE, WebRemoteEnabled && WebRemoteRunning() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, ID_WEB_NETWORK, WebRemoteNetwork ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(page, ID_WEB_PORT, (UINT)WebRemotePort, FALSE);
    ShowWindow(GetDlgItem(page, ID_WEB_NO_SOCKETS), missing ? SW_SHOW : SW_HIDE);
    static const int ids[] = {ID_WEB_ENABLE, ID_WEB_PORT, ID_WEB_NETWORK};
    for (int id : ids)
        EnableWindow(GetDlgItem(page, id), !missing);
    ShowAddresses(page);
    ShowPairing(page);
}

/* Stored at once and the server started again; one that cannot start has
 * said why and leaves the box unticked. */
static void ChangeServer(HWND page)
{
    StoreWebRemoteSettings();
    if (WebRemoteEnabled && !ApplyWebRemoteSettings()) {
        WebRemoteEnabled = 0;
        StoreWebRemoteSettings();
    } else if (!WebRemoteEnabled) {
        ApplyWebRemoteSettings();
    }
    ShowSettings(page);
}

static void TakePort(HWND page)
{
    BOOL valid = FALSE;
    UINT port = GetDlgItemInt(page, ID_WEB_PORT, &valid, FALSE);
    if (!valid || port < 1 || port > 65535) {
        SetDlgItemInt(page, ID_WEB_PORT, (UINT)WebRemotePort, FALSE);
        return;
    }
    if ((int)port == WebRemotePort)
        return;
    WebRemotePort = (int)port;
    ChangeServer(page);
}

static void OnCommand(HWND page, int id, int notification)
{
    if (id == ID_WEB_ENABLE && notification == BN_CLICKED) {
        WebRemoteEnabled = IsDlgButtonChecked(page, ID_WEB_ENABLE) == BST_CHECKED;
        ChangeServer(page);
    } else if (id == ID_WEB_NETWORK && notification == BN_CLICKED) {
        WebRemoteNetwork = IsDlgButtonChecked(page, ID_WEB_NETWORK) == BST_CHECKED;
        ChangeServer(page);
    } else if (id == ID_WEB_PORT && notification == EN_KILLFOCUS) {
        TakePort(page);
    } else if (id == ID_WEB_FORGET && notification == BN_CLICKED) {
        WebRemoteForgetAll();
        ShowPairing(page);
    } else if (id == ID_WEB_REOPEN && notification == BN_CLICKED) {
        WebRemoteReopenPairing();
        ShowPairing(page);
    }
}

void RefreshPhonePage(void)
{
    if (shownPage)
        ShowPairing(shownPage);
}

LRESULT CALLBACK PhonePageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        shownPage = window;
        SendDlgItemMessageA(window, ID_WEB_PORT, EM_LIMITTEXT, 5, 0);
        ShowSettings(window);
        return 0;
    case WM_DESTROY:
        if (shownPage == window)
            shownPage = 0;
        break;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wparam), HIWORD(wparam));
        return 0;
    case MSG_REFRESH:
        ShowSettings(window);
        return 0;
    }
    return DefaultPageProc(window, message, wparam, lparam);
}
