/* How much private memory a running program holds (its pagefile usage), for
 * tests that check a program does not grow. A read that fails, or a size of
 * zero that no running program has, is a failure of the test: a bound
 * checked against a size that was never read would pass whatever happens. */
#ifndef MIRABEAM_TEST_PROGRAM_MEMORY_H
#define MIRABEAM_TEST_PROGRAM_MEMORY_H

#include <windows.h>
#include <stddef.h>

size_t ProgramMemory(HANDLE process);

#endif
