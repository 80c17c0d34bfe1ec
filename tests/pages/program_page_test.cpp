/* The Program page built in-process under a parent window: its controls,
 * the settings its check boxes and delay box edit, and the Run entry. */
#include <gtest/gtest.h>
#include <string.h>

#include "core/settings.h"
#include "support/harness.h"
#include "tests/pages/page_host.h"
#include "tests/pages/pages_files.h"
#include "ui/settings_pages.h"

namespace {

/* A row as the page must ask for it: class, id, position, size, text, style. */
struct ExpectedControl {
    const char *window_class;
    int id;
    int x, y, width, height;
    const char *text;  /* null: no text */
    DWORD style;
};

/* Every control that takes input is a tab stop; labels carry mnemonics
 * that do not clash with the main window's (D, L). */
const DWORD CHECK = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
const DWORD GROUP = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
const ExpectedControl programLayout[] = {
    {"BUTTON", 0, 10, 10, 280, 144, "Startup", GROUP},
    {"BUTTON", 20, 20, 28, 140, 16, "&Splash Screen", CHECK},
    {"BUTTON", 21, 20, 48, 140, 16, "Start &minimized", CHECK},
    {"BUTTON", 24, 20, 68, 140, 16, "Auto detect d&ecoder", CHECK},
    {"BUTTON", 25, 20, 88, 140, 16, "Auto detect pla&yer", CHECK},
    {"BUTTON", 22, 20, 108, 140, 16, "&Run at Windows startup", CHECK},
    {"COMBOBOX", 23, 164, 106, 40, 140, 0,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {"STATIC", 26, 210, 110, 76, 16, "seconds delay", WS_CHILD | WS_VISIBLE},
    {"BUTTON", 27, 20, 128, 140, 16, "Start player at s&tartup", CHECK},
    {"BUTTON", 0, 10, 170, 280, 64, "Settings", GROUP},
    {"BUTTON", 28, 20, 188, 260, 16, "Restart player &confirmation", CHECK},
};

/* Check box and the setting it mirrors. */
struct CheckSetting {
    int id;
    int *setting;
    const char *name;
};
const CheckSetting checkSettings[] = {
    {20, &SplashScreen, "SplashScreen"},   {21, &StartMinimized, "StartMinimized"},
    {24, &DetectDecoder, "DetectDecoder"}, {25, &DetectPlayer, "DetectPlayer"},
    {27, &StartupPlayer, "StartupPlayer"}, {28, &RestartPlayer, "RestartPlayer"},
};

class ProgramPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const CheckSetting &c : checkSettings)
            saved.push_back(*c.setting);
        savedDelay = StartupDelay;
    }
    void TearDown() override
    {
        for (size_t i = 0; i < saved.size(); ++i)
            *checkSettings[i].setting = saved[i];
        StartupDelay = savedDelay;
    }
    bool DelayControlsShown()
    {
        bool combo = Shown(host.control(23));
        bool label = Shown(host.control(26));
        EXPECT_EQ(combo, label) << "combo box and label show together";
        return combo && label;
    }
    std::string ExpectedRunCommand()
    {
        char module[MAX_PATH];
        GetModuleFileNameA(0, module, sizeof module);
        return "\"" + ShortPath(module) + "\" startup";
    }

    RunValueGuard runValue;  /* before the host: the page reads it */
    PageHost host;
    std::vector<int> saved;
    int savedDelay = 0;
};

}  // namespace

TEST_F(ProgramPageTest, ControlsAsTabled)
{
    HWND page = host.show(&ProgramPage);
    ASSERT_NE(nullptr, page);
    const std::vector<CreatedChild> &made = host.created();
    ASSERT_EQ(sizeof programLayout / sizeof programLayout[0], made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        const ExpectedControl &want = programLayout[i];
        const CreatedChild &got = made[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(want.window_class, got.window_class);
        EXPECT_EQ(want.id, got.id);
        EXPECT_EQ(want.x, got.x);
        EXPECT_EQ(want.y, got.y);
        EXPECT_EQ(want.width, got.width);
        EXPECT_EQ(want.height, got.height);
        EXPECT_EQ(want.text != 0, got.has_text);
        if (want.text)
            EXPECT_EQ(want.text, got.text);
        EXPECT_EQ(want.style, got.style);
    }

    /* The live controls: the toolkit's font, and the delays in order. */
    for (HWND child : Children(page))
        EXPECT_EQ((LRESULT)dialogFont, SendMessageA(child, WM_GETFONT, 0, 0)) << GetDlgCtrlID(child);
    HWND combo = host.control(23);
    const char *delays[] = {"0", "5", "10", "15", "20", "30", "60"};
    ASSERT_EQ(7, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < 7; ++i) {
        char item[16] = "";
        SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)item);
        EXPECT_STREQ(delays[i], item);
    }
}

TEST_F(ProgramPageTest, CheckBoxesShowTheirSettings)
{
    /* Two opposite patterns, so that every box is seen both ways. */
    for (int pattern = 0; pattern < 2; ++pattern) {
        for (size_t i = 0; i < 6; ++i)
            *checkSettings[i].setting = (int)((i + pattern) % 2);
        host.show(&ProgramPage);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ((i + pattern) % 2 == 1, Checked(host.control(checkSettings[i].id)))
                << checkSettings[i].name << " pattern " << pattern;
    }
    /* Any value other than 0 counts as on. */
    SplashScreen = 7;
    host.show(&ProgramPage);
    EXPECT_TRUE(Checked(host.control(20)));
}

