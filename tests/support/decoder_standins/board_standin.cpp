/*
 * Keeps one simulated bus for the whole process and ties it to the environment, a memory file and
 * a log. The first BoardBus call does the set-up, loads the saved memory and hangs the callbacks
 * on the bus last; later calls return the same bus and ignore their argument. From then on each
 * transfer or fault becomes a log line, and each memory write rewrites the whole file.
 */
#include <windows.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "support/decoder_standins/board_standin.h"

namespace {

I2cBusModel bus;
bool ready;
char logPath[MAX_PATH];
char memoryPath[MAX_PATH];

void LogTransfer(void *, const I2cTransfer &t)
{
    BoardLog("%s %02X %02X %02X", (t.device & 1) ? "read" : "write", t.device, t.reg, t.value);
}

void LogFault(void *, unsigned, const char *what)
{
    BoardLog("fault %s", what);
}

void SaveMemory(void *, unsigned char, unsigned char)
{
    FILE *file = fopen(memoryPath, "wb");
    if (!file)
        return;
    fwrite(bus.memory.registers, 1, sizeof bus.memory.registers, file);
    fclose(file);
}

void LoadMemory(void)
{
    FILE *file = fopen(memoryPath, "rb");
    if (!file)
        return;
    fread(bus.memory.registers, 1, sizeof bus.memory.registers, file);
    fclose(file);
}

bool Environment(const char *name, char *buffer, DWORD size)
{
    DWORD n = GetEnvironmentVariableA(name, buffer, size);
    // For a value that does not fit, Windows returns the size it needs, so an overlong value
    // counts as unset, like an empty one.
    return n > 0 && n < size;
}

}  // namespace

I2cBusModel &BoardBus(const char *default_memory_name)
{
    if (ready)
        return bus;
    char variant[16] = "";
    Environment("MIRABEAM_BOARD_ENCODER", variant, sizeof variant);
    I2cBusInit(bus, lstrcmpiA(variant, "absent") == 0 ? I2C_ENCODER_ABSENT
                    : lstrcmpiA(variant, "deaf") == 0 ? I2C_ENCODER_DEAF
                                                      : I2C_ENCODER_PRESENT);
    if (!Environment("MIRABEAM_BOARD_LOG", logPath, sizeof logPath))
        logPath[0] = 0;
    if (!Environment("MIRABEAM_BOARD_MEMORY", memoryPath, sizeof memoryPath)) {
        UINT n = GetWindowsDirectoryA(memoryPath, sizeof memoryPath);
        // The 2 is the backslash and the terminator: n = 10 and a 22-character name need 34 bytes.
        if (n == 0 || n + 2 + strlen(default_memory_name) > sizeof memoryPath)
            memoryPath[0] = 0;
        else
            snprintf(memoryPath + n, sizeof memoryPath - n, "\\%s", default_memory_name);
    }
    if (memoryPath[0])
        LoadMemory();
    bus.on_transfer = LogTransfer;
    bus.on_fault = LogFault;
    bus.on_memory_write = memoryPath[0] ? SaveMemory : 0;
    ready = true;
    return bus;
}

void BoardLog(const char *format, ...)
{
    if (!logPath[0])
        return;
    char line[208];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line - 2, format, args);
    va_end(args);
    if (n < 0)
        return;
    // vsnprintf returns the untruncated length. For 300 characters the buffer holds 205, so the
    // newline goes to index 205 and the terminator to 206.
    if (n > (int)sizeof line - 3)
        n = (int)sizeof line - 3;
    line[n] = '\n';
    line[n + 1] = 0;
    FILE *file = fopen(logPath, "ab");
    if (!file)
        return;
    fputs(line, file);
    fclose(file);
}
