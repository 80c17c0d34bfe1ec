#include <windows.h>
#include <string.h>

#include "core/file_access.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/device_access.h"
#include "decoders/dxr2_frame_rate.h"
#include "decoders/dxr3_tv_mode.h"
#include "decoders/frame_rate_rules.h"
#include "decoders/frame_rate_state.h"
#include "decoders/patch_files.h"
#include "players/player_control.h"

static int WriteImageResource(const char *path)
{
    return ExtractResource(MICROCODE_RESOURCE, path);
}

int (*WriteMicrocodeImage)(const char *path) = WriteImageResource;

static int ImageResourceEmbedded(void)
{
    return FindResourceA(GetModuleHandleA(0), MICROCODE_RESOURCE, (LPCSTR)RT_RCDATA) != 0;
}

int (*MicrocodeImageEmbedded)(void) = ImageResourceEmbedded;

/* The embedded image's bytes, or null. */
static const unsigned char *ImageResourceBytes(DWORD *size)
{
    HMODULE module = GetModuleHandleA(0);
    HRSRC found = FindResourceA(module, MICROCODE_RESOURCE, (LPCSTR)RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(module, found) : 0;
    const unsigned char *bytes = loaded ? (const unsigned char *)LockResource(loaded) : 0;
    *size = bytes ? SizeofResource(module, found) : 0;
    return bytes;
}

static int FileExists(const char *path)
{
    return path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

int Dxr2ImageInstalled(void)
{
    const char *path = CreativeDriverPath("Encore", DXR2_MICROCODE_FILE);
    if (!path)
        return 0;
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    char version[sizeof MICROCODE_VERSION - 1];
    DWORD got = 0;
    int yes = GetFileSize(file, 0) == MICROCODE_SIZE &&
              SetFilePointer(file, MICROCODE_VERSION_OFFSET, 0, FILE_BEGIN) ==
                  MICROCODE_VERSION_OFFSET &&
              ReadFile(file, version, sizeof version, &got, 0) && got == sizeof version &&
              memcmp(version, MICROCODE_VERSION, sizeof version) == 0;
    CloseHandle(file);
    return yes;
}

/* A name in the folder of path that no file has, for a file put aside. */
static int AsideName(const char *path, char *aside)
{
    char folder[PATH_BUFFER_SIZE];
    lstrcpynA(folder, path, sizeof folder);
    char *slash = strrchr(folder, '\\');
    if (!slash)
        return 0;
    *slash = 0;
    UINT first = (GetTickCount() & 0xFF00) | 1;
    for (UINT unique = first; unique < first + 64; ++unique)
        if (GetTempFileNameA(folder, "MRB", unique, aside) &&
            GetFileAttributesA(aside) == INVALID_FILE_ATTRIBUTES)
            return 1;
    return 0;
}

/* Windows 95 has no MoveFileEx. The target is renamed aside first and
 * removed only once the source stands in its place; when the source
 * cannot be moved, the target gets its name back. Either file keeps its
 * bytes under one of the two names at every step. */
static int ReplaceByHand(const char *from_path, const char *to_path)
{
    HANDLE file = OpenDevice(from_path);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(file);
    char aside[MAX_PATH];
    int put_aside = 0;
    DWORD target = GetFileAttributesA(to_path);
    if (target != INVALID_FILE_ATTRIBUTES && (target & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    if (target != INVALID_FILE_ATTRIBUTES) {
        if (!AsideName(to_path, aside) || !MoveFileA(to_path, aside))
            return 0;
        put_aside = 1;
    }
    if (!MoveFileA(from_path, to_path)) {
        if (put_aside)
            MoveFileA(aside, to_path);
        return 0;
    }
    if (put_aside)
        DeleteFileA(aside);
    return 1;
}

int MoveDriverFile(const char *from, const char *to)
{
    char from_path[PATH_BUFFER_SIZE];
    const char *found = CreativeDriverPath("Encore", from);
    if (!found)
        return 0;
    lstrcpynA(from_path, found, sizeof from_path);
    const char *to_path = CreativeDriverPath("Encore", to);
    if (!to_path)
        return 0;
    if (MoveFileExA(from_path, to_path, MOVEFILE_REPLACE_EXISTING))
        return 1;
    char to_copy[PATH_BUFFER_SIZE];
    lstrcpynA(to_copy, to_path, sizeof to_copy);
    return ReplaceByHand(from_path, to_copy);
}

static int PatchLibrary(int option)
{
    const char *path = CreativeDriverPath("Encore", DXR2_LIBRARY_FILE);
    if (!FileExists(path))
        return 0;
    FrameRatePatch.state = (signed char)option;
    return WritePatchRecords(path, &FrameRatePatch, 1);
}

static const char *const kDriverFileNames[DXR2_FILE_COUNT] = {
    DXR2_MICROCODE_FILE, DXR2_SAVED_MICROCODE_FILE, DXR2_NEW_IMAGE_FILE, 0};

/* Whether path is there; MICROCODE_UNREADABLE when that cannot be told.
 * With bytes, what a microcode file holds: only a file no longer than the
 * image can be the image or a piece of it; one that cannot be opened or
 * read whole is no evidence of anything. */
static MicrocodeKind PathKind(const char *path, int bytes_count)
{
    if (!path)
        return MICROCODE_MISSING;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? MICROCODE_MISSING
                   : MICROCODE_UNREADABLE;
    }
    if (!bytes_count)
        return MICROCODE_OTHER;
    HANDLE file_handle =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (file_handle == INVALID_HANDLE_VALUE)
        return MICROCODE_UNREADABLE;
    DWORD high = 0, size = GetFileSize(file_handle, &high);
    CloseHandle(file_handle);
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return MICROCODE_UNREADABLE;
    if (high != 0 || size > MICROCODE_SIZE)
        return MICROCODE_OTHER;
    size_t got = 0;
    unsigned char *bytes = ReadWholeFile(path, &got);
    if (!bytes && size > 0)
        return MICROCODE_UNREADABLE;
    if (got != size) {
        FreeWholeFile(bytes);
        return MICROCODE_UNREADABLE;
    }
    DWORD image_size = 0;
    const unsigned char *image = ImageResourceBytes(&image_size);
    MicrocodeKind kind = ClassifyMicrocode(bytes, got, image, image_size);
    FreeWholeFile(bytes);
    return kind;
}

/* The name of a file that ReplaceByHand put aside ("MRB*.TMP") holding the
 * image or a cut-off image, or null. */
static const char *AsideFileName(void)
{
    static char name[MAX_PATH];
    const char *pattern = CreativeDriverPath("Encore", "MRB*.TMP");
    if (!pattern)
        return 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int taken = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        MicrocodeKind kind = PathKind(CreativeDriverPath("Encore", found.cFileName), 1);
        if (kind == MICROCODE_IMAGE || kind == MICROCODE_CUT_OFF) {
            lstrcpynA(name, found.cFileName, sizeof name);
            taken = 1;
        }
    } while (!taken && FindNextFileA(search, &found));
    FindClose(search);
    return taken ? name : 0;
}

static const char *DriverFileName(int file)
{
    if (file == DXR2_FILE_ASIDE)
        return AsideFileName();
    return file >= 0 && file < DXR2_FILE_COUNT ? kDriverFileNames[file] : 0;
}

static const char *DriverFilePath(int file)
{
    const char *name = DriverFileName(file);
    return name ? CreativeDriverPath("Encore", name) : 0;
}

static MicrocodeKind DriverFileKind(int file)
{
    return PathKind(DriverFilePath(file), file == DXR2_FILE_MICROCODE || file == DXR2_FILE_ASIDE);
}

/* Written, read back and flushed: a file that is renamed into place holds
 * every byte of the image also after a power failure. */
static int WriteWholeImage(int file)
{
    char path[PATH_BUFFER_SIZE];
    const char *found = DriverFilePath(file);
    if (!found)
        return 0;
    lstrcpynA(path, found, sizeof path);
    DWORD size = 0;
    const unsigned char *image = ImageResourceBytes(&size);
    if (!image || size != MICROCODE_SIZE || !WriteMicrocodeImage(path) ||
        !FileHoldsBytes(path, image, size))
        return 0;
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, 0, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    BOOL flushed = FlushFileBuffers(handle);
    CloseHandle(handle);
    return flushed != 0;
}

static int MoveNamedDriverFile(int from, int to)
{
    char from_name[MAX_PATH];
    const char *found = DriverFileName(from), *to_name = DriverFileName(to);
    if (!found || !to_name)
        return 0;
    lstrcpynA(from_name, found, sizeof from_name);
    return MoveDriverFile(from_name, to_name);
}

static int RemoveDriverFile(int file)
{
    const char *path = DriverFilePath(file);
    return path && (DeleteFileA(path) || !FileExists(path));
}

const Dxr2FileOps Dxr2WindowsFiles = {DriverFileKind, WriteWholeImage, MoveNamedDriverFile,
                                      RemoveDriverFile, PatchLibrary};
const Dxr2FileOps *Dxr2DriverFiles = &Dxr2WindowsFiles;

static int WriteCropping(HKEY key, const char *name, char *text, size_t size, const char *height,
                         DWORD type)
{
    if (!PutCroppingHeight(text, size, height))
        return 0;
    return RegSetValueExA(key, name, 0, type, (const BYTE *)text, (DWORD)strlen(text) + 1) ==
           ERROR_SUCCESS;
}

void SetCroppings(int option)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, DXR2_CROPPINGS_KEY, 0, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        return;
    /* 40 bytes are read; the rest leaves room for the zero and for three
     * digits that lengthen a text ending in its fourth field. */
    enum { CROPPING_READ = 40 };
    char text[CROPPING_READ + 8];
    DWORD type = 0, size = CROPPING_READ;
    if (RegQueryValueExA(key, "MPEG_NTSC", 0, &type, (BYTE *)text, &size) == ERROR_SUCCESS &&
        size <= CROPPING_READ) {
        text[size] = 0;
        if (WriteCropping(key, "MPEG_NTSC", text, sizeof text, NtscCroppingHeight(option), type))
            WriteCropping(key, "MPEG_PAL", text, sizeof text, PalCroppingHeight(option), type);
    }
    RegCloseKey(key);
}

int SetDxr2FrameRate(int option)
{
    if (option > 0 && !MicrocodeImageEmbedded()) {
        FrameRateFailureText = DXR2_NO_IMAGE_TEXT;
        return 0;
    }
    int stopped = StopPlayerForChange("frame rate");
    if (stopped == 2)
        return 0;
    int ok = Dxr2ChangeFiles(Dxr2DriverFiles, FrameRateMode, option);
    if (ok)
        SetCroppings(option);
    else if (Dxr2FilesUnreadable(Dxr2DriverFiles))
        FrameRateFailureText = DXR2_UNREADABLE_TEXT;
    if (stopped == 1)
        StartPlayer();
    return ok;
}

void CreativePlayerHook(const PlayerEntry *entry)
{
    switch (SelectedDecoderIndex()) {
    case DECODER_DXR2: {
        const char *path = CreativeDriverPath("Encore", DXR2_LIBRARY_FILE);
        if (FileExists(path) && ScanPatchRecords(path, &FrameRatePatch, 1) &&
            FrameRatePatch.state >= 0) {
            (void)Dxr2RepairFiles(Dxr2DriverFiles, FrameRatePatch.state);
            FrameRateSupport = 2;
            FrameRateMode = FrameRatePatch.state;
            ForcedRatesWithheld = !MicrocodeImageEmbedded();
        }
        break;
    }
    case DECODER_DXR3: {
        int v = Dxr3TvMode(DXR3_READ_MODE);
        if (v != 0) {
            FrameRateSupport = 2;
            FrameRateMode = v - 1;
        }
        break;
    }
    }
}

int Dxr2PutBackDiscRate(void)
{
    const char *path = CreativeDriverPath("Encore", DXR2_LIBRARY_FILE);
    if (!FileExists(path))
        return 1;
    if (!ScanPatchRecords(path, &FrameRatePatch, 1) || FrameRatePatch.state < 0)
        return 1;
    int forced = FrameRatePatch.state;
    /* What a change cut short left is undone first, the image put aside
     * included; files that cannot be read are left as they are. */
    if (!Dxr2RepairFiles(Dxr2DriverFiles, forced))
        return 0;
    if (forced == 0)
        return 1;
    if (!Dxr2ChangeFiles(Dxr2DriverFiles, forced, 0))
        return 0;
    SetCroppings(0);
    return 1;
}
