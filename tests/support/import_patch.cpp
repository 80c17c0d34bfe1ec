/*
 * Redirects system calls by rewriting the running executable's import address table in memory.
 * ReplaceImport looks up the exported address, SwapSlots exchanges each slot holding it, and
 * RestoreImport runs the same swap backwards. The import tables of loaded DLLs stay untouched.
 */
#include "support/import_patch.h"

#include <windows.h>

/* Every import-table slot of this program that holds from gets to. */
static int SwapSlots(void *from, void *to)
{
    BYTE *base = (BYTE *)GetModuleHandleA(0);
    IMAGE_DOS_HEADER *dos = (IMAGE_DOS_HEADER *)base;
    IMAGE_NT_HEADERS *nt = (IMAGE_NT_HEADERS *)(base + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress)
        return 0;
    int swapped = 0;
    for (IMAGE_IMPORT_DESCRIPTOR *d = (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress);
         d->Name; ++d) {
        for (IMAGE_THUNK_DATA *slot = (IMAGE_THUNK_DATA *)(base + d->FirstThunk);
             slot->u1.Function; ++slot) {
            // Slots are compared by address, so imports by name and by ordinal are treated alike.
            if ((void *)slot->u1.Function != from)
                continue;
            DWORD old;
            // Import slots may lie in read-only memory, so the slot is made writable just for this
            // store.
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old);
            slot->u1.Function = (DWORD_PTR)to;
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
            ++swapped;
        }
    }
    return swapped;
}

void *ReplaceImport(const char *dll, const char *function, void *replacement)
{
    HMODULE module = LoadLibraryA(dll);
    void *original = module ? (void *)GetProcAddress(module, function) : 0;
    if (!original || !SwapSlots(original, replacement))
        return 0;
    return original;
}

void RestoreImport(void *replacement, void *original)
{
    if (replacement && original)
        SwapSlots(replacement, original);
}
