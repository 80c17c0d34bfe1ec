/* Where the INI file lives: beside the program, or in the user's own
 * application-data folder on the NT family when the program's folder takes
 * no new files. */
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "core/ini_location.h"
#include "support/harness.h"

namespace {

std::string UserIniFolder()
{
    char path[MAX_PATH] = "";
    EXPECT_TRUE(SHGetSpecialFolderPathA(0, path, CSIDL_APPDATA, FALSE));
    return std::string(path) + "\\Mirabeam";
}

bool Exists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TEST(IniLocation, FolderTakesFilesTriesAndLeavesNothing)
{
    ScratchDir dir;
    EXPECT_EQ(1, FolderTakesFiles(dir.path().c_str()));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir.path() + "\\*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "left " << found.cFileName;
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    EXPECT_EQ(0, FolderTakesFiles((dir.path() + "\\no such folder").c_str()));
}

TEST(IniLocation, BesideTheProgramWhenItsFolderTakesFiles)
{
    ScratchDir dir;
    std::string module = dir.file("mira-loc.exe");
    char out[MAX_PATH];
    ASSERT_EQ(1, ChooseIniPath(module.c_str(), 1, out, sizeof out));
    EXPECT_EQ(dir.file("mira-loc.INI"), out);
}

/* A normal user of NT under Program Files: the settings go to the user's
 * folder, starting from those that came with the program; Windows 9x has
 * one user and keeps them beside the program. */
TEST(IniLocation, UserFolderOnNtWhenTheProgramFolderIsClosed)
{
    ScratchDir dir;
    dir.write("mira-closed.INI", "[Preferences]\r\nPort=2\r\n");
    std::string module = dir.file("mira-closed.exe");
    std::string user_ini = UserIniFolder() + "\\mira-closed.INI";
    DeleteFileA(user_ini.c_str());
    char out[MAX_PATH];
    ASSERT_EQ(1, ChooseIniPath(module.c_str(), 0, out, sizeof out));
    if (PrefixIsWindows9x()) {
        EXPECT_EQ(dir.file("mira-closed.INI"), out);
        EXPECT_FALSE(Exists(user_ini));
        return;
    }
    EXPECT_EQ(user_ini, out);
    EXPECT_EQ(2, (int)GetPrivateProfileIntA("Preferences", "Port", 0, out)) << "copied from beside the program";

    /* From then on the user's own file counts, whatever the program's holds. */
    ASSERT_TRUE(WritePrivateProfileStringA("Preferences", "Port", "3", out));
    WritePrivateProfileStringA(0, 0, 0, out);
    char again[MAX_PATH];
    ASSERT_EQ(1, ChooseIniPath(module.c_str(), 0, again, sizeof again));
    EXPECT_EQ(user_ini, again);
    EXPECT_EQ(3, (int)GetPrivateProfileIntA("Preferences", "Port", 0, again));
    EXPECT_EQ(2, (int)GetPrivateProfileIntA("Preferences", "Port", 0, dir.file("mira-closed.INI").c_str()));
    DeleteFileA(user_ini.c_str());
    RemoveDirectoryA(UserIniFolder().c_str());
}
