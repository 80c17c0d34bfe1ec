/* Stand-in for the LuxSonor LS-220's VxD driver "LUXDVD.VXD". Wine in
 * Windows 98 mode loads a DLL of that name for \\.\LUXDVD.VXD and routes
 * DeviceIoControl on the handle to this export.
 *
 * Request 10 (no input, 4 bytes output) answers the address of the chip's
 * register window: one page that is kept PAGE_NOACCESS, so that every
 * 32-bit access the program makes faults. A vectored exception handler
 * sees each fault in order: it stores the simulated register's value,
 * opens the page, sets the trap flag and lets the instruction run; on the
 * single-step exception that follows it hands a written value to the model
 * and closes the page again. Only the thread that works the window may
 * touch it while an access is in flight (as in the program, where only
 * the user-interface thread does).
 *
 * The registers (0x350 bus control, 0x358 write engine, 0x364 set-up) are
 * those of board_registers.h, on the shared I2C bus model (board_standin.h:
 * environment, log, memory file "ls220_board_memory.bin"); writes of 0x358
 * and 0x364 are also logged ("engine XXXXXXXX", "setup XXXXXXXX").
 *
 * MIRABEAM_BOARD_WINDOW makes request 10 answer an address a mismatched
 * driver might give instead, with no handler behind it: "unmapped" (free
 * memory), "short" (the registers run past the end of committed memory),
 * "readonly" (a read-only page).
 *
 * StandinRegister (offset) gives a register's stored value to in-process
 * tests. */
#include <windows.h>
#include <stdint.h>

#include "support/decoder_standins/board_registers.h"
#include "support/decoder_standins/board_standin.h"

namespace {

enum { REQUEST_REGISTER_WINDOW = 10, WINDOW_SIZE = LUX_MODEL_WINDOW_SIZE, TRAP_FLAG = 0x100 };

uint8_t *window;
LuxWindowModel model;

struct PendingAccess {
    bool active;
    bool write;
    uint32_t offset;
    uint32_t stored;
} pending;

uint32_t ReadRegister(uint32_t offset)
{
    return LuxWindowRead(model, offset);
}

void WriteRegister(uint32_t offset, uint32_t value)
{
    if (offset == LUX_MODEL_WRITE_ENGINE)
        BoardLog("engine %08X", value);
    else if (offset == LUX_MODEL_BOARD_SETUP)
        BoardLog("setup %08X", value);
    LuxWindowWrite(model, offset, value);
}

void Protect(DWORD protection)
{
    DWORD old;
    VirtualProtect(window, WINDOW_SIZE, protection, &old);
}

LONG CALLBACK WindowAccess(EXCEPTION_POINTERS *info)
{
    const EXCEPTION_RECORD *record = info->ExceptionRecord;
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2 &&
        !pending.active) {
        uintptr_t address = record->ExceptionInformation[1];
        uintptr_t base = (uintptr_t)window;
        if (!window || address < base || address >= base + WINDOW_SIZE)
            return EXCEPTION_CONTINUE_SEARCH;
        pending.active = true;
        pending.write = record->ExceptionInformation[0] == 1;
        pending.offset = (uint32_t)(address - base) & ~(uint32_t)3;
        pending.stored = ReadRegister(pending.offset);
        Protect(PAGE_READWRITE);
        *(uint32_t *)(window + pending.offset) = pending.stored;
        info->ContextRecord->EFlags |= TRAP_FLAG;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (record->ExceptionCode == EXCEPTION_SINGLE_STEP && pending.active) {
        uint32_t now = *(uint32_t *)(window + pending.offset);
        Protect(PAGE_NOACCESS);
        pending.active = false;
        info->ContextRecord->EFlags &= ~(DWORD)TRAP_FLAG;
        if (pending.write || now != pending.stored)
            WriteRegister(pending.offset, now);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

bool OpenWindow(void)
{
    if (window)
        return true;
    window = (uint8_t *)VirtualAlloc(0, WINDOW_SIZE, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    if (!window)
        return false;
    if (!AddVectoredExceptionHandler(1, WindowAccess)) {
        VirtualFree(window, 0, MEM_RELEASE);
        window = 0;
        return false;
    }
    LuxWindowInit(model, BoardBus("ls220_board_memory.bin"));
    return true;
}

/* The address of MIRABEAM_BOARD_WINDOW's kind of bad window, or 0 for the
 * simulated one. */
uintptr_t BadWindow(void)
{
    char kind[16] = "";
    GetEnvironmentVariableA("MIRABEAM_BOARD_WINDOW", kind, sizeof kind);
    if (lstrcmpA(kind, "unmapped") == 0) {
        void *gone = VirtualAlloc(0, 0x10000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        VirtualFree(gone, 0, MEM_RELEASE);
        return (uintptr_t)gone;
    }
    if (lstrcmpA(kind, "short") == 0) {
        uint8_t *two = (uint8_t *)VirtualAlloc(0, 0x2000, MEM_RESERVE, PAGE_NOACCESS);
        VirtualAlloc(two, 0x1000, MEM_COMMIT, PAGE_READWRITE);
        return (uintptr_t)(two + 0x1000 - 0x100);
    }
    if (lstrcmpA(kind, "readonly") == 0)
        return (uintptr_t)VirtualAlloc(0, 0x1000, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY);
    return 0;
}

}  // namespace

extern "C" BOOL WINAPI LuxDeviceIoControl(DWORD code, LPVOID in, DWORD in_size, LPVOID out,
                                          DWORD out_size, LPDWORD returned,
                                          LPOVERLAPPED overlapped)
{
    (void)in;
    (void)in_size;
    (void)overlapped;
    if (code != REQUEST_REGISTER_WINDOW || !out || out_size < 4)
        return FALSE;
    uintptr_t bad = BadWindow();
    if (!bad && !OpenWindow())
        return FALSE;
    *(uint32_t *)out = (uint32_t)(bad ? bad : (uintptr_t)window);
    if (returned)
        *returned = 4;
    return TRUE;
}

extern "C" uint32_t WINAPI StandinRegister(uint32_t offset)
{
    return offset < WINDOW_SIZE ? model.registers[offset / 4] : 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
