/* The universal IR receiver (IRMan) on its serial port: power-up with the
 * "IR"/"OK" handshake, and power-down. Its decoder and names are in
 * irman_codes.h. */
#ifndef MIRABEAM_IRMAN_H
#define MIRABEAM_IRMAN_H

#include "remote/remote_table.h"

/* Open callback: port handle with the line settings in force. 1 when the
 * receiver answered "OK" (unassigned codes are then forgotten), else 0 with
 * the receiver powered down. */
int IrmanOpen(RemoteHandle port);

/* Close callback: powers the receiver down and forgets unassigned codes. */
void IrmanClose(RemoteHandle port);

/* Pauses of the handshake, in milliseconds. */
enum {
    IRMAN_POWER_OFF_MS = 250,
    IRMAN_POWER_ON_MS = 250,
    IRMAN_PURGE_PAUSE_MS = 2,
    IRMAN_BETWEEN_BYTES_MS = 2,
    IRMAN_AFTER_BYTE_MS = 10,
    IRMAN_ANSWER_WAIT_MS = 100
};

#endif
