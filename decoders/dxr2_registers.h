/* The Dxr2 row's register operations: I2C transfers through the Creative
 * driver (CreativeDriverHandle). */
#ifndef MIRABEAM_DXR2_REGISTERS_H
#define MIRABEAM_DXR2_REGISTERS_H

#include "decoders/bus_registers.h"

/* Driver requests on the bus control register: input {port, value}. */
enum { DXR2_REQUEST_WRITE_PORT = 4, DXR2_REQUEST_READ_PORT = 5 };

/* Port access through the driver; a failed read counts as 0. */
extern const BusRegisterApi Dxr2DriverBus;

/* Without an open driver: the read gives 0 and the write does nothing,
 * and neither sends a request. */
unsigned char Dxr2ReadRegister(unsigned char device, unsigned char reg);
void Dxr2WriteRegister(unsigned char device, unsigned char reg, unsigned char value);

#endif
