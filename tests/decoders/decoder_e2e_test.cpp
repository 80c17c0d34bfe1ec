/* The whole program's decoder detection with the Creative drivers, which
 * open only in Windows 98 mode, and a chosen decoder that is missing. */
#include <gtest/gtest.h>
#include <windows.h>
#include <ctype.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"

namespace {

typedef std::vector<std::string> Names;

// Control identifiers of the two combo boxes in the program's main window.
enum { DECODER_COMBO = 11, PLAYER_COMBO = 12 };

/* Item texts of a combo box of another process. Wine hands them across
 * processes in the box's own (wide) form, so they are asked for as such. */
Names ComboItems(HWND combo)
{
    Names items;
    int count = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT takes no buffer size, so item texts must stay under 256 characters. The
        // zeroed buffers give an empty text if the message fails.
        WCHAR wide[256] = L"";
        SendMessageW(combo, CB_GETLBTEXT, i, (LPARAM)wide);
        char text[256] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, 0, 0);
        items.push_back(text);
    }
    return items;
}

// One set of installed drivers and software with the outcome it must give. The decoder number is
// checked both as the combo box position and as the PrefDecoder value in the INI file.
struct Win98Case {
    const char *what;
    std::vector<const char *> drivers; /* VxD file names beside the program */
    bool navigator;                    /* "Encore" set with CTDVDNAV.DLL   */
    int decoder;
    Names players;
};

class Win98DetectionTest : public ::testing::TestWithParam<Win98Case> {};

// Sets up the Windows 98 mode, the drivers and the software, starts the program and reads the
// result from its combo boxes. The same decoder number must then appear in the INI file.
TEST_P(Win98DetectionTest, CreativeDriversDecideTheDxr2)
{
    const Win98Case &c = GetParam();
    TestInstall install;
    UseWindows98For(install, "MIRABEAM.EXE");
    Mirabeam program;
    for (const char *driver : c.drivers)
        InstallVxdStandIn(install, program.dir().path(), driver);
    if (c.navigator)
        InstallCreativeDriverSet(install, "Encore", program.dir().file("encore"), true);

    ASSERT_TRUE(program.start());
    HWND decoders = program.control(DECODER_COMBO);
    EXPECT_EQ(c.decoder, (int)SendMessageA(decoders, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(c.players, ComboItems(program.control(PLAYER_COMBO)));
    // An empty text means that no message box came up within 200 ms.
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 200));
    EXPECT_EQ(0, program.exitNormally());
    // Read only after the exit, when the program has saved its settings.
    std::string ini = program.dir().read("MIRABEAM.INI");
    EXPECT_NE(std::string::npos, ini.find("PrefDecoder=" + std::to_string(c.decoder))) << ini;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, Win98DetectionTest,
    ::testing::Values(
        Win98Case{"first driver, older software", {"ctencore.vxd"}, false, 1,
                  {"None", "Creative Encore V1.x/V2.x"}},
        Win98Case{"first driver, newer software", {"ctencore.vxd"}, true, 1,
                  {"None", "Creative Encore V3.x/V4.x", "Creative PlayCenter"}},
        Win98Case{"second driver only", {"avvxp524.vxd"}, false, 1,
                  {"None", "Creative Encore V1.x/V2.x"}},
        Win98Case{"no driver, no software", {}, false, 0,
                  {"None", "Creative PlayCenter", "WinAmp"}}),
    [](const ::testing::TestParamInfo<Win98Case> &info) {
        // Googletest accepts only letters, digits and underscores in these names: "second driver
        // only" becomes "seconddriveronly".
        std::string name;
        // The cast is needed because isalnum is undefined for negative char values.
        for (const char *p = info.param.what; *p; ++p)
            if (isalnum((unsigned char)*p))
                name += *p;
        return name;
    });

TEST(DecoderChoice, MissingChosenDecoderWarnsAndIsSavedAsNone)
{
    // Both detections are off, so the saved positions are used: decoder 4, which is not installed,
    // and player 1.
    Mirabeam program("[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=4\r\nDetectPlayer=0\r\n"
                     "PrefPlayer=1\r\n");
    ASSERT_TRUE(program.launch(""));
    // The warning comes up before the main window, so it is answered first and the window awaited
    // afterwards.
    EXPECT_EQ("Unable to find decoder 'RealMagic Hollywood+'",
              ExpectMessageBox(program.pid(), IDOK, 10000));
    ASSERT_TRUE(program.waitWindow(10000));
    EXPECT_EQ(0, (int)SendMessageA(program.control(DECODER_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(0, (int)SendMessageA(program.control(PLAYER_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_EQ("", ExpectMessageBox(program.pid(), IDOK, 200)) << "no player warning";
    EXPECT_EQ(0, program.exitNormally());
    std::string ini = program.dir().read("MIRABEAM.INI");
    EXPECT_NE(std::string::npos, ini.find("PrefDecoder=0")) << ini;
    // The player position is dropped together with the decoder, as it counted within another
    // decoder's list.
    EXPECT_NE(std::string::npos, ini.find("PrefPlayer=0")) << ini;
}

}  // namespace
