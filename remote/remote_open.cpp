/*
 * Opens and closes the device behind a table row and keeps its RemoteState in step. A row with a
 * baud rate gets a port handle, a stop event and a reader thread, in that order, and a failure
 * undoes the steps already taken. A row without one relies on its open callback alone.
 */
#include <windows.h>
#include <string.h>

#include "core/app.h"
#include "core/settings.h"
#include "remote/remote_reader.h"
#include "remote/remote_slots.h"
#include "remote/remote_table.h"

// Falls back to port 0 and returns 0 for the caller to pass on. A serial failure can show two
// messages, the exact cause first and then this one.
static int OpenFailed(const RemoteEntry *row)
{
    ErrorBox("Unable to open remote %s", row->name);
    Port = 0;
    if (RemoteHooks.show_port)
        RemoteHooks.show_port(0);
    return 0;
}

static int OpenSerialRemote(const RemoteEntry *row, RemoteState *state, const char *port_name)
{
    // Share mode 0 makes the open fail while another program holds the port. Overlapped mode lets
    // the reader wait for bytes and for the stop event together.
    HANDLE port = CreateFileA(port_name, GENERIC_READ | GENERIC_WRITE, 0, 0, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, 0);
    if (port == INVALID_HANDLE_VALUE) {
        ErrorBox("Unable to open communication port %s", port_name);
        return 0;
    }
    DCB line;
    memset(&line, 0, sizeof line);
    line.DCBlength = 28;
    // Read first, so that the fields not set below keep the port's current values.
    if (!GetCommState(port, &line)) {
        ErrorBox("Unable to get commstate from port %s", port_name);
        CloseHandle(port);
        return 0;
    }
    line.BaudRate = row->baud_rate;
    line.ByteSize = (BYTE)row->byte_size;
    line.Parity = (BYTE)row->parity;
    line.StopBits = ONESTOPBIT;
    // With XON/XOFF on, the driver would take its control characters out of the key bytes.
    line.fOutX = FALSE;
    line.fInX = FALSE;
    if (!SetCommState(port, &line)) {
        ErrorBox("Unable to set commstate of port %s", port_name);
        CloseHandle(port);
        return 0;
    }
    // Runs with the line settings in force but before the reader exists, so the reader cannot take
    // bytes the callback waits for.
    if (row->open && !row->open(port)) {
        CloseHandle(port);
        return 0;
    }
    // Auto-reset is enough: the reader leaves its loop at the first wait that reports the stop.
    state->stop_event = CreateEventA(0, FALSE, FALSE, 0);
    if (!state->stop_event) {
        if (row->close)
            row->close(port);
        CloseHandle(port);
        return 0;
    }
    // StartRemoteReader copies the handle and the stop event from the state, so both must be set
    // by now.
    state->handle = port;
    if (!StartRemoteReader(row, state)) {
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
    // Port numbers start at 1 because 0 means disabled: port 2 of SerialPorts is index 1, "COM2".
    int index = port - 1;
    if (index < 0 || index >= RemotePortCount(row->ports))
        return OpenFailed(row);
    if (row->baud_rate == 0) {
        if (row->open && !row->open(RemotePortValue(index)))
            return OpenFailed(row);
        // This is a port index in the form of a handle, kept for the close callback; it must not
        // go to CloseHandle.
        state->handle = RemotePortValue(index);
        return 1;
    }
    if (!OpenSerialRemote(row, state, row->ports[index]))
        return OpenFailed(row);
    return 1;
}

void CloseRemoteEntry(const RemoteEntry *row, RemoteState *state)
{
    // Without a reader thread the row has no serial port open. The close callback still runs, so
    // it must cope with a remote that was never opened.
    if (!state->thread) {
        if (row->close)
            row->close(state->handle);
        return;
    }
    int status_failed = 0;
    int port_open = StopRemoteReader(state, &status_failed);
    if (status_failed)
        ErrorBox("Unable to close remote thread!");
    if (row->close)
        row->close(state->handle);
    // At 0 the reader has closed the port or will do so, and the handle must not be used here.
    if (port_open) {
        EscapeCommFunction(state->handle, CLRDTR);
        EscapeCommFunction(state->handle, CLRRTS);
        CloseHandle(state->handle);
    }
    /* The handle is gone (or the thread's to close): no later close callback
     * gets a stale one. */
    state->handle = 0;
}

int OpenRemote(int type, int port)
{
    const RemoteEntry *row = RemoteRow(type);
    if (!row) {
        // An unknown type can only be disabled, so any other port is reset to 0 and reported as a
        // failure.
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
