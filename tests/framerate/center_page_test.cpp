/* The Entertainment Center Video page built in-process: it shows the
 * registry at each showing and writes each change at once, and turns a
 * choice that cannot be stored back with its message. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "decoders/center_video_page.h"
#include "decoders/decoder_table.h"
#include "decoders/video_pages.h"
#include "support/harness.h"
#include "support/product_window.h"
#include "support/toolkit_environment.h"
#include "tests/pages/page_host.h"

namespace {

// The last test deletes this whole branch to get rid of the volatile key it made there; until that
// is gone, no lasting key can be created below it.
const char kMediawareKey[] = "Software\\Chromatic Research\\Mpact 2 Mediaware";

// Opens with read access only, so asking cannot create the key. Every failure to open counts as
// absent.
bool KeyExists(HKEY root, const char *key)
{
    HKEY handle;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// False covers a missing key and a missing value alike. A value longer than a DWORD also fails the
// query, because size tells the registry how much room there is.
bool ReadNo720(DWORD *value)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, CENTER_SPECIAL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = sizeof *value;
    bool ok = RegQueryValueExA(key, CENTER_NO720_VALUE, 0, 0, (BYTE *)value, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

// The registry is emptied both before and after each test, so a test starts from absent keys even
// when an earlier run was broken off. The page is built only when a test calls show, so whatever
// the test stores first is what the page finds.
class CenterPageTest : public ::testing::Test {
protected:
    CenterPageTest() { Clean(); }
    ~CenterPageTest() override { Clean(); }
    static void Clean()
    {
        DeleteRegTree(HKEY_CURRENT_USER, "Software\\Software Dynamics");
        DeleteRegTree(HKEY_LOCAL_MACHINE, "Software\\Chromatic Research");
    }
    HWND Item(int group, int item) { return GetDlgItem(host_.control(group), item); }
    // Asks the group control itself, so this is what the user would see, counted from 0, and not
    // what the registry holds.
    int Selection(int group)
    {
        return (int)SendMessageA(host_.control(group), MSG_GET_SELECTION, 0, 0);
    }
    /* A user's click on an item; returns the message boxes it showed. */
    std::vector<std::string> Choose(int group, int item)
    {
        // In place before the click, because a message box holds up the thread that shows it until
        // it is answered.
        BoxAnswerer answer(IDOK);
        Click(Item(group, item));
        PumpMessages();
        return answer.texts();
    }
    void Refresh() { SendMessageA(host_.page(), MSG_REFRESH, 0, 0); }

    PageHost host_;
};

TEST(VideoPageChoice, MpactDecoderGetsTheEntertainmentCenterPage)
{
    // The kind is a global that other tests share. EXPECT, unlike ASSERT, goes on after a failure,
    // so the old value is put back either way.
    unsigned char saved = VideoPageKind;
    VideoPageKind = VIDEO_PAGE_ENTERTAINMENT;
    EXPECT_EQ(&CenterVideoPage, VideoPageTable());
    VideoPageKind = saved;
}

TEST_F(CenterPageTest, LayoutOfTheTwoGroups)
{
    ASSERT_NE(nullptr, host_.show(&CenterVideoPage));
    const std::vector<CreatedChild> &rows = host_.created();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("BUTTONGROUP", rows[0].window_class);
    EXPECT_EQ(10, rows[0].id);
    EXPECT_EQ("&Full Screen", rows[0].text);
    // The extra parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ((std::vector<int>{70, 26, 160, 72}),
              (std::vector<int>{rows[0].x, rows[0].y, rows[0].width, rows[0].height}));
    EXPECT_EQ(20, rows[1].id);
    EXPECT_EQ("&Color Depth", rows[1].text);
    EXPECT_EQ((std::vector<int>{70, 126, 160, 72}),
              (std::vector<int>{rows[1].x, rows[1].y, rows[1].width, rows[1].height}));
    EXPECT_EQ(" Switch to 720 pixels width", WindowText(Item(10, 0)));
    EXPECT_EQ(" Keep current resolution", WindowText(Item(10, 1)));
    EXPECT_EQ(" Only 16 bits", WindowText(Item(20, 0)));
    EXPECT_EQ(" All modes (incl. 24 bits)", WindowText(Item(20, 1)));
}

