/* Stand-in for the Creative Dxr2's VxD driver (copied as "ctencore.vxd" or
 * "avvxp524.vxd"). Wine in Windows 98 mode loads a DLL of the driver's file
 * name for \\.\<name> and routes DeviceIoControl on the handle to this
 * export.
 *
 * Simulates the board's bus control register, port 0xD0 (bits in
 * board_registers.h), with the TV encoder and the configuration memory on
 * the shared I2C bus model (board_standin.h: environment, log, memory file
 * "dxr2_board_memory.bin"). Open-drain: a line is low when anyone pulls it.
 *   request 4, input {port, value}: writes the port;
 *   request 5, input {port, 0}, output {port, value}: reads it.
 * Other ports read 0 and ignore writes. Every other request succeeds with
 * zeroed output, as a driver that only opens. */
#include <windows.h>
#include <string.h>

#include "support/decoder_standins/board_registers.h"
#include "support/decoder_standins/board_standin.h"

namespace {

enum { WRITE_PORT = 4, READ_PORT = 5 };

Dxr2PortModel port;
bool portReady;

Dxr2PortModel &Port()
{
    if (!portReady) {
        Dxr2PortInit(port, BoardBus("dxr2_board_memory.bin"));
        portReady = true;
    }
    return port;
}

}  // namespace

extern "C" BOOL WINAPI VxdDeviceIoControl(DWORD code, LPVOID in, DWORD in_size, LPVOID out,
                                          DWORD out_size, LPDWORD returned,
                                          LPOVERLAPPED overlapped)
{
    (void)overlapped;
    const DWORD *words = (const DWORD *)in;
    if ((code == WRITE_PORT || code == READ_PORT) && (!words || in_size < 8))
        return FALSE;
    if (code == WRITE_PORT) {
        if (words[0] == DXR2_MODEL_PORT)
            Dxr2PortWrite(Port(), words[1]);
        if (returned)
            *returned = 0;
        return TRUE;
    }
    if (out && out_size)
        memset(out, 0, out_size);
    if (code == READ_PORT) {
        if (!out || out_size < 8)
            return FALSE;
        DWORD *result = (DWORD *)out;
        result[0] = words[0];
        result[1] = words[0] == DXR2_MODEL_PORT ? Dxr2PortRead(Port()) : 0;
        if (returned)
            *returned = 8;
        return TRUE;
    }
    if (returned)
        *returned = out ? out_size : 0;
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
