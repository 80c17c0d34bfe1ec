/*
 * Builds the registry keys, folders and files of an installed player or decoder and keeps a record
 * for undoing them. The Install and Register functions hold no state of their own: they pass their
 * work to the TestInstall they are given, whose lists the destructor walks backwards. That object
 * must therefore live as long as the test needs the set-up.
 */
#include "support/installers.h"

#include "decoders/decoder_opens.h"
#include "support/harness.h"

static bool KeyExists(HKEY root, const std::string &key)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

TestInstall::~TestInstall()
{
    // Counts an unsigned index down safely past zero: two files give 1, then 0, and an empty list
    // skips the loop.
    for (size_t i = files_.size(); i-- > 0;) {
        SetFileAttributesA(files_[i].c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(files_[i].c_str());
    }
    // Files are gone by now, and the newest folder goes first, so a nested folder is removed
    // before its parent. A folder with other content stays.
    for (size_t i = dirs_.size(); i-- > 0;)
        RemoveDirectoryA(dirs_[i].c_str());
    for (size_t i = keys_.size(); i-- > 0;)
        DeleteRegTree(keys_[i].root, keys_[i].key.c_str());
}

HKEY TestInstall::createKey(HKEY root, const std::string &key)
{
    /* Remember the outermost key that does not exist yet. */
    for (size_t end = 0; end != std::string::npos;) {
        // Tries ever longer prefixes. For "SOFTWARE\A\B" with only "SOFTWARE" present, the second
        // step records "SOFTWARE\A", whose removal takes B along. When the full key exists
        // already, nothing is recorded and the destructor leaves it alone.
        end = key.find('\\', end + 1);
        std::string prefix = key.substr(0, end);
        if (!KeyExists(root, prefix)) {
            // Recorded before the creation, so parents left by a failed attempt are removed too.
            keys_.push_back({root, prefix});
            break;
        }
    }
    HKEY handle = 0;
    if (RegCreateKeyExA(root, key.c_str(), 0, 0, 0, KEY_ALL_ACCESS, 0, &handle, 0) != ERROR_SUCCESS)
        return 0;
    return handle;
}

void TestInstall::setRawString(HKEY root, const std::string &key, const char *name,
                               const std::string &bytes)
{
    HKEY handle = createKey(root, key);
    if (!handle)
        return;
    RegSetValueExA(handle, name, 0, REG_SZ, (const BYTE *)bytes.data(), (DWORD)bytes.size());
    RegCloseKey(handle);
}

void TestInstall::setString(HKEY root, const std::string &key, const char *name,
                            const std::string &value)
{
    // The extra byte is the terminating zero, so "abc" is stored as 4 bytes.
    setRawString(root, key, name, std::string(value.c_str(), value.size() + 1));
}

std::string TestInstall::makeDir(const std::string &path)
{
    // A folder that already existed is not recorded and so survives the test. Only one level is
    // created; the parent must exist.
    if (CreateDirectoryA(path.c_str(), 0))
        dirs_.push_back(path);
    return path;
}

bool TestInstall::copyFile(const std::string &from, const std::string &to)
{
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
        return false;
    // An existing target is overwritten and recorded as well, so it is gone after the test.
    files_.push_back(to);
    return true;
}

bool TestInstall::writeFile(const std::string &path, const std::string &content)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, 0, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Recorded before writing, so a partly written file is also removed.
    files_.push_back(path);
    DWORD written = 0;
    bool ok = WriteFile(file, content.data(), (DWORD)content.size(), &written, 0) &&
              written == content.size();
    CloseHandle(file);
    return ok;
}

void TestInstall::removeFile(const std::string &path)
{
    DeleteFileA(path.c_str());
    // Ignores case, as Windows file names do. Stepping back after erase makes the loop look at the
    // entry that moved into the gap; at index 0 the unsigned wrap is undone by the next increment.
    for (size_t i = 0; i < files_.size(); ++i)
        if (lstrcmpiA(files_[i].c_str(), path.c_str()) == 0)
            files_.erase(files_.begin() + i--);
}

std::string SupportFile(const char *name) { return SupportDir() + "\\" + name; }

