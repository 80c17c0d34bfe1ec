#include "remote/joystick.h"
#include "remote/lirc_codes.h"
#include "remote/remote.h"
#include "remote/remote_table.h"

/* Rows that hold a device of their own: a serial port, a joystick or the
 * network remote's connection. */
static const RemoteEntry *DeviceRow(int type)
{
    const RemoteEntry *row = RemoteRow(type);
    if (!row || (row->baud_rate == 0 && type != JOYSTICK_REMOTE_TYPE && type != LIRC_REMOTE_TYPE))
        return 0;
    return row;
}

void SuspendRemote(int type)
{
    const RemoteEntry *row = DeviceRow(type);
    if (row)
        CloseRemoteEntry(row, RemoteRowState(type));
}

void ResumeRemote(int type, int port)
{
    const RemoteEntry *row = DeviceRow(type);
    if (!row)
        return;
    CloseRemoteEntry(row, RemoteRowState(type));
    ReopenRemoteEntry(row, RemoteRowState(type), port);
}
