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

/* Bytes of the window from its start through the last register used. */
enum { LUX_WINDOW_SPAN = LUX_BOARD_SETUP + 4 };

/* Protections of a page the registers can live in: writable ones, with or
 * without caching, and no access at all, the form of a window whose every
 * access is caught and carried out by a handler of the process (an
 * emulated or traced device). Read-only and guard pages are refused. */
static int RegisterPageProtection(DWORD protect)
{
    if (protect & PAGE_GUARD)
        return 0;
    switch (protect & ~(DWORD)(PAGE_NOCACHE | PAGE_WRITECOMBINE)) {
    case PAGE_READWRITE:
    case PAGE_WRITECOPY:
    case PAGE_EXECUTE_READWRITE:
    case PAGE_EXECUTE_WRITECOPY:
    case PAGE_NOACCESS:
        return 1;
    }
    return 0;
}

/* A driver that does not match the board may hand back any number: the
 * whole register range must be committed memory of this process in pages
 * that may hold registers, or it is never touched. */
static int RegisterWindowMapped(UINT_PTR window)
{
    UINT_PTR end = window + LUX_WINDOW_SPAN;
    if (window == 0 || end < window)
        return 0;
    for (UINT_PTR at = window; at < end;) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery((const void *)at, &region, sizeof region) < sizeof region ||
            region.State != MEM_COMMIT || !RegisterPageProtection(region.Protect))
            return 0;
        UINT_PTR next = (UINT_PTR)region.BaseAddress + region.RegionSize;
        if (next <= at)
            return 0;
        at = next;
    }
    return 1;
}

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
        !RegisterWindowMapped((UINT_PTR)window)) {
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
