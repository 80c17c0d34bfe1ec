/* The whole program as a normal NT user whose program folder is closed to
 * them (run_as_user.sh starts UserRun as that user and AdminUninstall as
 * the prefix's owner afterwards): the settings go to the user's
 * application-data folder, Exit saves them there without a word, and the
 * uninstall run by another user finds the Animax notes kept there. */
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "support/files.h"
#include "support/harness.h"

namespace {

const char kProgram[] = "C:\\Program Files\\Mirabeam\\mirabeam.exe";
const char kShipped[] = "C:\\Program Files\\Mirabeam\\mirabeam.INI";
const char kAnimax[] = "C:\\Animax";
const std::string kUsers =
    "[AUX2]\r\nActionMain=NewSettings Open MINE.AIR\r\n[CD]\r\nREMOTEKEYS=1\r\n";
const std::string kPlain = "[CD]\r\nActionMain=Program Open C:\\CD.EXE\r\n";
const char kSwitch[] = "NewSettings Open MIRABEAM.AIR NoBar  \"\"";

/* The file's bytes, "(missing)" when it cannot be read. */
std::string FileText(const std::string &path)
{
    bool found = false;
    std::string text = ReadWholeFile(path, &found);
    return found ? text : "(missing)";
}

void WriteText(const std::string &path, const std::string &text)
{
    ASSERT_TRUE(WriteWholeFile(path, text)) << path;
}

std::string Animax(const char *name) { return std::string(kAnimax) + "\\" + name; }

std::string UserIni()
{
    char path[MAX_PATH] = "";
    EXPECT_TRUE(SHGetSpecialFolderPathA(0, path, CSIDL_APPDATA, FALSE));
    return std::string(path) + "\\Mirabeam\\mirabeam.INI";
}

/* The other user's INI file as the uninstall sees it: the profile folder
 * named by the user, beside the running user's. */
std::string OtherUsersIni()
{
    const char *user = getenv("MIRABEAM_OTHER_USER");
    char profile[MAX_PATH] = "";
    GetEnvironmentVariableA("USERPROFILE", profile, sizeof profile);
    std::string folder = profile;
    folder = folder.substr(0, folder.rfind('\\'));
    return folder + "\\" + (user ? user : "?") + "\\AppData\\Roaming\\Mirabeam\\mirabeam.INI";
}

/* Every box of pid answered with button until the process ends; their texts. */
std::string BoxesUntilExit(HANDLE process, DWORD pid, int button, int *code)
{
    std::string texts;
    bool ended = WaitFor([&] {
        HWND box = FindMessageBox(pid);
        if (box) {
            texts += MessageBoxText(box) + "\n";
            AnswerMessageBox(box, button);
        }
        return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    }, 20000);
    DWORD exit_code = (DWORD)-1;
    if (ended)
        GetExitCodeProcess(process, &exit_code);
    *code = (int)exit_code;
    return texts;
}

}  // namespace

TEST(UserRun, SettingsGoToTheUsersOwnFolderAndExitSavesThemThere)
{
    ASSERT_FALSE(PrefixIsWindows9x());
    ASSERT_TRUE(CreateFileA(kShipped, GENERIC_WRITE, 0, 0, OPEN_EXISTING, 0, 0) ==
                INVALID_HANDLE_VALUE)
        << "the program's folder must be closed to this user";
    const std::string shipped = FileText(kShipped);
    ASSERT_TRUE(CreateDirectoryA(kAnimax, 0) || GetLastError() == ERROR_ALREADY_EXISTS);
    WriteText(Animax("ANIRPLAY.INI"), "[General]\r\nStartupSettingsName=" + Animax("default.AIR") + "\r\n");
    WriteText(Animax("default.AIR"), kUsers);
    WriteText(Animax("plain.AIR"), kPlain);
    ASSERT_TRUE(WriteProfileStringA("AnIR", "Directory", "C:\\Animax\\"));
    WriteProfileStringA(0, 0, 0);

    DWORD pid = 0;
    HANDLE process = StartProcess(kProgram, "", &pid);
    ASSERT_TRUE(process);
    EXPECT_EQ("The Animax software must be loaded for the remote support.\n\nStart the Animax "
              "software now?",
              ExpectMessageBox(pid, IDNO, 20000))
        << "its first box";
    ASSERT_TRUE(WaitFor([&] { return FindMainWindow(pid) != 0; }, 20000));
    const std::string ini = UserIni();
    EXPECT_NE("(missing)", FileText(ini)) << "settings started from those beside the program";
    std::string switched = FileText(Animax("default.AIR"));
    EXPECT_NE(std::string::npos, switched.find(kSwitch)) << switched;

    PostMessageA(FindMainWindow(pid), WM_COMMAND, 112, 0);
    int code = -1;
    EXPECT_EQ("", BoxesUntilExit(process, pid, IDOK, &code)) << "Exit says nothing";
    EXPECT_EQ(0, code);
    CloseHandle(process);

    const std::string saved = FileText(ini);
    printf("settings of this user: %s (%u bytes)\n", ini.c_str(), (unsigned)saved.size());
    EXPECT_NE(std::string::npos, saved.find("RemoteType=4")) << saved;
    EXPECT_NE(std::string::npos, saved.find("PrefPlayer=")) << "saved on Exit: " << saved;
    EXPECT_NE(std::string::npos, saved.find("[Animax Originals]")) << saved;
    EXPECT_NE(std::string::npos, saved.find("default.AIR=1:NewSettings Open MINE.AIR")) << saved;
    EXPECT_EQ(shipped, FileText(kShipped)) << "the program's own copy is as it came";
}

/* Run by another user (the prefix's owner): the notes kept in the first
 * user's folder are found and put back, and the clean-up without notes
 * leaves the file they name alone. */
TEST(AdminUninstall, FindsTheOtherUsersNotesAndPutsThemBack)
{
    const std::string other_ini = OtherUsersIni();
    ASSERT_NE(std::string::npos, FileText(other_ini).find("[Animax Originals]")) << other_ini;
    ASSERT_NE(other_ini, UserIni()) << "another user";
    DWORD pid = 0;
    HANDLE process = StartProcess(kProgram, "uninstall", &pid);
    ASSERT_TRUE(process);
    int code = -1;
    const std::string told = BoxesUntilExit(process, pid, IDOK, &code);
    CloseHandle(process);
    EXPECT_EQ(0, code) << told;
    EXPECT_NE(std::string::npos, told.find("Animax AUX2 keys put back as noted in " + other_ini))
        << told;
    EXPECT_EQ(kUsers, FileText(Animax("default.AIR"))) << "the user's own AUX2 action is back";
    EXPECT_EQ(kPlain, FileText(Animax("plain.AIR")));
    EXPECT_EQ("(missing)", FileText(Animax("mirabeam.AIR")));
    EXPECT_EQ(std::string::npos, FileText(other_ini).find("[Animax Originals]")) << "notes done with";
}
