/* Test set-up of what other makers' installers leave behind: the players'
 * registry entries and program files, and the decoder rows' drivers,
 * libraries and keys. Everything a TestInstall creates is removed again by
 * its destructor (registry keys from the outermost one it created, files,
 * then folders). */
#ifndef MIRABEAM_TEST_INSTALLERS_H
#define MIRABEAM_TEST_INSTALLERS_H

#include <windows.h>
#include <string>
#include <vector>

class TestInstall {
public:
    TestInstall() = default;
    ~TestInstall();
    TestInstall(const TestInstall &) = delete;
    TestInstall &operator=(const TestInstall &) = delete;

    /* Creates the key (and its missing parents); null on failure. The key
     * is closed by the caller. */
    HKEY createKey(HKEY root, const std::string &key);
    void setString(HKEY root, const std::string &key, const char *name, const std::string &value);
    /* A REG_SZ value written without its terminating zero, as some
     * installers do, or longer than any path buffer. */
    void setRawString(HKEY root, const std::string &key, const char *name, const std::string &bytes);

    /* A folder (created if missing); removed at the end once it is empty. */
    std::string makeDir(const std::string &path);
    bool copyFile(const std::string &from, const std::string &to);
    bool writeFile(const std::string &path, const std::string &content);
    /* Deletes a file now (it is forgotten). */
    void removeFile(const std::string &path);

private:
    struct OwnedKey {
        HKEY root;
        std::string key;
    };
    std::vector<OwnedKey> keys_;
    std::vector<std::string> files_;
    std::vector<std::string> dirs_;
};

/* A file of the support folder (stand-ins built there). */
std::string SupportFile(const char *name);

/* Registry locations the player discovery reads (under HKEY_LOCAL_MACHINE). */
#define TEST_APP_PATHS_KEY "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
#define TEST_UNINSTALL_KEY "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
#define TEST_WINAMP_OPEN_KEY "SOFTWARE\\Classes\\Winamp.File\\shell\\open\\command"

/* Installer entries, each written exactly as given. */
void RegisterAppPath(TestInstall &install, const char *executable, const std::string &value);
void RegisterWinAmpOpenCommand(TestInstall &install, const std::string &command);
void RegisterUninstallString(TestInstall &install, const char *entry, const std::string &command);

/* The player stand-in copied into folder under file_name (for example
 * "WINAMP.EXE"); returns the copy's path, "" on failure. */
std::string InstallPlayerProgram(TestInstall &install, const std::string &folder,
                                 const char *file_name);

/* A complete install of the player whose program is file_name, registered
 * the way its installer does: App Paths for most players, the "YOURAPP.EXE"
 * entry for "STATION.EXE" (the setup program's path beside it), the open
 * command for "WINAMP.EXE", the "Mpact" UninstallString for "ECENTER.EXE"
 * (program in folder\ecenter\). Returns the program's path. */
std::string InstallPlayerAsInstaller(TestInstall &install, const std::string &folder,
                                     const char *file_name);

/* Decoder rows' environments. */
/* "Home" of the "Encore" / "Encore2" driver set pointing at folder, with the
 * navigator library CTDVDNAV.DLL there when navigator is set. */
void InstallCreativeDriverSet(TestInstall &install, const char *driver_set,
                              const std::string &folder, bool navigator);
void InstallCineMasterEngine(TestInstall &install);
/* The Mpact2 server key with its value (written as given; empty = key only). */
void InstallMpact2Server(TestInstall &install, const std::string &value);
/* The Hollywood+ library "sdudf.dll" (a DLL that loads) copied into folder. */
void InstallHollywoodLibrary(TestInstall &install, const std::string &folder);
/* The VxD stand-in (a DLL with a DeviceIoControl export) copied into folder as
 * file_name ("ctencore.vxd" or "avvxp524.vxd"). Wine loads it for
 * \\.\<file_name> only in Windows 98 mode. */
void InstallVxdStandIn(TestInstall &install, const std::string &folder, const char *file_name);
/* Runs programs of this file name (for example "MIRABEAM.EXE") in Wine's
 * Windows 98 mode. */
void UseWindows98For(TestInstall &install, const char *exe_name);

#endif
