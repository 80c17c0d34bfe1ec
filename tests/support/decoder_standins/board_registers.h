/* The registers through which the boards' drivers reach the I2C bus model,
 * as the stand-ins simulate them; window-free, so in-process and native
 * tests drive the same registers as the program does through the drivers.
 *
 * Dxr2 bus control register (port 0xD0 of the Creative driver): bit 0 = 1
 * releases SCL, 0 pulls it low; bit 3 = 1 releases SDA, else bit 2 drives
 * it (0 pulls it low); a read gives the bits last written with bit 4 the
 * SCL level and bit 5 the SDA level.
 *
 * LS-220 register window: 0x350 bus control (bit 22 pulls SDA low, bit 23
 * pulls SCL low, bit 26 enables the write engine; a read gives the bits
 * last written with bit 6 the SDA level); 0x358 write engine (a write of
 * (device << 24) | (register << 16) | (value << 8) makes that I2C write at
 * once; a fault when bit 26 of 0x350 is clear or a transfer is under way);
 * every other offset of the 4 KB window stores what is written. */
#ifndef MIRABEAM_BOARD_REGISTERS_H
#define MIRABEAM_BOARD_REGISTERS_H

#include <stdint.h>

#include "support/decoder_standins/i2c_bus_model.h"

enum { DXR2_MODEL_PORT = 0xD0 };

struct Dxr2PortModel {
    I2cBusModel *bus;
    uint32_t written;
};

void Dxr2PortInit(Dxr2PortModel &port, I2cBusModel &bus);
uint32_t Dxr2PortRead(const Dxr2PortModel &port);
void Dxr2PortWrite(Dxr2PortModel &port, uint32_t value);

enum {
    LUX_MODEL_WINDOW_SIZE = 0x1000,
    LUX_MODEL_BUS_CONTROL = 0x350,
    LUX_MODEL_WRITE_ENGINE = 0x358,
    LUX_MODEL_BOARD_SETUP = 0x364
};

struct LuxWindowModel {
    I2cBusModel *bus;
    uint32_t registers[LUX_MODEL_WINDOW_SIZE / 4];
};

void LuxWindowInit(LuxWindowModel &window, I2cBusModel &bus);
/* offset: a byte offset inside the window; it is rounded down to a register. */
uint32_t LuxWindowRead(const LuxWindowModel &window, uint32_t offset);
void LuxWindowWrite(LuxWindowModel &window, uint32_t offset, uint32_t value);

#endif
