/* InstallHooks and RemoveHooks: the slots, the copy of the library in the
 * temporary folder, and hooks that reach another process until removed. */
#include <gtest/gtest.h>

#include "core/contract.h"
#include "core/hooks.h"
#include "core/settings.h"
#include "hook_test_support.h"

namespace {

class InstallHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetEnvironmentVariableA("TMP", savedTmp_, sizeof savedTmp_);
        GetEnvironmentVariableA("TEMP", savedTemp_, sizeof savedTemp_);
        savedKeyboard_ = KeyboardEnable;
        /* Stale values, so that every slot must be written. */
        main_.setSlot(SLOT_MSG_HOOK, 0x1111);
        main_.setSlot(SLOT_DVDSCR_SIGNAL, 0x2222);
        main_.setSlot(SLOT_KEYBOARD, 0x3333);
        main_.setSlot(SLOT_X10_REMOTE, 0x4444);
        main_.setSlot(SLOT_FAST_MEDIA, 0x5555);
        main_.setSlot(SLOT_CALLWND_HOOK, 0x7777);
    }
    void TearDown() override
    {
        RemoveHooks();
        RestoreTemporaryFolder();
        KeyboardEnable = savedKeyboard_;
    }

    /* The receiver's log lives in the real temporary folder. */
    void RestoreTemporaryFolder()
    {
        // An empty buffer means the variable was not set; passing null deletes it again.
        SetEnvironmentVariableA("TMP", savedTmp_[0] ? savedTmp_ : 0);
        SetEnvironmentVariableA("TEMP", savedTemp_[0] ? savedTemp_ : 0);
    }

    static void UseTemporaryFolder(const std::string &folder)
    {
        // Both are set because Windows looks at TMP first and then at TEMP.
        SetEnvironmentVariableA("TMP", folder.c_str());
        SetEnvironmentVariableA("TEMP", folder.c_str());
    }

    void ExpectMessageSlots(int keyboard)
    {
        // Registering the same name again yields the same number for the whole session, so the
        // expected value can be asked for here.
        EXPECT_EQ((LONG)RegisterWindowMessageA("WM_DVDSCR_SIGNAL"), main_.slot(SLOT_DVDSCR_SIGNAL));
        EXPECT_EQ(keyboard, main_.slot(SLOT_KEYBOARD));
        EXPECT_EQ((LONG)RegisterWindowMessageA("X10_REMOTE"), main_.slot(SLOT_X10_REMOTE));
        EXPECT_EQ(0, main_.slot(SLOT_FAST_MEDIA));
    }

    MainWindowStandIn main_;
    char savedTmp_[MAX_PATH] = "";
    char savedTemp_[MAX_PATH] = "";
    int savedKeyboard_ = 0;
};

TEST_F(InstallHooksTest, HooksEveryProcessFromTheTemporaryCopyUntilRemoved)
{
    ScratchDir temp;
    UseTemporaryFolder(temp.path() + "\\");
    KeyboardEnable = 1;
    ASSERT_EQ(1, InstallHooks(GetModuleHandleA(0), main_.window()));
    RestoreTemporaryFolder();

    ExpectMessageSlots(1);
    LONG message_hook = main_.slot(SLOT_MSG_HOOK), call_window_hook = main_.slot(SLOT_CALLWND_HOOK);
    // Zero would mean no hook, and 0x1111 the stale value from SetUp.
    EXPECT_TRUE(message_hook != 0 && message_hook != 0x1111);
    EXPECT_TRUE(call_window_hook != 0 && call_window_hook != 0x7777);
    std::string library = ReadWholeFile(HookLibraryPath());
    ASSERT_FALSE(library.empty());
    EXPECT_TRUE(library == ReadWholeFile(temp.file("MIRABEAM.DLL")))
        << "MIRABEAM.DLL in the temporary folder is not the built library";

    Receiver receiver;
    ASSERT_TRUE(receiver.started());
    bool arrived;
    receiver.post(receiver.target(), WM_KEYDOWN, 'K', 0x00250001, &arrived);
    ASSERT_TRUE(arrived);
    std::vector<Posted> got = main_.takePosted();
    // Exactly one entry is expected although the receiver peeks at each message before taking it,
    // so a key must not be reported twice. The hook has run by the time the receiver logs the
    // marker, which is why the result can be read at once.
    EXPECT_EQ((std::vector<Posted>{{MSG_KEYBOARD_KEY, 'K', 0x00250001}}), got) << Describe(got);
    DWORD_PTR result;
    // A sent message bypasses the queue, so this step exercises the call-window hook instead of
    // the message hook. Chapter 3 must come back as status 1 with lParam 3.
    SendMessageTimeoutA(receiver.playcenter(), PLAYCENTER_CHAPTER, 3, 0, SMTO_ABORTIFHUNG, 5000,
                        &result);
    got = main_.takePosted();
    EXPECT_EQ((std::vector<Posted>{{MSG_PLAYER_STATUS, 1, 3}}), got) << Describe(got);

    RemoveHooks();
    MessageSequence seen = receiver.post(receiver.target(), WM_KEYDOWN, 'K', 0x00250001, &arrived);
    ASSERT_TRUE(arrived);
    // The key itself still reaches the receiver once; what must stop is the report to the main
    // window.
    EXPECT_EQ(1u, seen.size());
    SendMessageTimeoutA(receiver.playcenter(), PLAYCENTER_CHAPTER, 3, 0, SMTO_ABORTIFHUNG, 5000,
                        &result);
    got = main_.takePosted();
    EXPECT_TRUE(got.empty()) << "still hooked after RemoveHooks: " << Describe(got);
}

TEST_F(InstallHooksTest, MissingTemporaryFolderSetsNoHookButFillsTheSlots)
{
    ScratchDir temp;
    // The folder is never created, so the library copy has nowhere to go.
    UseTemporaryFolder(temp.file("missing") + "\\");
    KeyboardEnable = 0;
    EXPECT_EQ(0, InstallHooks(GetModuleHandleA(0), main_.window()));
    RestoreTemporaryFolder();
    ExpectMessageSlots(0);
    // Zero rather than the stale 0x1111: the slot must be cleared even though no hook was set.
    EXPECT_EQ(0, main_.slot(SLOT_MSG_HOOK));
    EXPECT_EQ(0, main_.slot(SLOT_CALLWND_HOOK));

    Receiver receiver;
    ASSERT_TRUE(receiver.started());
    bool arrived;
    receiver.post(receiver.target(), WM_KEYDOWN, 'K', 0x00250001, &arrived);
    ASSERT_TRUE(arrived);
    std::vector<Posted> got = main_.takePosted();
    EXPECT_TRUE(got.empty()) << Describe(got);
}

}  // namespace