TEST_F(CenterPageTest, ShowsTheRegistryAtEachShowingAndRefresh)
{
    // A missing key, a missing value and a stored 0 all show item 0 of the first group; a stored 1
    // shows item 1. The second group follows the mere existence of its key: the cases store only
    // an unrelated value in it.
    struct Case {
        bool special;
        int no720;      /* -1: value missing */
        bool all_modes;
        int full_screen, color_depth;
    } cases[] = {
        {false, -1, false, 0, 0},
        {true, -1, true, 0, 1},
        {true, 1, false, 1, 0},
        {true, 0, true, 0, 1},
    };
    for (const Case &c : cases) {
        // Without this the key made for the second case would still be there in the third, which
        // expects Color Depth 0.
        Clean();
        if (c.special) {
            if (c.no720 >= 0)
                SetRegDword(HKEY_CURRENT_USER, CENTER_SPECIAL_KEY, CENTER_NO720_VALUE, c.no720);
            else
                SetRegString(HKEY_CURRENT_USER, CENTER_SPECIAL_KEY, "other", "x");
        }
        if (c.all_modes)
            SetRegString(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY, "other", "x");
        host_.show(&CenterVideoPage);
        EXPECT_EQ(c.full_screen, Selection(10)) << c.no720;
        EXPECT_EQ(c.color_depth, Selection(20)) << c.all_modes;
    }
    /* Changed outside the program since the page was built. */
    SetRegDword(HKEY_CURRENT_USER, CENTER_SPECIAL_KEY, CENTER_NO720_VALUE, 1);
    // The last case left the value at 0 and the all-modes key present, showing 0 and 1. Both are
    // now reversed, so a page that did not read again would fail both checks.
    DeleteRegTree(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY);
    Refresh();
    EXPECT_EQ(1, Selection(10));
    EXPECT_EQ(0, Selection(20));
}

TEST_F(CenterPageTest, EachChangeIsWrittenAtOnce)
{
    // The page does not create this key itself, so it has to exist before a choice can be stored.
    SetRegString(HKEY_CURRENT_USER, CENTER_SPECIAL_KEY, "other", "x");
    host_.show(&CenterVideoPage);
    EXPECT_TRUE(Choose(10, 1).empty());
    // Neither 0 nor 1, so the comparison below cannot pass on a value that was not read.
    DWORD v = 7;
    ASSERT_TRUE(ReadNo720(&v)) << "value created";
    EXPECT_EQ(1u, v);
    EXPECT_TRUE(Choose(10, 0).empty());
    ASSERT_TRUE(ReadNo720(&v));
    EXPECT_EQ(0u, v);

    EXPECT_TRUE(Choose(20, 1).empty());
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY));
    // Reads the choice back from the registry, so the selection no longer rests on the click
    // alone.
    Refresh();
    EXPECT_EQ(1, Selection(20));
    EXPECT_TRUE(Choose(20, 0).empty());
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY));
    /* The key already there: the create opens it. */
    SetRegString(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY, "other", "x");
    Refresh();
    // The key now holds a value, and the choice must still delete it; values do not stop a delete,
    // only subkeys do on the NT family.
    EXPECT_TRUE(Choose(20, 0).empty());
    EXPECT_TRUE(Choose(20, 1).empty());
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY));
}

TEST_F(CenterPageTest, MissingSpecialKeyTurnsTheChoiceBack)
{
    host_.show(&CenterVideoPage);
    ASSERT_EQ(0, Selection(10));
    // The page shows 0 without complaint while the key is missing; the failure comes out only when
    // the change is to be stored.
    std::vector<std::string> boxes = Choose(10, 1);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Unable to change Full Screen mode.", boxes[0]);
    EXPECT_EQ(0, Selection(10));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, CENTER_SPECIAL_KEY)) << "never created";
}

TEST_F(CenterPageTest, MachineKeysThatCannotBeWrittenTurnTheChoiceBack)
{
    /* Below a volatile key the system refuses a lasting key. */
    HKEY parent;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Chromatic Research", 0,
                                             0, 0, KEY_ALL_ACCESS, 0, &parent, 0));
    HKEY volatile_key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(parent, "Mpact 2 Mediaware", 0, 0,
                                             REG_OPTION_VOLATILE, KEY_ALL_ACCESS, 0, &volatile_key, 0));
    // Closing the handles does not remove the keys. The volatile one stays and blocks the page's
    // own create.
    RegCloseKey(volatile_key);
    RegCloseKey(parent);
    host_.show(&CenterVideoPage);
    std::vector<std::string> boxes = Choose(20, 1);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Unable to change Color Depth mode.", boxes[0]);
    EXPECT_EQ(0, Selection(20));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY));

    /* A key with subkeys: the NT family refuses to delete it, Windows 95
     * and 98 delete it with its subkeys. */
    DeleteRegTree(HKEY_LOCAL_MACHINE, kMediawareKey);
    // Creating the subkey creates the all-modes key on the way, which is why the page then shows
    // item 1.
    SetRegString(HKEY_LOCAL_MACHINE, (std::string(CENTER_ALL_MODES_KEY) + "\\Sub").c_str(), "x", "x");
    Refresh();
    ASSERT_EQ(1, Selection(20));
    boxes = Choose(20, 0);
    if (PrefixIsWindows9x()) {
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        EXPECT_EQ(0, Selection(20));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY));
        return;
    }
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Unable to change Color Depth mode.", boxes[0]);
    // Turned back to item 1, since the key is still there and a refresh would show the same.
    EXPECT_EQ(1, Selection(20));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, CENTER_ALL_MODES_KEY));
}

}  // namespace
