/* Functions of a system library looked up at run time, so that the program
 * imports nothing of it and starts where it is missing. */
#ifndef MIRABEAM_DLL_FUNCTIONS_H
#define MIRABEAM_DLL_FUNCTIONS_H

#include <windows.h>

/* Where a function's address goes, and its exported name. */
struct DllFunction {
    FARPROC *slot;
    const char *name;
};

/* Loads dll into *library (once: a loaded one is kept) and fills every
 * row's slot. 1 when all are found; otherwise the library is freed again,
 * *library is null and 0 is returned. */
int LoadDllFunctions(HMODULE *library, const char *dll, const DllFunction *rows, int count);

#endif
