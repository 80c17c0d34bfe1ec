/*
 * Opens and closes the network remote by tying three things together: a checked server address,
 * one start of Windows Sockets and the reader thread.
 */
#include <windows.h>

#include "core/app.h"
#include "remote/lirc_codes.h"
#include "remote/lirc_key_queue.h"
#include "remote/lirc_reader.h"
#include "remote/lirc_remote.h"

int LircOpen(RemoteHandle port)
{
    char host[LIRC_HOST_SIZE];
    unsigned number;
    if (!LircParseServer(LircServerText, host, &number)) {
        ErrorBox(LIRC_BAD_ADDRESS_TEXT, LircServerText);
        return 0;
    }
    const LircSocketApi *sockets = StartLircSockets();
    if (!sockets) {
        ErrorBox("Windows Sockets (%s) cannot be used: networking is not installed on this "
                 "computer.",
                 lircSocketLibrary);
        return 0;
    }
    ForgetUnassignedLircKeys();
    if (!StartLircReader(sockets, host, number)) {
        // With no reader running, StopLircReader would return 0 and LircClose would never end this
        // start, so it is ended here.
        EndLircSockets();
        ErrorBox("Unable to create remote thread");
        return 0;
    }
    return 1;
}

void LircClose(RemoteHandle port)
{
    // A thread that outlived the wait may still call Windows Sockets, so its start is kept.
    if (StopLircReader())
        EndLircSockets();
    /* Keys still queued belong to the remote as it was. */
    LircQueueNewReader();
    ForgetUnassignedLircKeys();
}
