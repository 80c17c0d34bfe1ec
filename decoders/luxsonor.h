/* The LuxSonor LS-220 row: its driver, register window and I2C bus, the
 * output frame rate in its configuration memory, and the on_selected hook
 * of the LuxSonor players. */
#ifndef MIRABEAM_LUXSONOR_H
#define MIRABEAM_LUXSONOR_H

#include <windows.h>

#include "decoders/bus_registers.h"

struct PlayerEntry;

/* Driver request that answers the address of the register window (4 bytes). */
enum { LUX_REQUEST_REGISTER_WINDOW = 10 };

/* Configuration memory register holding the output frame rate:
 * 0 60 Hz, 1 50 Hz (FrameRateMode - 1). */
enum { LUX_MEMORY_FRAME_RATE = 0x0C };

/* "\\.\LUXDVD.VXD"; INVALID_HANDLE_VALUE when not open. */
extern HANDLE LuxSonorHandle;
/* Start of the register window from the driver; null when not open. */
extern volatile void *LuxRegisterWindow;

/* Plain 32-bit accesses of the window, as on the board. Reads give 0 and
 * writes do nothing while no window is known. */
extern const BusRegisterApi LuxWindowBus;
/* The bus the row works; LuxWindowBus unless a test routes it elsewhere. */
extern const BusRegisterApi *LuxBus;

int OpenLuxSonor(void);
void CloseLuxSonor(void);
unsigned char LuxReadRegister(unsigned char device, unsigned char reg);
void LuxWriteRegister(unsigned char device, unsigned char reg, unsigned char value);
/* option 1: 60 Hz, 2: 50 Hz; asks to stop a running player first. */
int SetLuxFrameRate(int option);
void LuxSonorPlayerHook(const PlayerEntry *entry);

#endif
