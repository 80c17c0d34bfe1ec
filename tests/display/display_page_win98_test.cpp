/* The Display page on Windows 98 without inpout32.dll: choosing a port shows
 * no box, and the display on that port runs on the program's own port
 * instructions, which the port catcher carries out on the simulated
 * display. mirabeam.exe runs in Windows 98 mode by its AppDefaults entry,
 * whatever the prefix's version. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"
#include "support/lcd_standin/lcd_board_view.h"
#include "tests/display/port_catcher_hook.h"

namespace {

enum { TAB_DISPLAY = 2, PORT_COMBO = 401, PLAYER_STATUS = 1214 };

TEST(DisplayPageWindows98, ChoosingAPortWithoutPortLibraryRunsOnDirectPortIo)
{
    LcdBoardView lcd;
    ASSERT_TRUE(lcd.loaded()) << "inpout32.dll stand-in not found";
    lcd.configure(2, 2, 16, false);  /* reads 0xFF, as Wine's emulated port does */
    TestInstall install;
    UseWindows98For(install, "MIRABEAM.EXE");
    PortCatcher catcher;
    ASSERT_TRUE(catcher.set());
    Mirabeam program("[Preferences]\r\nDisplayPort=0\r\nDisplayLines=1\r\n");
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(ShowTab(program, TAB_DISPLAY));
    HWND page = program.page();
    ASSERT_TRUE(page);
    EXPECT_EQ(0u, lcd.board().display[1].counters.port_writes) << "no display while off";

    /* LPT2 chosen as the user does; the send returns once it is handled,
     * and a box would hold it for 5 s. */
    HWND combo = GetDlgItem(page, PORT_COMBO);
    SendToProgram(combo, CB_SETCURSEL, 2, 0);
    SendToProgram(page, WM_COMMAND, MAKEWPARAM(PORT_COMBO, CBN_SELCHANGE), (LPARAM)combo);
    HWND box = FindMessageBox(program.pid());
    EXPECT_EQ(0, box) << MessageBoxText(box);
    ASSERT_TRUE(WaitFor([&] { return lcd.display(2).display_on; })) << "LPT2's display was not started";

    PostMessageA(program.window(), PLAYER_STATUS, 0, 3);
    PostMessageA(program.window(), PLAYER_STATUS, 1, 12);
    PostMessageA(program.window(), PLAYER_STATUS, 2, 0x01020300);
    PostMessageA(program.window(), PLAYER_STATUS, 3, 2);
    const std::vector<std::string> expected = {" TI CH   TIME   ", std::string(" 03 12\x01") + "01:02:03 "};
    bool shown = WaitFor([&] { return lcd.line(2, 0) == expected[0] && lcd.line(2, 1) == expected[1]; });
    EXPECT_TRUE(shown) << "LPT2 shows [" << lcd.line(2, 0) << "] [" << lcd.line(2, 1) << "]";
    Hd44780 lpt2 = lcd.display(2);
    EXPECT_EQ(0, memcmp(lpt2.cgram, "\x10\x18\x1C\x1E\x1C\x18\x10\x00", 8)) << "glyphs loaded";
    EXPECT_EQ(0u, lpt2.fault_flags) << lpt2.first_fault;
    EXPECT_EQ(0u, lcd.display(1).counters.port_writes) << "LPT1 untouched";
    EXPECT_EQ(0u, lcd.board().stray_writes);

    EXPECT_EQ(0, program.exitNormally());
    EXPECT_FALSE(lcd.display(2).display_on) << "QuitProgram switches the display off";
    char value[16];
    GetPrivateProfileStringA("Preferences", "DisplayPort", "", value, sizeof value,
                             program.iniPath().c_str());
    EXPECT_STREQ("2", value);
}

}  // namespace
