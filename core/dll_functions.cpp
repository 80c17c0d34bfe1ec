#include "core/dll_functions.h"

int LoadDllFunctions(HMODULE *library, const char *dll, const DllFunction *rows, int count)
{
    if (*library)
        return 1;
    HMODULE module = LoadLibraryA(dll);
    if (!module)
        return 0;
    for (int i = 0; i < count; ++i)
        if ((*rows[i].slot = GetProcAddress(module, rows[i].name)) == 0) {
            FreeLibrary(module);
            return 0;
        }
    *library = module;
    return 1;
}
