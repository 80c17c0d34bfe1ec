/* GetMsgProc and CallWndProc of the built mirabeam.dll, each case run two
 * ways: called directly in this process with a message record, and with the
 * library installed as system-wide hooks while the receiver program, another
 * process, takes the message from its queue or has it sent. */
#include <gtest/gtest.h>

#include "core/contract.h"
#include "hook_test_support.h"

namespace {

/* Stand-ins for the registered message numbers, resolved at run time. */
enum : UINT { DVDSCR = 0x10000, X10 = 0x10001 };
// The window a case addresses its message to. The direct tests map it to windows of this process,
// the installed ones to windows of the receiver through ReceiverWindow.
enum Target { TO_TARGET, TO_OTHER, TO_PLAYCENTER };
// Message number 0 stands for "nothing reaches the main window"; Expected turns it into an empty
// list.
const Posted NONE = {0, 0, 0};

// The marker fills the high word and the key code the low word. The hook is expected to take the
// marker off, so that the receiver sees a plain 'P'.
const WPARAM MARKED_P = (WPARAM)KEY_MARKER << 16 | 'P';
// Repeat count 1 in the low word and scan code 0x1E, the A key, above it.
const LPARAM KEY_DOWN_A = 0x001E0001;
// The same key with bits 30 and 31 set, as Windows sends a key-up: the key was down before and is
// now being released.
const LPARAM KEY_UP_A = (LPARAM)0xC01E0001;

// One queued message with the slots and windows in force when it is taken. The seen values tell
// what is left in the message after the hook, and forwarded tells what the main window gets; the
// two are independent, since a key can be swallowed and still be forwarded.
struct QueuedCase {
    const char *name;
    int keyboard;             /* slot 3 */
    LONG player;              /* slot 6 */
    const char *running_class; /* a top-level window that exists meanwhile */
    const char *running_title;
    int fast_media;           /* slot 5 holds the target window */
    // PM_REMOVE or PM_NOREMOVE, as the hook gets it in its wParam. A peek may hide or swallow a
    // message but must not forward it, or a key that is peeked at and then removed would count
    // twice.
    WPARAM removal;
    int code;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    Target to;
    WPARAM seen_wparam;       /* what the receiver of the message sees */
    LPARAM seen_lparam;
    Posted forwarded;         /* what reaches the main window */
};

// A swallowed key keeps its message number and has both parameters set to 0. A Fast Media key is
// hidden by setting only its low word to 0xFFFF: 0x00AB0005 becomes 0x00ABFFFF, while the main
// window gets key code 5. A marked key is neither swallowed nor forwarded, even with a player
// running.
const QueuedCase QueuedCases[] = {
    {"removed key-down is forwarded", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, WM_KEYDOWN, 'A',
     KEY_DOWN_A, TO_TARGET, 'A', KEY_DOWN_A, {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"peeked key-down is not forwarded", 0, 0, 0, 0, 1, PM_NOREMOVE, HC_ACTION, WM_KEYDOWN, 'A',
     KEY_DOWN_A, TO_TARGET, 'A', KEY_DOWN_A, NONE},
    {"key-up is not forwarded", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, WM_KEYUP, 'A', KEY_UP_A,
     TO_TARGET, 'A', KEY_UP_A, NONE},
    {"key-down for a running player is swallowed and forwarded", 1, 7, 0, "PC-DVD Player", 1,
     PM_REMOVE, HC_ACTION, WM_KEYDOWN, 'A', KEY_DOWN_A, TO_TARGET, 0, 0,
     {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"key-up for a running player is swallowed", 1, 7, 0, "PC-DVD Player", 1, PM_REMOVE,
     HC_ACTION, WM_KEYUP, 'A', KEY_UP_A, TO_TARGET, 0, 0, NONE},
    {"peeked key-down for a running player is swallowed", 1, 7, 0, "PC-DVD Player", 1,
     PM_NOREMOVE, HC_ACTION, WM_KEYDOWN, 'A', KEY_DOWN_A, TO_TARGET, 0, 0, NONE},
    {"player found by class is swallowed for", 1, 3, "Winamp v1.x", 0, 1, PM_REMOVE, HC_ACTION,
     WM_KEYDOWN, 'A', KEY_DOWN_A, TO_TARGET, 0, 0, {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"Entertainment Center running swallows", 1, 9, 0, "Entertainment Center", 1, PM_REMOVE,
     HC_ACTION, WM_KEYDOWN, 'A', KEY_DOWN_A, TO_TARGET, 0, 0, {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"selected player not running: key passes", 1, 7, 0, 0, 1, PM_REMOVE, HC_ACTION, WM_KEYDOWN,
     'A', KEY_DOWN_A, TO_TARGET, 'A', KEY_DOWN_A, {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"another player's window does not count", 1, 7, 0, "Entertainment Center", 1, PM_REMOVE,
     HC_ACTION, WM_KEYDOWN, 'A', KEY_DOWN_A, TO_TARGET, 'A', KEY_DOWN_A,
     {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"keyboard not enabled: key passes", 0, 7, 0, "PC-DVD Player", 1, PM_REMOVE, HC_ACTION,
     WM_KEYDOWN, 'A', KEY_DOWN_A, TO_TARGET, 'A', KEY_DOWN_A, {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"player None never swallows", 1, 0, 0, "PC-DVD Player", 1, PM_REMOVE, HC_ACTION, WM_KEYDOWN,
     'A', KEY_DOWN_A, TO_TARGET, 'A', KEY_DOWN_A, {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"player index past the table passes", 1, PLAYER_WINDOW_COUNT, 0, "PC-DVD Player", 1,
     PM_REMOVE, HC_ACTION, WM_KEYDOWN, 'A', KEY_DOWN_A, TO_TARGET, 'A', KEY_DOWN_A,
     {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"negative player index passes", 1, -1, 0, "PC-DVD Player", 1, PM_REMOVE, HC_ACTION,
     WM_KEYDOWN, 'A', KEY_DOWN_A, TO_TARGET, 'A', KEY_DOWN_A, {MSG_KEYBOARD_KEY, 'A', KEY_DOWN_A}},
    {"marked key-down arrives plain, not forwarded nor swallowed", 1, 7, 0, "PC-DVD Player", 1,
     PM_REMOVE, HC_ACTION, WM_KEYDOWN, MARKED_P, 0x00190001, TO_TARGET, 'P', 0x00190001, NONE},
    {"marked key-up arrives plain", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, WM_KEYUP, MARKED_P,
     (LPARAM)0xC0190001, TO_TARGET, 'P', (LPARAM)0xC0190001, NONE},
    {"another high word is not the marker", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, WM_KEYDOWN,
     0x12340041, KEY_DOWN_A, TO_TARGET, 0x12340041, KEY_DOWN_A,
     {MSG_KEYBOARD_KEY, 0x12340041, KEY_DOWN_A}},
    {"Creative signal 7 is the title", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 7, 12,
     TO_TARGET, 7, 12, {MSG_PLAYER_STATUS, 0, 12}},
    {"Creative signal 8 is the chapter", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 8, 5,
     TO_TARGET, 8, 5, {MSG_PLAYER_STATUS, 1, 5}},
    {"Creative signal 9 is the time", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 9, 0x01020500,
     TO_TARGET, 9, 0x01020500, {MSG_PLAYER_STATUS, 2, 0x01020500}},
    {"Creative signal 18 is ignored", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 18, 1,
     TO_TARGET, 18, 1, NONE},
    {"Creative signal 19 is ignored", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 19, 1,
     TO_TARGET, 19, 1, NONE},
    {"Creative signal 20 is ignored", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 20, 1,
     TO_TARGET, 20, 1, NONE},
    {"Creative signal 3 is a state change", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 3, 4,
     TO_TARGET, 3, 4, {MSG_PLAYER_STATE, 0, 0}},
    {"Creative signal 6 is a state change", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 6, 0,
     TO_TARGET, 6, 0, {MSG_PLAYER_STATE, 0, 0}},
    {"Creative signal 10 is a state change", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 10, 0,
     TO_TARGET, 10, 0, {MSG_PLAYER_STATE, 0, 0}},
    {"Creative signal 21 is a state change", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, DVDSCR, 21, 0,
     TO_TARGET, 21, 0, {MSG_PLAYER_STATE, 0, 0}},
    {"X10 key", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, X10, 42, 9, TO_TARGET, 42, 9,
     {MSG_REMOTE_KEY, 42, 0}},
    {"Fast Media key to its window", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION, FAST_MEDIA_KEY_MESSAGE,
     0x00AB0005, 3, TO_TARGET, 0x00ABFFFF, 3, {MSG_REMOTE_KEY, 5, 0}},
    {"Fast Media key code is the low word only", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION,
     FAST_MEDIA_KEY_MESSAGE, 0xFFFF8001, 0, TO_TARGET, 0xFFFFFFFF, 0, {MSG_REMOTE_KEY, 0x8001, 0}},
    {"peeked Creative signal is not forwarded", 0, 0, 0, 0, 1, PM_NOREMOVE, HC_ACTION, DVDSCR, 8,
     5, TO_TARGET, 8, 5, NONE},
    {"peeked X10 key is not forwarded", 0, 0, 0, 0, 1, PM_NOREMOVE, HC_ACTION, X10, 42, 9,
     TO_TARGET, 42, 9, NONE},
    {"peeked Fast Media key is hidden but not forwarded", 0, 0, 0, 0, 1, PM_NOREMOVE, HC_ACTION,
     FAST_MEDIA_KEY_MESSAGE, 0x00AB0005, 3, TO_TARGET, 0x00ABFFFF, 3, NONE},
    {"message 2054 to another window passes", 0, 0, 0, 0, 1, PM_REMOVE, HC_ACTION,
     FAST_MEDIA_KEY_MESSAGE, 0x00AB0005, 3, TO_OTHER, 0x00AB0005, 3, NONE},
    {"message 2054 with no Fast Media window passes", 0, 0, 0, 0, 0, PM_REMOVE, HC_ACTION,
     FAST_MEDIA_KEY_MESSAGE, 0x00AB0005, 3, TO_TARGET, 0x00AB0005, 3, NONE},
    {"other messages pass", 1, 7, 0, "PC-DVD Player", 1, PM_REMOVE, HC_ACTION, WM_USER + 7, 1, 2,
     TO_TARGET, 1, 2, NONE},
    {"not HC_ACTION: nothing is looked at", 1, 7, 0, "PC-DVD Player", 1, PM_REMOVE, -1,
     WM_KEYDOWN, MARKED_P, KEY_DOWN_A, TO_TARGET, MARKED_P, KEY_DOWN_A, NONE},
};

// One sent message. It has no seen values, because CallWndProc must leave the message as it is.
struct SentCase {
    const char *name;
    int playcenter_running;
    int code;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    Target to;
    Posted forwarded;
};

// A time arrives as seconds in lParam and is forwarded as one byte each for hours, minutes and
// seconds above a zero byte. 3725 is 1 h 2 min 5 s, so 0x01020500. 300 hours is 0x12C, of which
// 0x2C is kept. -61 gives 0 hours, -1 minute and -1 second, so 0x00FFFF00.
const SentCase SentCases[] = {
    {"chapter", 1, HC_ACTION, 0x2401, 4, 0, TO_PLAYCENTER, {MSG_PLAYER_STATUS, 1, 4}},
    {"time 1 h 2 min 5 s", 1, HC_ACTION, 0x2402, 0, 3725, TO_PLAYCENTER,
     {MSG_PLAYER_STATUS, 2, 0x01020500}},
    {"time 0", 1, HC_ACTION, 0x2402, 7, 0, TO_PLAYCENTER, {MSG_PLAYER_STATUS, 2, 0}},
    {"time 99:59:59", 1, HC_ACTION, 0x2402, 0, 359999, TO_PLAYCENTER,
     {MSG_PLAYER_STATUS, 2, 0x633B3B00}},
    {"hours keep their low 8 bits", 1, HC_ACTION, 0x2402, 0, 300 * 3600 + 1, TO_PLAYCENTER,
     {MSG_PLAYER_STATUS, 2, 0x2C000100}},
    {"negative time truncates toward zero", 1, HC_ACTION, 0x2402, 0, -61, TO_PLAYCENTER,
     {MSG_PLAYER_STATUS, 2, 0x00FFFF00}},
    {"0x2403 is a state change", 1, HC_ACTION, 0x2403, 1, 1, TO_PLAYCENTER,
     {MSG_PLAYER_STATE, 0, 0}},
    {"0x240F is a state change", 1, HC_ACTION, 0x240F, 0, 0, TO_PLAYCENTER,
     {MSG_PLAYER_STATE, 0, 0}},
    {"0x2400 is not PlayCenter's", 1, HC_ACTION, 0x2400, 0, 3725, TO_PLAYCENTER, NONE},
    {"0x2410 is not PlayCenter's", 1, HC_ACTION, 0x2410, 0, 3725, TO_PLAYCENTER, NONE},
    {"time sent to another window", 1, HC_ACTION, 0x2402, 0, 3725, TO_TARGET, NONE},
    {"no PlayCenter window", 0, HC_ACTION, 0x2402, 0, 3725, TO_TARGET, NONE},
    {"not HC_ACTION", 1, -1, 0x2402, 0, 3725, TO_PLAYCENTER, NONE},
};

// Comparing whole lists makes a message forwarded twice fail just as a missing one does.
std::vector<Posted> Expected(const Posted &p)
{
    std::vector<Posted> out;
    if (p.message)
        out.push_back(p);
    return out;
}

UINT Resolve(UINT message)
{
    if (message == DVDSCR)
        return RegisterWindowMessageA(DVDSCR_SIGNAL_NAME);
    if (message == X10)
        return RegisterWindowMessageA(X10_REMOTE_NAME);
    return message;
}

// Loads the built library and keeps its two procedures as plain function pointers. The settings go
// through the slots of main_, which also collects what the procedures forward. Each test gets a
// new fixture, so one test may destroy its main window without touching the next.
class HookLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        library_ = LoadLibraryA(HookLibraryPath().c_str());
        ASSERT_TRUE(library_) << HookLibraryPath() << " error " << GetLastError();
        getMsgProc_ = (HOOKPROC)GetProcAddress(library_, "GetMsgProc");
        callWndProc_ = (HOOKPROC)GetProcAddress(library_, "CallWndProc");
        ASSERT_TRUE(getMsgProc_ && callWndProc_);
        // The registered numbers must be in the slots before a procedure runs, as it can recognize
        // these messages only by them.
        main_.setSlot(SLOT_DVDSCR_SIGNAL, (LONG)Resolve(DVDSCR));
        main_.setSlot(SLOT_X10_REMOTE, (LONG)Resolve(X10));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, so the library may not have been
        // loaded.
        if (library_)
            FreeLibrary(library_);
    }

    // Sets all three slots that vary between cases, so nothing of the case before stays in force.
    // A fast_media of 0 means that there is no Fast Media window.
    void Configure(int keyboard, LONG player, HWND fast_media)
    {
        main_.setSlot(SLOT_KEYBOARD, keyboard);
        main_.setSlot(SLOT_PLAYER, player);
        main_.setSlot(SLOT_FAST_MEDIA, (LONG)fast_media);
    }

    HMODULE library_ = 0;
    HOOKPROC getMsgProc_ = 0;
    HOOKPROC callWndProc_ = 0;
    MainWindowStandIn main_;
};

TEST_F(HookLibrary, GetMsgProcCalledDirectly)
{
    TopWindow target(0, "Hook test target");
    TopWindow other(0, "Hook test other");
    for (const QueuedCase &c : QueuedCases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so a player window of one case cannot be found in the
        // next. Cases with neither class nor title run without a player.
        TopWindow player(c.running_class, c.running_title);
        Configure(c.keyboard, c.player, c.fast_media ? target.window() : 0);
        MSG msg = {};
        msg.hwnd = c.to == TO_OTHER ? other.window() : target.window();
        msg.message = Resolve(c.message);
        msg.wParam = c.wparam;
        msg.lParam = c.lparam;
        getMsgProc_(c.code, c.removal, (LPARAM)&msg);
        // Even a swallowed key keeps its message number; only the parameters are changed.
        EXPECT_EQ(Resolve(c.message), msg.message);
        EXPECT_EQ(c.seen_wparam, msg.wParam);
        EXPECT_EQ(c.seen_lparam, msg.lParam);
        // Taken in every pass, so that what one case forwarded is not counted for the next.
        std::vector<Posted> got = main_.takePosted();
        EXPECT_EQ(Expected(c.forwarded), got) << Describe(got);
    }
}

TEST_F(HookLibrary, CallWndProcCalledDirectly)
{
    TopWindow target(0, "Hook test target");
    for (const SentCase &c : SentCases) {
        SCOPED_TRACE(c.name);
        // Without a PlayCenter window the case addresses the target instead, so cwp.hwnd is still
        // a real window.
        TopWindow playcenter(0, c.playcenter_running ? "Creative PlayCenter" : 0);
        CWPSTRUCT cwp = {};
        cwp.hwnd = c.to == TO_PLAYCENTER ? playcenter.window() : target.window();
        cwp.message = c.message;
        cwp.wParam = c.wparam;
        cwp.lParam = c.lparam;
        // The whole record is compared after the call, so a change to any field shows, not only to
        // the parameters.
        CWPSTRUCT before = cwp;
        callWndProc_(c.code, 0, (LPARAM)&cwp);
        EXPECT_EQ(0, memcmp(&before, &cwp, sizeof cwp)) << "CallWndProc changed the message";
        std::vector<Posted> got = main_.takePosted();
        EXPECT_EQ(Expected(c.forwarded), got) << Describe(got);
    }
}

// Everything that would make the procedures act is set up: a selected player with its window, a
// PlayCenter window and a marked key. Only the main window is gone, so the untouched message shows
// that its absence is what stops them.
TEST_F(HookLibrary, WithoutMainWindowBothReturnAtOnce)
{
    TopWindow player(0, "PC-DVD Player");
    TopWindow playcenter(0, "Creative PlayCenter");
    // The slots are set through main_, so this has to come before destroy.
    Configure(1, 7, 0);
    main_.destroy();
    MSG msg = {};
    msg.hwnd = player.window();
    msg.message = WM_KEYDOWN;
    msg.wParam = MARKED_P;
    msg.lParam = KEY_DOWN_A;
    EXPECT_EQ(0, getMsgProc_(HC_ACTION, PM_REMOVE, (LPARAM)&msg));
    EXPECT_EQ(MARKED_P, msg.wParam) << "the marker was stripped without a main window";
    EXPECT_EQ(KEY_DOWN_A, msg.lParam);
    // CWPSTRUCT lists its members as lParam, wParam, message, hwnd, so 3725 is the time in
    // seconds.
    CWPSTRUCT cwp = {3725, 0, 0x2402, playcenter.window()};
    EXPECT_EQ(0, callWndProc_(HC_ACTION, 0, (LPARAM)&cwp));
}

/* The library installed as system-wide hooks; the receiver program takes the
 * messages in its own process. */
class InstalledHookLibrary : public HookLibrary {
protected:
    void SetUp() override
    {
        // The base loads the library first, because installing the hooks needs its handle and both
        // procedure addresses.
        HookLibrary::SetUp();
        ASSERT_TRUE(receiver_.started()) << "hook_receiver.exe did not start";
        // Thread 0 hooks the threads of the whole desktop. Windows then loads the library into
        // other processes, which is why its module handle has to be given.
        messageHook_ = SetWindowsHookExA(WH_GETMESSAGE, getMsgProc_, library_, 0);
        callWindowHook_ = SetWindowsHookExA(WH_CALLWNDPROC, callWndProc_, library_, 0);
        ASSERT_TRUE(messageHook_ && callWindowHook_);
        // The handles exist only once the hooks are installed, so these two slots are filled last.
        main_.setSlot(SLOT_MSG_HOOK, (LONG)messageHook_);
        main_.setSlot(SLOT_CALLWND_HOOK, (LONG)callWindowHook_);
    }
    void TearDown() override
    {
        // The hooks come off before the base frees the library that holds their procedures. Each
        // is tested on its own, since SetUp may have stopped with only one of them installed.
        if (callWindowHook_)
            UnhookWindowsHookEx(callWindowHook_);
        if (messageHook_)
            UnhookWindowsHookEx(messageHook_);
        HookLibrary::TearDown();
    }

    HWND ReceiverWindow(Target to) const
    {
        return to == TO_OTHER ? receiver_.other()
                              : to == TO_PLAYCENTER ? receiver_.playcenter() : receiver_.target();
    }

    // Built with the fixture, so the receiver is started before SetUp installs the hooks.
    Receiver receiver_;
    HHOOK messageHook_ = 0;
    HHOOK callWindowHook_ = 0;
};

TEST_F(InstalledHookLibrary, QueuedMessagesInAnotherProcess)
{
    /* The receiver peeks at every message before it removes it, so only the
     * removed cases apply; each key must still be forwarded once. */
    for (const QueuedCase &c : QueuedCases) {
        // Windows itself calls the installed hook here, so a case with a made-up code cannot be
        // produced.
        if (c.removal != PM_REMOVE || c.code != HC_ACTION)
            continue;
        SCOPED_TRACE(c.name);
        TopWindow player(c.running_class, c.running_title);
        // The slot gets a window of the receiver process; window handles are valid across
        // processes, so the hook can compare it with the message's own window there.
        Configure(c.keyboard, c.player, c.fast_media ? receiver_.target() : 0);
        bool arrived;
        UINT message = Resolve(c.message);
        MessageSequence seen = receiver_.post(ReceiverWindow(c.to), message, c.wparam, c.lparam,
                                              &arrived);
        ASSERT_TRUE(arrived) << "the receiver did not answer";
        // A swallowed key is still expected to arrive, with both parameters 0: the hook empties
        // the message but does not take it out of the queue.
        MessageSequence expected = {{c.to == TO_OTHER ? "other" : "target", message,
                                     (unsigned long)c.seen_wparam, (unsigned long)c.seen_lparam}};
        EXPECT_SEQUENCE(expected, seen);
        std::vector<Posted> got = main_.takePosted();
        EXPECT_EQ(Expected(c.forwarded), got) << Describe(got);
    }
}

TEST_F(InstalledHookLibrary, SentMessagesInAnotherProcess)
{
    for (const SentCase &c : SentCases) {
        // The receiver has its own PlayCenter window, so the case without one is left to the
        // direct test, as is the code other than HC_ACTION.
        if (!c.playcenter_running || c.code != HC_ACTION)
            continue;
        SCOPED_TRACE(c.name);
        DWORD_PTR result;
        // The call returns only when the message has been handled or the wait has failed, so what
        // was forwarded can be taken right after it. The limit of 5000 ms keeps a stuck receiver
        // from blocking the test.
        ASSERT_TRUE(SendMessageTimeoutA(ReceiverWindow(c.to), c.message, c.wparam, c.lparam,
                                        SMTO_ABORTIFHUNG, 5000, &result));
        std::vector<Posted> got = main_.takePosted();
        EXPECT_EQ(Expected(c.forwarded), got) << Describe(got);
    }
}

TEST_F(InstalledHookLibrary, WithoutMainWindowKeysPassUntouched)
{
    TopWindow player(0, "PC-DVD Player");
    Configure(1, 7, 0);
    // With the main window gone, only the message seen by the receiver can be checked. The marker
    // must still be in it, whereas the same key arrives as a plain 'P' while the main window
    // exists.
    main_.destroy();
    bool arrived;
    MessageSequence seen =
        receiver_.post(receiver_.target(), WM_KEYDOWN, MARKED_P, KEY_DOWN_A, &arrived);
    ASSERT_TRUE(arrived);
    MessageSequence expected = {
        {"target", WM_KEYDOWN, (unsigned long)MARKED_P, (unsigned long)KEY_DOWN_A}};
    EXPECT_SEQUENCE(expected, seen);
}

}  // namespace
