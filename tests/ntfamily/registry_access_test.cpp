/* The access that every registry open asks for. An ordinary user on the NT
 * family may read HKEY_LOCAL_MACHINE but not write it, so a key opened for
 * all access only to be read makes installed players and decoders count as
 * absent for him. Wine's test user is an administrator, so the masks asked
 * for are checked, not the refusal. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "core/settings.h"
#include "decoders/decoder_opens.h"
#include "players/catalogue.h"
#include "players/player_control.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/registry_log.h"
#include "ui/settings_pages.h"

namespace {

const char kOwnKey[] = "SOFTWARE\\MirabeamAccessTest";

bool ReadsOnly(REGSAM access)
{
    const REGSAM writing = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE |
                           WRITE_DAC | WRITE_OWNER;
    return (access & writing) == 0;
}

TEST(RegistryAccess, KeysThatAreOnlyReadAreOpenedForReading)
{
    ScratchDir dir;
    TestInstall install;
    for (int i = 1; i < PLAYER_COUNT; ++i)
        InstallPlayerAsInstaller(install, dir.path() + "\\player" + std::to_string(i),
                                 PlayerCatalogue[i].executable);
    InstallCreativeDriverSet(install, "Encore", dir.path() + "\\drivers", false);
    InstallCineMasterEngine(install);
    InstallMpact2Server(install, "Both");
    /* A key of its own stands for the Run key of the Program page, which
     * other tests use. */
    install.setString(HKEY_LOCAL_MACHINE, kOwnKey, RUN_VALUE_NAME, "C:\\mirabeam.exe");

    RegistryLog log;
    for (int i = 1; i < PLAYER_COUNT; ++i)
        EXPECT_EQ(1, IsPlayerInstalled(i)) << PlayerCatalogue[i].name;
    EXPECT_EQ(1, OpenCineMaster());
    CloseCineMaster();
    EXPECT_EQ(1, OpenMpact2());
    CloseMpact2();
    EXPECT_TRUE(GetMachineValue(kOwnKey, RUN_VALUE_NAME) != 0);
    EXPECT_TRUE(GetMachinePath("SOFTWARE\\Creative Tech\\PC-DVD\\Encore\\Drivers", "Home",
                               "DVD1.UX") != 0);

    const std::string reached[] = {
        "HKLM\\" TEST_APP_PATHS_KEY "WINAMP.EXE",
        "HKLM\\" TEST_APP_PATHS_KEY "YOURAPP.EXE",
        "HKLM\\" TEST_WINAMP_OPEN_KEY,
        "HKLM\\" TEST_UNINSTALL_KEY "Mpact",
        "HKLM\\" CINEMASTER_CONFIG_KEY,
        "HKCR\\" MPACT2_SERVER_KEY,
        std::string("HKLM\\") + kOwnKey,
    };
    for (const std::string &key : reached)
        EXPECT_FALSE(log.opensUnder(key).empty()) << key << " was not read: the check saw nothing";
    for (const RegistryOpen &open : log.opens()) {
        EXPECT_FALSE(open.create) << open.key;
        EXPECT_TRUE(ReadsOnly(open.access)) << open.key << " opened with " << AccessName(open.access);
        EXPECT_EQ((REGSAM)KEY_QUERY_VALUE, open.access) << open.key << ": a value is all it reads";
    }

    /* What the program writes still asks for writing. */
    log.clear();
    EXPECT_EQ(1, SetMachineValue(kOwnKey, RUN_VALUE_NAME, "C:\\other.exe"));
    EXPECT_EQ(1, DeleteMachineValue(kOwnKey, RUN_VALUE_NAME));
    ASSERT_EQ(2u, log.opens().size());
    for (const RegistryOpen &open : log.opens())
        EXPECT_EQ((REGSAM)KEY_ALL_ACCESS, open.access) << open.key;
}

}  // namespace
