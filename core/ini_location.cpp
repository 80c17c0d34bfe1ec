#include <windows.h>
#include <shlobj.h>
#include <stdio.h>
#include <string.h>

#include "core/ini_location.h"
#include "core/path_rules.h"

/* A file really made and removed: GetTempFileNameA's number says nothing
 * (under Wine a folder closed to the user still yields one, with no file
 * made). The name is tried anew while it is taken. */
int FolderTakesFiles(const char *folder)
{
    char probe[MAX_PATH];
    size_t length = strlen(folder);
    if (length + 16 >= sizeof probe)
        return 0;
    const char *separator =
        length && (folder[length - 1] == '\\' || folder[length - 1] == '/') ? "" : "\\";
    unsigned seed = (unsigned)GetTickCount() + (unsigned)GetCurrentProcessId() * 40503u;
    for (unsigned tries = 0; tries < 16; ++tries) {
        snprintf(probe, sizeof probe, "%s%sMIR%04X.TMP", folder, separator, (seed + tries) & 0xFFFFu);
        HANDLE file = CreateFileA(probe, GENERIC_WRITE, 0, 0, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY, 0);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            DeleteFileA(probe);
            return 1;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return 0;
    }
    return 0;
}

/* The user's application-data folder: by SHGetSpecialFolderPathA where the
 * shell has it (4.71 and later; Wine's IDList route fails for a user whose
 * profile the shell has not set up), else by SHGetSpecialFolderLocation and
 * SHGetPathFromIDList, which every NT 4 shell has; the list goes back
 * through the shell's allocator. */
typedef BOOL(WINAPI *FolderPathFunction)(HWND, LPSTR, int, BOOL);

static int UserDataFolder(char *out)
{
    HMODULE shell = GetModuleHandleA("shell32.dll");
    FolderPathFunction folder_path =
        shell ? (FolderPathFunction)(void *)GetProcAddress(shell, "SHGetSpecialFolderPathA") : 0;
    if (folder_path && folder_path(0, out, CSIDL_APPDATA, FALSE) && out[0])
        return 1;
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

int UserIniPath(const char *module_path, char *out, size_t size)
{
    char beside[MAX_PATH], user[MAX_PATH];
    if (!IniPathFromModule(module_path, beside, sizeof beside) || !UserDataFolder(user) ||
        !AppendPathName(user, sizeof user, "Mirabeam") ||
        !AppendPathName(user, sizeof user, beside + FolderLength(beside) + 1) ||
        strlen(user) + 1 > size)
        return 0;
    memcpy(out, user, strlen(user) + 1);
    return 1;
}

int ChooseIniPath(const char *module_path, int folder_takes_files, char *out, size_t size)
{
    if (!IniPathFromModule(module_path, out, size))
        return 0;
    if ((GetVersion() & 0x80000000u) || folder_takes_files)
        return 1;
    char user[MAX_PATH];
    if (!UserIniPath(module_path, user, sizeof user) || strlen(user) + 1 > size)
        return 1;
    int folder = FolderLength(user);
    user[folder] = 0;
    int made = CreateDirectoryA(user, 0) || GetLastError() == ERROR_ALREADY_EXISTS;
    user[folder] = '\\';
    if (!made)
        return 1;
    /* The settings that came with the program carry over the first time. */
    if (GetFileAttributesA(user) == INVALID_FILE_ATTRIBUTES &&
        GetFileAttributesA(out) != INVALID_FILE_ATTRIBUTES)
        CopyFileA(out, user, TRUE);
    memcpy(out, user, strlen(user) + 1);
    return 1;
}

int AppDataFolder(char *out, size_t size)
{
    char folder[MAX_PATH];
    if (!UserDataFolder(folder) || strlen(folder) + 1 > size)
        return 0;
    memcpy(out, folder, strlen(folder) + 1);
    return 1;
}
