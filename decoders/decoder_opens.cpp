/*
 * Detects decoders by what their software leaves on the system: a driver device, a readable driver
 * file, a loadable library or a registry key. A successful open sets VideoPageKind and returns 1.
 * The Dxr2 driver handle and the CineMaster and Mpact2 keys then stay open until the matching
 * close, which resets the variable so that a second close does nothing.
 */
#include <windows.h>

#include "decoders/decoder_opens.h"
#include "decoders/decoder_table.h"
#include "decoders/device_access.h"

static HKEY cineMasterKey;
static HKEY mpact2Key;

int OpenNoDecoder(void)
{
    VideoPageKind = VIDEO_PAGE_NONE;
    return 1;
}

/* The Dxr2 is served through its driver when one opens, else only through
 * its driver files, which need the navigator library of the newer software. */
int OpenDxr2(void)
{
    const char *navigator = CreativeDriverPath("Encore", "CTDVDNAV.DLL");
    int newer = navigator && FileReadable(navigator);
    if (newer) {
        VideoPageKind = VIDEO_PAGE_DXR2_FILES;
        // The row's player list follows the software found, whether or not a driver opens below.
        DecoderTable[DECODER_DXR2].players = Dxr2NewerPlayers;
    } else {
        DecoderTable[DECODER_DXR2].players = Dxr2OlderPlayers;
    }
    CreativeDriverHandle = OpenDevice("\\\\.\\ctencore.vxd");
    if (CreativeDriverHandle == INVALID_HANDLE_VALUE)
        CreativeDriverHandle = OpenDevice("\\\\.\\avvxp524.vxd");
    // Without a driver the files alone suffice: newer is 1 and the page stays
    // VIDEO_PAGE_DXR2_FILES. With neither, the open fails.
    if (CreativeDriverHandle == INVALID_HANDLE_VALUE)
        return newer;
    VideoPageKind = VIDEO_PAGE_TV_ENCODER;
    return 1;
}

void CloseDxr2(void)
{
    if (CreativeDriverHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(CreativeDriverHandle);
        CreativeDriverHandle = INVALID_HANDLE_VALUE;
    }
}

int OpenDxr3(void)
{
    const char *navigator = CreativeDriverPath("Encore2", "CTDVDNAV.DLL");
    if (!navigator || !FileReadable(navigator))
        return 0;
    VideoPageKind = VIDEO_PAGE_DXR3;
    return 1;
}

int OpenHollywood(void)
{
    // Loading only tests that the library is there, so it is released at once.
    HMODULE library = LoadLibraryA("sdudf.dll");
    if (!library)
        return 0;
    FreeLibrary(library);
    VideoPageKind = VIDEO_PAGE_HOLLYWOOD;
    return 1;
}

int OpenCineMaster(void)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, CINEMASTER_CONFIG_KEY, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return 0;
    cineMasterKey = key;
    VideoPageKind = VIDEO_PAGE_NONE;
    return 1;
}

void CloseCineMaster(void)
{
    if (cineMasterKey) {
        RegCloseKey(cineMasterKey);
        cineMasterKey = 0;
    }
}

int OpenMpact2(void)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, MPACT2_SERVER_KEY, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return 0;
    // The content is not used, but the value must exist and fit in 8 bytes: longer data makes the
    // query fail and counts as not found.
    BYTE value[8];
    DWORD size = sizeof value;
    if (RegQueryValueExA(key, MPACT2_VALUE, 0, 0, value, &size) != ERROR_SUCCESS) {
        RegCloseKey(key);
        return 0;
    }
    mpact2Key = key;
    VideoPageKind = VIDEO_PAGE_ENTERTAINMENT;
    return 1;
}

void CloseMpact2(void)
{
    if (mpact2Key) {
        RegCloseKey(mpact2Key);
        mpact2Key = 0;
    }
}
