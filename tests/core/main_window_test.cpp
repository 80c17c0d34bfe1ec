/* The main window's procedure in-process: its system menu and activation.
 * The class is a copy of "DIALOG" with the main window's slots, under a name
 * of its own so that no hook or second instance takes it for the program. */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "app/main_window.h"
#include "core/contract.h"
#include "ui/page.h"

namespace {

const char TEST_MAIN_CLASS[] = "MainWindowUnderTest";

/* One main window for the whole run: destroying it would run the shutdown. */
HWND MainWindowUnderTest()
{
    static HWND window;
    if (window)
        return window;
    InitCommonControls();
    HINSTANCE instance = GetModuleHandleA(0);
    if (!RegisterToolkitClasses(instance, 0))
        return 0;
    WNDCLASSA wc;
    if (!GetClassInfoA(instance, "DIALOG", &wc))
        return 0;
    wc.cbWndExtra = MAIN_WINDOW_EXTRA;
    wc.lpszClassName = TEST_MAIN_CLASS;
    wc.hInstance = instance;
    if (!RegisterClassA(&wc))
        return 0;
    window = CreateWindowExA(0, TEST_MAIN_CLASS, "Mirabeam", WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                             MAIN_WIDTH, MAIN_HEIGHT, 0, 0, instance, &MainPage);
    return window;
}

bool Grayed(HMENU menu, UINT command)
{
    return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

}  // namespace

TEST(MainWindow, SystemMenuShowsMaximizeAndSizeGrayed)
{
    HWND window = MainWindowUnderTest();
    ASSERT_NE(nullptr, window);
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(nullptr, menu);
    for (UINT message : {WM_INITMENU, WM_INITMENUPOPUP}) {
        for (UINT command : {SC_MAXIMIZE, SC_SIZE, SC_MINIMIZE, SC_CLOSE})
            EnableMenuItem(menu, command, MF_BYCOMMAND | MF_ENABLED);
        EXPECT_EQ(0, SendMessageA(window, message, (WPARAM)menu, MAKELPARAM(0, TRUE)));
        EXPECT_TRUE(Grayed(menu, SC_MAXIMIZE)) << message;
        EXPECT_TRUE(Grayed(menu, SC_SIZE)) << message;
        EXPECT_FALSE(Grayed(menu, SC_MINIMIZE)) << message;
        EXPECT_FALSE(Grayed(menu, SC_CLOSE)) << message;
    }
}

/* Activation gets the platform's default handling (the window takes the
 * keyboard focus); only activation while minimized restores the window. */
TEST(MainWindow, ActivationTakesTheFocusAndRestoresAMinimizedWindow)
{
    HWND window = MainWindowUnderTest();
    ASSERT_NE(nullptr, window);
    ShowWindow(window, SW_SHOWNORMAL);
    SetFocus(0);
    SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_EQ(window, GetFocus());
    EXPECT_FALSE(IsIconic(window));

    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    EXPECT_EQ(0, SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    ShowWindow(window, SW_HIDE);
}