void RegisterAppPath(TestInstall &install, const char *executable, const std::string &value)
{
    // A null value name sets the key's default value.
    install.setString(HKEY_LOCAL_MACHINE, std::string(TEST_APP_PATHS_KEY) + executable, 0, value);
}

void RegisterWinAmpOpenCommand(TestInstall &install, const std::string &command)
{
    install.setString(HKEY_LOCAL_MACHINE, TEST_WINAMP_OPEN_KEY, 0, command);
}

void RegisterUninstallString(TestInstall &install, const char *entry, const std::string &command)
{
    install.setString(HKEY_LOCAL_MACHINE, std::string(TEST_UNINSTALL_KEY) + entry,
                      "UninstallString", command);
}

std::string InstallPlayerProgram(TestInstall &install, const std::string &folder,
                                 const char *file_name)
{
    install.makeDir(folder);
    std::string path = folder + "\\" + file_name;
    return install.copyFile(SupportFile("player_standin.exe"), path) ? path : "";
}

std::string InstallPlayerAsInstaller(TestInstall &install, const std::string &folder,
                                     const char *file_name)
{
    std::string name = file_name;
    // These comparisons are case-sensitive: "winamp.exe" would take the general App Paths route at
    // the end.
    if (name == "STATION.EXE") {
        std::string path = InstallPlayerProgram(install, folder, file_name);
        // The entry names a setup.exe beside the program; no such file is created here.
        RegisterAppPath(install, "YOURAPP.EXE", folder + "\\setup.exe");
        return path;
    }
    if (name == "WINAMP.EXE") {
        std::string path = InstallPlayerProgram(install, folder, file_name);
        RegisterWinAmpOpenCommand(install, "\"" + path + "\" \"%1\"");
        return path;
    }
    if (name == "ECENTER.EXE") {
        // The outer folder has to come first, since makeDir cannot create two levels at once.
        install.makeDir(folder);
        std::string path = InstallPlayerProgram(install, folder + "\\ecenter", "ecenter.exe");
        RegisterUninstallString(install, "Mpact",
                                "C:\\WINDOWS\\IsUninst.exe -f\"" + folder + "\\Uninst.isu\"");
        return path;
    }
    std::string path = InstallPlayerProgram(install, folder, file_name);
    RegisterAppPath(install, file_name, path);
    return path;
}

void InstallCreativeDriverSet(TestInstall &install, const char *driver_set,
                              const std::string &folder, bool navigator)
{
    install.makeDir(folder);
    install.setString(HKEY_LOCAL_MACHINE,
                      std::string("SOFTWARE\\Creative Tech\\PC-DVD\\") + driver_set + "\\Drivers",
                      "Home", folder);
    if (navigator)
        install.writeFile(folder + "\\CTDVDNAV.DLL", "navigator library stand-in");
}

void InstallCineMasterEngine(TestInstall &install)
{
    // The key itself is the whole set-up: no value is written, and the handle is closed at once.
    HKEY key = install.createKey(HKEY_LOCAL_MACHINE, CINEMASTER_CONFIG_KEY);
    if (key)
        RegCloseKey(key);
}

void InstallMpact2Server(TestInstall &install, const std::string &value)
{
    std::string key = std::string("SOFTWARE\\Classes\\") + MPACT2_SERVER_KEY;
    if (value.empty()) {
        HKEY handle = install.createKey(HKEY_LOCAL_MACHINE, key);
        if (handle)
            RegCloseKey(handle);
        return;
    }
    install.setString(HKEY_LOCAL_MACHINE, key, MPACT2_VALUE, value);
}

void InstallHollywoodLibrary(TestInstall &install, const std::string &folder)
{
    install.makeDir(folder);
    install.copyFile(SupportFile("sdudf.dll"), folder + "\\sdudf.dll");
}

void InstallVxdStandIn(TestInstall &install, const std::string &folder, const char *file_name)
{
    install.makeDir(folder);
    install.copyFile(SupportFile("vxd_standin.vxd"), folder + "\\" + file_name);
}

void UseWindows98For(TestInstall &install, const char *exe_name)
{
    install.setString(HKEY_CURRENT_USER, std::string("Software\\Wine\\AppDefaults\\") + exe_name,
                      "Version", "win98");
}
