/*
 * Opens and configures a port in steps, closing the handle again when a later step fails, so the
 * caller owns a port only on success and ends it with ReleaseSerialPort.
 */
#include "remote/serial_port.h"

#include <string.h>

HANDLE OpenSerialPort(const RemoteEntry *row, const char *name, SerialPortFailure *failure)
{
    HANDLE port = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, 0, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, 0);
    if (port == INVALID_HANDLE_VALUE) {
        *failure = SERIAL_PORT_NOT_OPENED;
        return INVALID_HANDLE_VALUE;
    }
    DCB line;
    memset(&line, 0, sizeof line);
    line.DCBlength = 28;
    // The current settings are read first because SetCommState applies the whole structure; fields
    // not assigned below go back as they were.
    if (!GetCommState(port, &line)) {
        CloseHandle(port);
        *failure = SERIAL_PORT_NO_STATE;
        return INVALID_HANDLE_VALUE;
    }
    line.BaudRate = row->baud_rate;
    line.ByteSize = (BYTE)row->byte_size;
    line.Parity = (BYTE)row->parity;
    line.StopBits = ONESTOPBIT;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    if (!SetCommState(port, &line)) {
        CloseHandle(port);
        *failure = SERIAL_PORT_STATE_REFUSED;
        return INVALID_HANDLE_VALUE;
    }
    *failure = SERIAL_PORT_OPENED;
    return port;
}

void ReleaseSerialPort(HANDLE port)
{
    EscapeCommFunction(port, CLRDTR);
    EscapeCommFunction(port, CLRRTS);
    CloseHandle(port);
}