TEST_F(ProgramPageTest, EachCheckBoxChangesOnlyItsSetting)
{
    for (const CheckSetting &c : checkSettings)
        *c.setting = 0;
    host.show(&ProgramPage);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(checkSettings[i].name);
        Click(host.control(checkSettings[i].id));
        for (size_t j = 0; j < 6; ++j)
            EXPECT_EQ(j <= i ? 1 : 0, *checkSettings[j].setting) << checkSettings[j].name;
    }
    for (size_t i = 0; i < 6; ++i) {
        Click(host.control(checkSettings[i].id));
        EXPECT_EQ(0, *checkSettings[i].setting) << checkSettings[i].name;
        EXPECT_FALSE(Checked(host.control(checkSettings[i].id)));
    }
}

TEST_F(ProgramPageTest, DelayBoxShowsAndSetsStartupDelay)
{
    StartupDelay = 3;
    host.show(&ProgramPage);
    HWND combo = host.control(23);
    EXPECT_EQ(3, SendMessageA(combo, CB_GETCURSEL, 0, 0)) << "shows \"15\"";

    /* Choosing "30", as the list reports a pick. */
    SendMessageA(combo, CB_SETCURSEL, 5, 0);
    SendMessageA(host.page(), WM_COMMAND, MAKEWPARAM(23, CBN_SELCHANGE), (LPARAM)combo);
    EXPECT_EQ(5, StartupDelay);

    /* Other notifications read the selection too. */
    SendMessageA(combo, CB_SETCURSEL, 6, 0);
    SendMessageA(host.page(), WM_COMMAND, MAKEWPARAM(23, CBN_CLOSEUP), (LPARAM)combo);
    EXPECT_EQ(6, StartupDelay);

    /* A delay outside the list (an edited INI file) shows no item; the
     * notifications of the empty box keep the stored value. */
    StartupDelay = 9;
    host.show(&ProgramPage);
    combo = host.control(23);
    EXPECT_EQ(CB_ERR, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    SendMessageA(host.page(), WM_COMMAND, MAKEWPARAM(23, CBN_SETFOCUS), (LPARAM)combo);
    EXPECT_EQ(9, StartupDelay);
}

TEST_F(ProgramPageTest, RunAtStartupWritesAndRemovesTheRunValue)
{
    host.show(&ProgramPage);
    HWND box = host.control(22);
    EXPECT_FALSE(Checked(box));
    EXPECT_FALSE(DelayControlsShown()) << "no Run value: no delay controls";

    Click(box);
    bool found = false;
    std::string value = RunValue(&found);
    ASSERT_TRUE(found) << "checking creates the Run value at once";
    EXPECT_EQ(ExpectedRunCommand(), value);
    char module[MAX_PATH];
    GetModuleFileNameA(0, module, sizeof module);
    EXPECT_NE(std::string(module) + " startup", value) << "the short form, not the long path";
    EXPECT_TRUE(DelayControlsShown());

    Click(box);
    RunValue(&found);
    EXPECT_FALSE(found) << "unchecking removes it";
    EXPECT_FALSE(DelayControlsShown());
}

TEST_F(ProgramPageTest, PresentRunValueShowsCheckedWithTheStoredDelay)
{
    SetRegString(HKEY_LOCAL_MACHINE, TEST_RUN_KEY, TEST_RUN_VALUE, "C:\\MIRABEAM.EXE startup");
    StartupDelay = 4;
    host.show(&ProgramPage);
    EXPECT_TRUE(Checked(host.control(22)));
    EXPECT_TRUE(DelayControlsShown());
    EXPECT_EQ(4, SendMessageA(host.control(23), CB_GETCURSEL, 0, 0));
    /* Showing the page leaves the value as it is. */
    EXPECT_EQ("C:\\MIRABEAM.EXE startup", RunValue(0));
}

/* A value of this program in the older unquoted form (which a path with
 * spaces breaks: the program read "Files\..." as its argument and ended)
 * is written again quoted when the page shows; another program's stays. */
TEST_F(ProgramPageTest, OlderUnquotedRunValueOfThisProgramIsQuoted)
{
    char module[MAX_PATH];
    GetModuleFileNameA(0, module, sizeof module);
    const struct {
        std::string value;
        bool ours;
    } cases[] = {
        {std::string(module) + " startup", true},
        {ShortPath(module) + " startup", true},
        {ExpectedRunCommand(), true},
        {"C:\\Program Files\\Other\\mirabeam.exe startup", false},
        {std::string(module) + " 12", false},
    };
    for (const auto &c : cases) {
        SetRegString(HKEY_LOCAL_MACHINE, TEST_RUN_KEY, TEST_RUN_VALUE, c.value.c_str());
        host.show(&ProgramPage);
        EXPECT_TRUE(Checked(host.control(22))) << c.value;
        EXPECT_EQ(c.ours ? ExpectedRunCommand() : c.value, RunValue(0)) << c.value;
    }
}

/* The page reads the value through the 260-byte registry buffer: a value
 * that fits shows as present, a longer one as missing. */
TEST_F(ProgramPageTest, RunValueLongerThanTheBufferReadsAsMissing)
{
    struct {
        size_t length;
        bool present;
    } cases[] = {{259, true}, {260, false}, {400, false}};
    for (auto &c : cases) {
        std::string long_value(c.length, 'x');
        SetRegString(HKEY_LOCAL_MACHINE, TEST_RUN_KEY, TEST_RUN_VALUE, long_value.c_str());
        host.show(&ProgramPage);
        EXPECT_EQ(c.present, Checked(host.control(22))) << c.length << " characters";
        EXPECT_EQ(c.present, DelayControlsShown()) << c.length << " characters";
    }
    /* Checking the box then replaces the unreadable value with a good one. */
    Click(host.control(22));
    EXPECT_EQ(ExpectedRunCommand(), RunValue(0));
}
