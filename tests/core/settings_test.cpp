#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "support/harness.h"
#include "support/import_patch.h"

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        strcpy(iniPath, dir.file("MIRABEAM.INI").c_str());
        // No expected value is 12345, so a variable that a load leaves untouched shows up.
        for (int i = 0; i < SETTINGS_COUNT; ++i)
            *SettingsTable[i].variable = 12345;
    }
    std::string Value(const char *key)
    {
        char text[64];
        GetPrivateProfileStringA(SETTINGS_SECTION, key, "<none>", text, sizeof text, iniPath);
        return text;
    }
    ScratchDir dir;
};

TEST_F(SettingsFile, NoFileGivesDefaultsAndSaveWritesAllNineteenKeys)
{
    LoadSettings();
    for (int i = 0; i < SETTINGS_COUNT; ++i) {
        const char *key = SettingsTable[i].key;
        bool one = !strcmp(key, "AutoRefresh") || !strcmp(key, "RestartPlayer") ||
                   !strcmp(key, "DetectDecoder") || !strcmp(key, "DetectPlayer") ||
                   !strcmp(key, "DisplayName");
        int expected = !strcmp(key, "DisplayBaud")   ? 19200
                       : !strcmp(key, "OsdSeconds")  ? 25
                       : !strcmp(key, "OsdPosition") ? 1
                       : one                         ? 1
                                                     : 0;
        EXPECT_EQ(expected, *SettingsTable[i].variable) << key;
    }
    EXPECT_EQ(0, RgbPresent);
    ASSERT_EQ(1, SaveSettings());

    char keys[2048];
    DWORD n = GetPrivateProfileStringA(SETTINGS_SECTION, 0, "", keys, sizeof keys, iniPath);
    int count = 0;
    for (const char *k = keys; k < keys + n && *k; k += strlen(k) + 1) {
        EXPECT_STRNE("RGB", k);
        ++count;
    }
    EXPECT_EQ(23, count) << "the nineteen keys, DisplayBaud, OsdPosition, OsdSeconds and DisplayName";
    EXPECT_EQ("1", Value("OsdPosition")) << "Bottom";
    EXPECT_EQ("25", Value("OsdSeconds")) << "2.5 s in tenths";
    EXPECT_EQ("1", Value("DisplayName"));
    EXPECT_EQ("1", Value("DetectPlayer"));
    EXPECT_EQ("0", Value("DisplayLines"));
}

TEST_F(SettingsFile, RgbSurvivesOnlyWhenItWasThere)
{
    // The value is 0 on purpose: presence must come from the key, not from a nonzero value.
    dir.write("MIRABEAM.INI", "[Preferences]\r\nRGB=0\r\n");
    LoadSettings();
    EXPECT_EQ(1, RgbPresent);
    EXPECT_EQ(0, RgbValue);
    // A new value shows that the save writes the variable rather than leaving the old text in
    // place.
    RgbValue = 7;
    ASSERT_EQ(1, SaveSettings());
    EXPECT_EQ("7", Value("RGB"));

    dir.write("MIRABEAM.INI", "[Preferences]\r\nRGB=-3\r\n");
    LoadSettings();
    EXPECT_EQ(0, RgbPresent);
    ASSERT_EQ(1, SaveSettings());
    EXPECT_EQ(0, RgbValue);
    EXPECT_EQ("-3", Value("RGB")) << "a negative RGB counts as absent and is left alone";
}

TEST_F(SettingsFile, HandEditedValuesLoadWithoutChecks)
{
    // Text without a leading number loads as 0, as does an empty value, and "7x" loads as 7. The
    // negative port and the large delay come through unchanged, and the port is saved back as it
    // was.
    dir.write("MIRABEAM.INI",
              "[Preferences]\r\nRemoteType=abc\r\nPort=-4\r\nStartupDelay=99\r\n"
              "TVSystem=7x\r\nDisplayPort=\r\n");
    LoadSettings();
    EXPECT_EQ(0, RemoteType);
    EXPECT_EQ(-4, Port);
    EXPECT_EQ(99, StartupDelay);
    EXPECT_EQ(7, TVSystem);
    EXPECT_EQ(0, DisplayPort);
    ASSERT_EQ(1, SaveSettings());
    EXPECT_EQ("-4", Value("Port"));
}

TEST_F(SettingsFile, SaveReportsFailure)
{
    // The parent folder does not exist, and a profile write creates the file but not its folder.
    strcpy(iniPath, (dir.path() + "\\missing-folder\\MIRABEAM.INI").c_str());
    LoadSettings();
    EXPECT_EQ(0, SaveSettings());
}

/* Profile writes as the product makes them: the flush is the call with no
 * section, key or value. */
struct ProfileWrite {
    bool flush;
    std::string file;
};
static std::vector<ProfileWrite> profileWrites;
typedef BOOL(WINAPI *WriteProfileProc)(LPCSTR, LPCSTR, LPCSTR, LPCSTR);
static WriteProfileProc systemWriteProfile;
// Stands in for the imported function, so it must keep the WINAPI calling convention and the same
// parameters. It logs the call and passes it on, so the file is still written and the real result
// reaches the caller.
static BOOL WINAPI LoggedWriteProfile(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    // A std::string cannot be built from a null pointer, so a missing file name is logged as
    // empty.
    profileWrites.push_back({!section && !key && !value, file ? file : ""});
    return systemWriteProfile(section, key, value, file);
}

/* Windows 9x caches profile writes and the shutdown follows at once: what
 * SaveSettings wrote is flushed, also when a write failed. */
