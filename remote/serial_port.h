/* Opening a serial remote's port with its line settings, and letting it go. */
#ifndef MIRABEAM_SERIAL_PORT_H
#define MIRABEAM_SERIAL_PORT_H

#include <windows.h>

#include "remote/remote_table.h"

/* Where opening the port stopped. */
enum SerialPortFailure {
    SERIAL_PORT_OPENED = 0,
    SERIAL_PORT_NOT_OPENED,  /* the device cannot be opened */
    SERIAL_PORT_NO_STATE,    /* its line settings cannot be read */
    SERIAL_PORT_STATE_REFUSED
};

/* Opens the device for overlapped reading and writing, not shared, and sets
 * the row's speed, data bits and parity, one stop bit, no XON/XOFF; every
 * other line setting and the time-outs stay as the device has them. Returns
 * the port, or INVALID_HANDLE_VALUE with the failing step in *failure.
 * Reports nothing. */
HANDLE OpenSerialPort(const RemoteEntry *row, const char *name, SerialPortFailure *failure);

/* Clears DTR, then RTS, and closes the port. */
void ReleaseSerialPort(HANDLE port);

#endif
