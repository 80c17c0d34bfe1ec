/* I2C transfers bit-banged on the Dxr2's bus control register. */
#ifndef MIRABEAM_DXR2_I2C_H
#define MIRABEAM_DXR2_I2C_H

#include "decoders/bus_registers.h"

/* The bus control register, as the Creative driver names it. */
enum { DXR2_BUS_PORT = 0xD0 };

/* Its bits. A single-bit change keeps all the others. */
enum {
    DXR2_SCL_OUT = 0x01,      /* 1 releases the clock line, 0 pulls it low */
    DXR2_SDA_OUT = 0x04,      /* 1 high, 0 low                             */
    DXR2_SDA_RELEASE = 0x08,  /* 1 lets the device drive the data line     */
    DXR2_SCL_IN = 0x10,       /* clock level read back                     */
    DXR2_SDA_IN = 0x20,       /* data level read back                      */
    DXR2_IDLE_BIT = 0x02,     /* untouched by the transfers; set when idle */
    /* Whole values written before and after each transfer. */
    DXR2_BUS_BEGIN = DXR2_SCL_OUT | DXR2_SDA_OUT,
    DXR2_BUS_END = DXR2_SCL_OUT | DXR2_IDLE_BIT | DXR2_SDA_OUT | DXR2_SDA_RELEASE
};

/* Polls of the line waits; each is one driver request. A device pulls the
 * data line for its acknowledge before the master releases it, so a few
 * polls find it; one that never acknowledges costs DXR2_ACK_WAIT_POLLS
 * requests (about a millisecond) per byte, then the transfer goes on. */
enum { DXR2_SCL_WAIT_POLLS = 100, DXR2_SDA_WAIT_POLLS = 1000, DXR2_ACK_WAIT_POLLS = 100 };

/* Milliseconds the configuration memory needs after a write. */
enum { BOARD_MEMORY_WRITE_MS = 10 };

/* One register write: (device, register, value). */
void Dxr2BusWrite(const BusRegisterApi &bus, unsigned char device, unsigned char reg,
                  unsigned char value);

/* One register read. Only the configuration memory (0xA0) is sent the
 * register; any other device answers its own read-back byte. */
unsigned char Dxr2BusRead(const BusRegisterApi &bus, unsigned char device, unsigned char reg);

#endif
