/* What the board stand-ins (the Dxr2 and LS-220 driver DLLs) share: one
 * simulated I2C bus per process, set up from the environment, with its
 * configuration memory kept in a file and its records written to a log.
 *
 * Environment (read when the bus is first used):
 *   MIRABEAM_BOARD_ENCODER  "absent": no encoder on the bus; "deaf": an
 *                           encoder that never acknowledges; else present
 *   MIRABEAM_BOARD_LOG      file the records are appended to (none: no log)
 *   MIRABEAM_BOARD_MEMORY   file of the configuration memory's 256 bytes;
 *                           default <Windows folder>\<default_memory_name>,
 *                           so it stays in the Wine prefix between runs
 *
 * Log lines (hexadecimal, upper case):
 *   write DD RR VV   a byte written to register RR of device DD
 *   read DD RR VV    a byte read (DD is the read address, odd)
 *   fault <what>     a protocol fault (see i2c_bus_model.h)
 * and what a stand-in adds with BoardLog ("engine 8ACCE400", ...). */
#ifndef MIRABEAM_BOARD_STANDIN_H
#define MIRABEAM_BOARD_STANDIN_H

#include "support/decoder_standins/i2c_bus_model.h"

I2cBusModel &BoardBus(const char *default_memory_name);

/* Appends one line (printf-style, at most 200 characters) to the log. */
void BoardLog(const char *format, ...);

#endif
