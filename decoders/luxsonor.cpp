#include <windows.h>

#include "decoders/decoder_table.h"
#include "decoders/device_access.h"
#include "decoders/frame_rate_state.h"
#include "decoders/lux_i2c.h"
#include "decoders/luxsonor.h"
#include "players/player_control.h"

HANDLE LuxSonorHandle = INVALID_HANDLE_VALUE;
volatile void *LuxRegisterWindow;

static volatile uint32_t *WindowRegister(uint32_t offset)
{
    return (volatile uint32_t *)((volatile char *)LuxRegisterWindow + offset);
}

static uint32_t ReadWindow(uint32_t offset)
{
    return LuxRegisterWindow ? *WindowRegister(offset) : 0;
}

static void WriteWindow(uint32_t offset, uint32_t value)
{
    if (LuxRegisterWindow)
        *WindowRegister(offset) = value;
}

static void Pause(unsigned milliseconds)
{
    Sleep(milliseconds);
}

const BusRegisterApi LuxWindowBus = {ReadWindow, WriteWindow, Pause};
const BusRegisterApi *LuxBus = &LuxWindowBus;

static void ReleaseDriver(void)
{
    if (LuxSonorHandle != INVALID_HANDLE_VALUE)
        CloseHandle(LuxSonorHandle);
    LuxSonorHandle = INVALID_HANDLE_VALUE;
    LuxRegisterWindow = 0;
}

/* A failed open keeps nothing: the row's close runs only after a success. */
int OpenLuxSonor(void)
{
    ReleaseDriver();
    LuxSonorHandle = OpenDevice("\\\\.\\LUXDVD.VXD");
    if (LuxSonorHandle == INVALID_HANDLE_VALUE)
        return 0;
    DWORD window = 0;
    DWORD returned = 0;
    if (!DeviceIoControl(LuxSonorHandle, LUX_REQUEST_REGISTER_WINDOW, 0, 0, &window,
                         sizeof window, &returned, 0) ||
        window == 0) {
        ReleaseDriver();
        return 0;
    }
    LuxRegisterWindow = (volatile void *)(UINT_PTR)window;
    if (!LuxBusOpen(*LuxBus)) {
        ReleaseDriver();
        return 0;
    }
    VideoPageKind = VIDEO_PAGE_TV_ENCODER;
    return 1;
}

void CloseLuxSonor(void)
{
    ReleaseDriver();
}

unsigned char LuxReadRegister(unsigned char device, unsigned char reg)
{
    return LuxBusRead(*LuxBus, device, reg);
}

void LuxWriteRegister(unsigned char device, unsigned char reg, unsigned char value)
{
    LuxBusWrite(*LuxBus, device, reg, value);
}

int SetLuxFrameRate(int option)
{
    if (option != 1 && option != 2)
        return 0;
    int stopped = StopPlayerForChange("frame rate");
    if (stopped == 2)
        return 0;
    LuxWriteRegister(BOARD_MEMORY_ADDRESS, LUX_MEMORY_FRAME_RATE, (unsigned char)(option - 1));
    if (stopped == 1)
        StartPlayer();
    return 1;
}

void LuxSonorPlayerHook(const PlayerEntry *entry)
{
    (void)entry;
    if (VideoPageKind != VIDEO_PAGE_TV_ENCODER)
        return;
    FrameRateSupport = 1;
    FrameRateMode = LuxReadRegister(BOARD_MEMORY_ADDRESS, LUX_MEMORY_FRAME_RATE) + 1;
}
