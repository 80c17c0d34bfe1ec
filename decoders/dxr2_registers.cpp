/*
 * Carries the I2C transfers over the Creative driver: each register access of Dxr2DriverBus
 * becomes one DeviceIoControl request, and the two register functions run a whole transfer on it.
 */
#include <windows.h>

#include "decoders/device_access.h"
#include "decoders/dxr2_i2c.h"
#include "decoders/dxr2_registers.h"

static uint32_t ReadBoardPort(uint32_t port)
{
    DWORD in[2] = {port, 0};
    DWORD out[2] = {0, 0};
    DWORD returned = 0;
    if (!DeviceIoControl(CreativeDriverHandle, DXR2_REQUEST_READ_PORT, in, sizeof in, out,
                         sizeof out, &returned, 0))
        return 0;
    // The value is the second DWORD of the answer; the first is not used.
    return out[1];
}

static void WriteBoardPort(uint32_t port, uint32_t value)
{
    DWORD in[2] = {port, value};
    DWORD returned = 0;
    DeviceIoControl(CreativeDriverHandle, DXR2_REQUEST_WRITE_PORT, in, sizeof in, 0, 0,
                    &returned, 0);
}

static void Pause(unsigned milliseconds)
{
    Sleep(milliseconds);
}

const BusRegisterApi Dxr2DriverBus = {ReadBoardPort, WriteBoardPort, Pause};

unsigned char Dxr2ReadRegister(unsigned char device, unsigned char reg)
{
    // Checked before the transfer because every port read would give 0 on a closed handle, and
    // each wait for a high line would use up all its polls.
    if (CreativeDriverHandle == INVALID_HANDLE_VALUE)
        return 0;
    return Dxr2BusRead(Dxr2DriverBus, device, reg);
}

void Dxr2WriteRegister(unsigned char device, unsigned char reg, unsigned char value)
{
    if (CreativeDriverHandle == INVALID_HANDLE_VALUE)
        return;
    Dxr2BusWrite(Dxr2DriverBus, device, reg, value);
}
