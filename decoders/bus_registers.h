/* How the I2C code reaches a board: 32-bit registers read and written by
 * number, and a pause. The Dxr2 reaches its bus control register as port
 * 0xD0 through its driver; the LS-220 as offsets of its register window. */
#ifndef MIRABEAM_BUS_REGISTERS_H
#define MIRABEAM_BUS_REGISTERS_H

#include <stdint.h>

struct BusRegisterApi {
    uint32_t (*read_register)(uint32_t reg);
    void (*write_register)(uint32_t reg, uint32_t value);
    void (*pause)(unsigned milliseconds);  /* 0: give up the processor */
};

#endif
