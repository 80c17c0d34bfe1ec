#include <windows.h>
#include <string.h>

#include "core/app.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "remote/remote_reader.h"
#include "remote/remote_table.h"
#include "remote/serial_port.h"

/* The port combo box of the Remote page. */
enum { REMOTE_PAGE_PORT_COMBO = 103 };

static int OpenFailed(const RemoteEntry *row)
{
    ErrorBox("Unable to open remote %s", row->name);
    Port = 0;
    HWND tabsheet = mainWindow ? GetDlgItem(mainWindow, ID_TABSHEET) : 0;
    HWND page = tabsheet ? GetDlgItem(tabsheet, TAB_REMOTE) : 0;
    if (page)
        SendDlgItemMessageA(page, REMOTE_PAGE_PORT_COMBO, CB_SETCURSEL, 0, 0);
    return 0;
}

static const char *const portFailureTexts[] = {
    0,
    "Unable to open communication port %s",
    "Unable to get commstate from port %s",
    "Unable to set commstate of port %s",
};

static int OpenSerialRemote(RemoteEntry *row, const char *port_name)
{
    SerialPortFailure failure;
    HANDLE port = OpenSerialPort(row, port_name, &failure);
    if (port == INVALID_HANDLE_VALUE) {
        ErrorBox(portFailureTexts[failure], port_name);
        return 0;
    }
    if (row->open && !row->open(port)) {
        CloseHandle(port);
        return 0;
    }
    row->stop_event = CreateEventA(0, FALSE, FALSE, 0);
    if (!row->stop_event) {
        if (row->close)
            row->close(port);
        CloseHandle(port);
        return 0;
    }
    row->handle = port;
    if (!StartRemoteReader(row, port_name)) {
        ErrorBox("Unable to create remote thread");
        CloseHandle(row->stop_event);
        row->stop_event = 0;
        if (row->close)
            row->close(port);
        CloseHandle(port);
        row->handle = 0;
        return 0;
    }
    return 1;
}

int OpenRemoteEntry(RemoteEntry *row, int port)
{
    if (port == 0)
        return 1;
    int index = port - 1;
    if (index < 0 || index >= RemotePortCount(row->ports))
        return OpenFailed(row);
    if (row->baud_rate == 0) {
        if (row->open && !row->open(RemotePortValue(index)))
            return OpenFailed(row);
        row->handle = RemotePortValue(index);
        return 1;
    }
    if (!OpenSerialRemote(row, row->ports[index]))
        return OpenFailed(row);
    return 1;
}

void CloseRemoteEntry(RemoteEntry *row)
{
    if (!row->thread) {
        if (row->close)
            row->close(row->handle);
        return;
    }
    int status_failed = 0;
    int port_open = StopRemoteReader(row, &status_failed);
    if (status_failed)
        ErrorBox("Unable to close remote thread!");
    /* The port the reader held at its end, or 0 when it held none (it had
     * lost the port, or it closes it itself). */
    if (row->close)
        row->close(row->handle);
    if (port_open)
        ReleaseSerialPort(row->handle);
    /* No later close callback gets a stale handle. */
    row->handle = 0;
}

int ReopenRemoteEntry(RemoteEntry *row, int port)
{
    if (port == 0)
        return 1;
    int index = port - 1;
    if (index < 0 || index >= RemotePortCount(row->ports))
        return 0;
    if (row->baud_rate == 0) {
        if (row->open && !row->open(RemotePortValue(index)))
            return 0;
        row->handle = RemotePortValue(index);
        return 1;
    }
    row->stop_event = CreateEventA(0, FALSE, FALSE, 0);
    if (!row->stop_event)
        return 0;
    row->handle = 0;
    if (!StartRemoteReader(row, row->ports[index])) {
        CloseHandle(row->stop_event);
        row->stop_event = 0;
        return 0;
    }
    return 1;
}

int OpenRemote(int type, int port)
{
    RemoteEntry *row = RemoteRow(type);
    if (!row) {
        if (port != 0)
            Port = 0;
        return port == 0;
    }
    return OpenRemoteEntry(row, port);
}

void CloseRemote(int type)
{
    RemoteEntry *row = RemoteRow(type);
    if (row)
        CloseRemoteEntry(row);
}
