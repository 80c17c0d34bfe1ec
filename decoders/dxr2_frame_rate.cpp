#include <windows.h>
#include <string.h>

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

static int FileExists(const char *path)
{
    return path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

static int DriverFileExists(const char *name)
{
    return FileExists(CreativeDriverPath("Encore", name));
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
    /* Windows 95 has no MoveFileEx: replace by hand, but only a file that
     * is there and not held by anyone. */
    HANDLE file = OpenDevice(from_path);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(file);
    DeleteFileA(to_path);
    return MoveFileA(from_path, to_path) ? 1 : 0;
}

/* The board's own microcode goes to "FIRMWARE.OLD" and the image takes its
 * place. A "DVD1.UX" that cannot be moved away is never written over. */
static int InstallImage(void)
{
    int moved = MoveDriverFile(DXR2_MICROCODE_FILE, DXR2_SAVED_MICROCODE_FILE);
    if (!moved && DriverFileExists(DXR2_MICROCODE_FILE))
        return 0;
    const char *image = CreativeDriverPath("Encore", DXR2_MICROCODE_FILE);
    if (image && WriteMicrocodeImage(image))
        return 1;
    if (moved)
        MoveDriverFile(DXR2_SAVED_MICROCODE_FILE, DXR2_MICROCODE_FILE);
    return 0;
}

static int PatchLibrary(int option)
{
    const char *path = CreativeDriverPath("Encore", DXR2_LIBRARY_FILE);
    if (!FileExists(path))
        return 0;
    FrameRatePatch.state = (signed char)option;
    return WritePatchRecords(path, &FrameRatePatch, 1);
}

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
    int stopped = StopPlayerForChange("frame rate");
    if (stopped == 2)
        return 0;
    int ok = 0;
    switch (Dxr2MicrocodeStepFor(FrameRateMode, option, Dxr2ImageInstalled())) {
    case MICROCODE_REFUSE:
        break;
    case MICROCODE_KEEP:
        ok = 1;
        break;
    case MICROCODE_BACKUP_INSTALL:
        ok = InstallImage();
        break;
    case MICROCODE_RESTORE:
        MoveDriverFile(DXR2_SAVED_MICROCODE_FILE, DXR2_MICROCODE_FILE);
        ok = 1;
        break;
    }
    if (ok)
        ok = PatchLibrary(option);
    if (ok)
        SetCroppings(option);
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
            FrameRateSupport = 2;
            FrameRateMode = FrameRatePatch.state;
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
