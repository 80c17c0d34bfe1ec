/*
 * Asks psapi for the process's counters and returns the pagefile usage; ADD_FAILURE records a
 * problem but lets the calling test run on with 0.
 */
#include "support/program_memory.h"

#include <gtest/gtest.h>
#include <psapi.h>

size_t ProgramMemory(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters;
    ZeroMemory(&counters, sizeof counters);
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        ADD_FAILURE() << "GetProcessMemoryInfo failed, error " << GetLastError();
        return 0;
    }
    if (counters.PagefileUsage == 0)
        ADD_FAILURE() << "GetProcessMemoryInfo gave a private size of 0";
    return counters.PagefileUsage;
}
