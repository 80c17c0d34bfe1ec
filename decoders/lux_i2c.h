/* The LS-220's I2C bus: bit-banged on its bus control register for reads,
 * and its write engine for writes. */
#ifndef MIRABEAM_LUX_I2C_H
#define MIRABEAM_LUX_I2C_H

#include "decoders/bus_registers.h"

/* Registers of the LS-220's window (byte offsets). */
enum {
    LUX_BUS_CONTROL = 0x350,
    LUX_WRITE_ENGINE = 0x358,
    LUX_BOARD_SETUP = 0x364
};

/* Bits of LUX_BUS_CONTROL. */
enum {
    LUX_SDA_IN = 0x00000040,      /* read: level of the data line        */
    LUX_SDA_PULL = 0x00400000,    /* 1 pulls the data line low            */
    LUX_SCL_PULL = 0x00800000,    /* 1 pulls the clock line low           */
    LUX_ENGINE_ENABLE = 0x04000000,
    /* Masks that keep the low bits: they also clear bits 24..31. */
    LUX_KEEP_RELEASED = 0x003FFFFF, /* both lines released   */
    LUX_KEEP_SCL = 0x00BFFFFF,      /* data line released    */
    LUX_KEEP_SDA = 0x007FFFFF       /* clock line released   */
};

/* Values written when the board is opened. */
enum { LUX_BUS_CONTROL_OPEN = 0x04FF0100, LUX_BOARD_SETUP_OPEN = 0x00A6031F };

/* Milliseconds the write engine gets for one write. */
enum { LUX_ENGINE_WRITE_MS = 2 };

/* Value for LUX_WRITE_ENGINE that sends the write (device, register, value). */
constexpr uint32_t LuxEngineCommand(unsigned char device, unsigned char reg, unsigned char value)
{
    return ((uint32_t)device << 24) | ((uint32_t)reg << 16) | ((uint32_t)value << 8);
}

/* Prepares the bus after the driver gave the window, then probes the TV
 * encoder: 1 when it acknowledged its address. */
int LuxBusOpen(const BusRegisterApi &bus);

unsigned char LuxBusRead(const BusRegisterApi &bus, unsigned char device, unsigned char reg);
void LuxBusWrite(const BusRegisterApi &bus, unsigned char device, unsigned char reg,
                 unsigned char value);

#endif