TEST_F(SettingsFile, SaveFlushesTheFileAfterItsWrites)
{
    systemWriteProfile = (WriteProfileProc)ReplaceImport(
        "kernel32.dll", "WritePrivateProfileStringA", (void *)LoggedWriteProfile);
    ASSERT_TRUE(systemWriteProfile != 0);
    // The empty entry leaves the scratch folder itself, where writes succeed; the other names a
    // folder that does not exist.
    const char *const folders[] = {"", "\\missing-folder"};
    for (const char *folder : folders) {
        SCOPED_TRACE(*folder ? "failing write" : "writes succeed");
        strcpy(iniPath, (dir.path() + folder + "\\MIRABEAM.INI").c_str());
        LoadSettings();
        // Cleared after the load, so that the log holds only the calls of the save.
        profileWrites.clear();
        EXPECT_EQ(*folder ? 0 : 1, SaveSettings());
        ASSERT_GE(profileWrites.size(), 2u);
        EXPECT_FALSE(profileWrites.front().flush);
        EXPECT_TRUE(profileWrites.back().flush) << "the last call flushes";
        EXPECT_EQ(std::string(iniPath), profileWrites.back().file);
        // The bound i + 1 leaves out the last entry, which was checked as the flush above.
        for (size_t i = 0; i + 1 < profileWrites.size(); ++i)
            EXPECT_FALSE(profileWrites[i].flush) << "one flush, after the writes";
    }
    // Later tests must reach the system function directly again.
    RestoreImport((void *)LoggedWriteProfile, (void *)systemWriteProfile);
}

TEST(MachineValues, ReadWriteDeleteAndBounds)
{
    const char *key = "Software\\MirabeamTest";
    // Leftovers of an earlier run would make the checks for a missing key fail.
    DeleteRegTree(HKEY_LOCAL_MACHINE, key);
    EXPECT_EQ(nullptr, GetMachineValue(key, "Home"));
    EXPECT_EQ(0, SetMachineValue(key, "Home", "C:\\x")) << "the key is not created";

    SetRegString(HKEY_LOCAL_MACHINE, key, "Home", "C:\\Drivers");
    ASSERT_NE(nullptr, GetMachineValue(key, "Home"));
    EXPECT_STREQ("C:\\Drivers", GetMachineValue(key, "Home"));
    EXPECT_STREQ("C:\\Drivers\\DVD1.UX", GetMachinePath(key, "Home", "DVD1.UX"));
    // A folder stored with its backslash must not get a second one: both forms give the same path.
    SetRegString(HKEY_LOCAL_MACHINE, key, "Home", "C:\\Drivers\\");
    EXPECT_STREQ("C:\\Drivers\\DVD1.UX", GetMachinePath(key, "Home", "DVD1.UX"));

    // 259 characters and the zero fill 260 bytes exactly. One character more is refused as a
    // whole, not cut.
    std::string longest(259, 'a');
    SetRegString(HKEY_LOCAL_MACHINE, key, "Long", longest.c_str());
    ASSERT_NE(nullptr, GetMachineValue(key, "Long"));
    EXPECT_EQ(longest, GetMachineValue(key, "Long"));
    EXPECT_EQ(nullptr, GetMachinePath(key, "Long", "X")) << "would not fit 260 characters";
    SetRegString(HKEY_LOCAL_MACHINE, key, "Long", std::string(260, 'b').c_str());
    EXPECT_EQ(nullptr, GetMachineValue(key, "Long"));

    EXPECT_EQ(1, SetMachineValue(key, "Set", "text"));
    EXPECT_EQ("text", GetRegString(HKEY_LOCAL_MACHINE, key, "Set"));
    EXPECT_EQ(1, DeleteMachineValue(key, "Set"));
    // The value is already gone, and deleting a missing value reports 0.
    EXPECT_EQ(0, DeleteMachineValue(key, "Set"));
    DeleteRegTree(HKEY_LOCAL_MACHINE, key);
}

TEST(TempFilePath, OneBackslashAndLongFoldersRefused)
{
    char saved[1024];
    // The result is 0 when TMP is not set, which decides below between restoring and removing it.
    DWORD had = GetEnvironmentVariableA("TMP", saved, sizeof saved);
    ScratchDir dir;
    SetEnvironmentVariableA("TMP", dir.path().c_str());
    ASSERT_NE(nullptr, TempFilePath("MIRABEAM.DLL"));
    EXPECT_EQ(dir.path() + "\\MIRABEAM.DLL", TempFilePath("MIRABEAM.DLL"));
    SetEnvironmentVariableA("TMP", (dir.path() + "\\").c_str());
    EXPECT_EQ(dir.path() + "\\MIRABEAM.DLL", TempFilePath("MIRABEAM.DLL"));

    std::string deep = dir.path();
    // Each level adds 11 characters. From 250 on, the backslash and the 12 characters of the name
    // bring the path to at least 263, beyond MAX_PATH.
    while (deep.size() < 250) {
        deep += "\\abcdefghij";
        CreateDirectoryA(deep.c_str(), 0);
    }
    SetEnvironmentVariableA("TMP", deep.c_str());
    EXPECT_EQ(nullptr, TempFilePath("MIRABEAM.DLL"));
    // A null value removes the variable from the environment.
    SetEnvironmentVariableA("TMP", had ? saved : 0);
    // Goes from the deepest folder upwards, since a folder must be empty to be removed, and stops
    // at the scratch folder.
    while (deep.size() > dir.path().size()) {
        RemoveDirectoryA(deep.c_str());
        deep.resize(deep.rfind('\\'));
    }
}
