#include <windows.h>
#include <string.h>

#include "core/app.h"
#include "core/settings.h"
#include "remote/remote_reader.h"
#include "remote/remote_slots.h"
#include "remote/remote_table.h"
#include "remote/serial_port.h"

static int OpenFailed(const RemoteEntry *row)
{
    ErrorBox("Unable to open remote %s", row->name);
    Port = 0;
    if (RemoteHooks.show_port)
        RemoteHooks.show_port(0);
    return 0;
}

static const char *const portFailureTexts[] = {
    0,
    "Unable to open communication port %s",
    "Unable to get commstate from port %s",
    "Unable to set commstate of port %s",
};

static int OpenSerialRemote(const RemoteEntry *row, RemoteState *state, const char *port_name)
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
    state->stop_event = CreateEventA(0, FALSE, FALSE, 0);
    if (!state->stop_event) {
        if (row->close)
            row->close(port);
        CloseHandle(port);
        return 0;
    }
    state->handle = port;
    if (!StartRemoteReader(row, state, port_name)) {
        ErrorBox("Unable to create remote thread");
        CloseHandle(state->stop_event);
        state->stop_event = 0;
        if (row->close)
            row->close(port);
        CloseHandle(port);
        state->handle = 0;
        return 0;
    }
    return 1;
}

int OpenRemoteEntry(const RemoteEntry *row, RemoteState *state, int port)
{
    if (port == 0)
        return 1;
    int index = port - 1;
    if (index < 0 || index >= RemotePortCount(row->ports))
        return OpenFailed(row);
    if (row->baud_rate == 0) {
        if (row->open && !row->open(RemotePortValue(index)))
            return OpenFailed(row);
        state->handle = RemotePortValue(index);
        return 1;
    }
    if (!OpenSerialRemote(row, state, row->ports[index]))
        return OpenFailed(row);
    return 1;
}

void CloseRemoteEntry(const RemoteEntry *row, RemoteState *state)
{
    if (!state->thread) {
        if (row->close)
            row->close(state->handle);
        return;
    }
    int status_failed = 0;
    int port_open = StopRemoteReader(state, &status_failed);
    if (status_failed)
        ErrorBox("Unable to close remote thread!");
    /* The port the reader held at its end, or 0 when it held none (it had
     * lost the port, or it closes it itself). */
    if (row->close)
        row->close(state->handle);
    if (port_open)
        ReleaseSerialPort(state->handle);
    /* No later close callback gets a stale handle. */
    state->handle = 0;
}

int ReopenRemoteEntry(const RemoteEntry *row, RemoteState *state, int port)
{
    if (port == 0)
        return 1;
    int index = port - 1;
    if (index < 0 || index >= RemotePortCount(row->ports))
        return 0;
    if (row->baud_rate == 0) {
        if (row->open && !row->open(RemotePortValue(index)))
            return 0;
        state->handle = RemotePortValue(index);
        return 1;
    }
    state->stop_event = CreateEventA(0, FALSE, FALSE, 0);
    if (!state->stop_event)
        return 0;
    state->handle = 0;
    if (!StartRemoteReader(row, state, row->ports[index])) {
        CloseHandle(state->stop_event);
        state->stop_event = 0;
        return 0;
    }
    return 1;
}

int OpenRemote(int type, int port)
{
    const RemoteEntry *row = RemoteRow(type);
    if (!row) {
        if (port != 0)
            Port = 0;
        return port == 0;
    }
    return OpenRemoteEntry(row, RemoteRowState(type), port);
}

void CloseRemote(int type)
{
    const RemoteEntry *row = RemoteRow(type);
    if (row)
        CloseRemoteEntry(row, RemoteRowState(type));
}
