/*
 * Runs the patch engine on files. ScanPatchRecords reads a file into a heap buffer, scans it and
 * frees it, while WritePatchRecords reads, scans and writes through one open handle. ReadOpenFile
 * serves both ways and leaves closing the handle to its caller.
 */
#include <windows.h>

#include "decoders/patch_files.h"

/* The whole file behind an open handle, from its start. */
static unsigned char *ReadOpenFile(HANDLE file, size_t *size)
{
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    // INVALID_FILE_SIZE is also a possible low half of a real size, so only the error code settles
    // it. A nonzero high half means 4 GB or more, which is refused.
    if ((low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) || high != 0)
        return 0;
    // An empty file still gets one byte, so a null buffer means failure and not an empty file.
    unsigned char *buffer =
        (unsigned char *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, low ? low : 1);
    if (!buffer)
        return 0;
    DWORD got = 0;
    if (SetFilePointer(file, 0, 0, FILE_BEGIN) != 0 || !ReadFile(file, buffer, low, &got, 0)) {
        HeapFree(GetProcessHeap(), 0, buffer);
        return 0;
    }
    *size = got;
    return buffer;
}

unsigned char *ReadWholeFile(const char *path, size_t *size)
{
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    unsigned char *buffer = ReadOpenFile(file, size);
    CloseHandle(file);
    return buffer;
}

void FreeWholeFile(unsigned char *buffer)
{
    if (buffer)
        HeapFree(GetProcessHeap(), 0, buffer);
}

int ScanPatchRecords(const char *path, PatchRecord *records, int count)
{
    size_t size = 0;
    unsigned char *buffer = ReadWholeFile(path, &size);
    if (!buffer)
        return 0;
    ScanPatchBuffer(buffer, size, records, count);
    FreeWholeFile(buffer);
    return 1;
}

int WritePatchRecords(const char *path, PatchRecord *records, int count)
{
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, 0, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME created, accessed, written;
    BOOL have_times = GetFileTime(file, &created, &accessed, &written);

    int made = 0, ok = 0;
    size_t size = 0;
    unsigned char *buffer = ReadOpenFile(file, &size);
    for (int r = 0; buffer && r < count; ++r) {
        PatchRecord *record = &records[r];
        // The scan overwrites state, so the wanted variant number has to be saved before it.
        int wanted = record->state;
        ScanPatchBuffer(buffer, size, record, 1);
        const unsigned char *variant = PatchVariant(record, wanted);
        if (!variant || record->state < 0 || record->offset < 0)
            continue;
        DWORD done = 0;
        made = 1;
        ok = SetFilePointer(file, record->offset, 0, FILE_BEGIN) == (DWORD)record->offset &&
             WriteFile(file, variant, record->variant_length, &done, 0) &&
             done == record->variant_length;
        if (!ok)
            break;
        // The scan left the old variant's number here; after the write the file holds the wanted
        // one.
        record->state = (signed char)wanted;
    }
    FreeWholeFile(buffer);
    // This has to follow the last write, which would otherwise change the times again.
    if (have_times)
        SetFileTime(file, &created, &accessed, &written);
    CloseHandle(file);
    return made && ok;
}
