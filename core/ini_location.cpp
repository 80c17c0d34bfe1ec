#include <windows.h>
#include <shlobj.h>
#include <string.h>

#include "core/ini_location.h"
#include "core/path_rules.h"

int FolderTakesFiles(const char *folder)
{
    char probe[MAX_PATH];
    if (strlen(folder) + 14 >= sizeof probe)
        return 0;
    if (!GetTempFileNameA(folder, "MIR", 0, probe))
        return 0;
    DeleteFileA(probe);
    return 1;
}

/* The user's application-data folder. SHGetSpecialFolderLocation and
 * SHGetPathFromIDList are in every NT 4 shell; the list goes back through
 * the shell's allocator. */
static int UserDataFolder(char *out)
{
    LPITEMIDLIST list = 0;
    if (SHGetSpecialFolderLocation(0, CSIDL_APPDATA, &list) != S_OK || !list)
        return 0;
    int found = SHGetPathFromIDListA(list, out) && out[0];
    IMalloc *allocator = 0;
    if (SHGetMalloc(&allocator) == S_OK && allocator) {
        allocator->Free(list);
        allocator->Release();
    }
    return found;
}

int ChooseIniPath(const char *module_path, int folder_takes_files, char *out, size_t size)
{
    if (!IniPathFromModule(module_path, out, size))
        return 0;
    if ((GetVersion() & 0x80000000u) || folder_takes_files)
        return 1;
    char user[MAX_PATH];
    if (!UserDataFolder(user) || !AppendPathName(user, sizeof user, "Mirabeam"))
        return 1;
    if (!CreateDirectoryA(user, 0) && GetLastError() != ERROR_ALREADY_EXISTS)
        return 1;
    int name = FolderLength(out) + 1;
    if (!AppendPathName(user, sizeof user, out + name) || strlen(user) + 1 > size)
        return 1;
    /* The settings that came with the program carry over the first time. */
    if (GetFileAttributesA(user) == INVALID_FILE_ATTRIBUTES &&
        GetFileAttributesA(out) != INVALID_FILE_ATTRIBUTES)
        CopyFileA(out, user, TRUE);
    memcpy(out, user, strlen(user) + 1);
    return 1;
}
