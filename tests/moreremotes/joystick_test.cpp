/* The joystick remote against the scripted joystick: key codes and their
 * priorities, thresholds, a held key as one packet per poll (50 ms each) with
 * its count and a release after it, failing
 * reads, the choice of joystick, the poll timer and the key names. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "core/settings.h"
#include "joystick_standin/scripted_joystick.h"
#include "keys/key_map.h"
#include "remote/joystick.h"
#include "remote/joystick_api.h"
#include "remote/remote.h"
#include "remote/remote_slots.h"
#include "remote/remote_table.h"
#include "support/product_window.h"

namespace {

namespace SJ = ScriptedJoystick;

struct Recorded {
    int code;
    int source;
    int poll;
    int repeat_count;
    int flags;
};

std::vector<Recorded> events;
int pollNumber;

void RecordKey(const ::KeyEvent *e)
{
    events.push_back({e->code, e->source, pollNumber, e->repeat_count, e->flags});
}

class Joystick : public ::testing::Test {
protected:
    void SetUp() override
    {
        SJ::Reset();
        saved_ = joystickApi;
        joystickApi = {SJ::GetDevCaps, SJ::GetPosEx};
        savedSink_ = RemoteHooks.key_sink;
        RemoteHooks.key_sink = RecordKey;
        RemoteType = JOYSTICK_REMOTE_TYPE;
        events.clear();
        pollNumber = 0;
    }
    void TearDown() override
    {
        JoystickClose(0);
        /* Leave the repeat state at rest for the next test. */
        SJ::Centre(0);
        SJ::Centre(1);
        JoystickPollStep();
        joystickApi = saved_;
        RemoteHooks.key_sink = savedSink_;
    }
    bool Open(int index) { return JoystickOpen(RemotePortValue(index)) != 0; }
    /* One poll at rest (forgets the held key), then one with the position;
     * the code dispatched by the second, or -1. */
    int CodeOf(void (*set)(ScriptedStick &))
    {
        SJ::Centre(0);
        JoystickPollStep();
        set(SJ::Stick(0));
        events.clear();
        JoystickPollStep();
        return events.empty() ? -1 : events.back().code;
    }
    /* polls polls; returns the repeat counts of the key events (-1 for a
     * release). */
    std::vector<int> Counts(int polls)
    {
        events.clear();
        for (pollNumber = 0; pollNumber < polls; ++pollNumber)
            JoystickPollStep();
        std::vector<int> counts;
        for (const Recorded &e : events)
            counts.push_back(e.flags & KEY_EVENT_RELEASE ? -1 : e.repeat_count);
        return counts;
    }

    JoystickApi saved_;
    void (*savedSink_)(const ::KeyEvent *event);
    ProductWindow main_;
};

struct PositionCase {
    const char *what;
    // The lambdas in the tables capture nothing, so they convert to this plain pointer.
    void (*set)(ScriptedStick &);
    int code;
};

TEST_F(Joystick, CodesAndPrioritiesOfAStickWithXAndYOnly)
{
    // A third of 65535 is 21845, which gives the rest band its two ends. Codes 0 to 31 are the
    // buttons, and each axis then takes two codes, low before high: X has 32 and 33, Y has 34 and
    // 35.
    ASSERT_TRUE(Open(0));
    /* Range 0..65535: rest band 21845..43690, both ends at rest. */
    const PositionCase cases[] = {
        {"centre", [](ScriptedStick &s) {}, -1},
        {"X at lower threshold", [](ScriptedStick &s) { s.axes[0] = 21845; }, -1},
        {"X just below", [](ScriptedStick &s) { s.axes[0] = 21844; }, 32},
        {"X at upper threshold", [](ScriptedStick &s) { s.axes[0] = 43690; }, -1},
        {"X just above", [](ScriptedStick &s) { s.axes[0] = 43691; }, 33},
        {"Y low", [](ScriptedStick &s) { s.axes[1] = 0; }, 34},
        {"Y high", [](ScriptedStick &s) { s.axes[1] = 65535; }, 35},
        {"X before Y", [](ScriptedStick &s) { s.axes[0] = 65535; s.axes[1] = 0; }, 33},
        {"absent Z..V never count",
         [](ScriptedStick &s) { s.axes[2] = s.axes[3] = 0; s.axes[4] = s.axes[5] = 65535; }, -1},
        {"button 1", [](ScriptedStick &s) { s.buttons = 1; }, 0},
        {"lowest button wins", [](ScriptedStick &s) { s.buttons = 0x80000006; }, 1},
        {"button 32", [](ScriptedStick &s) { s.buttons = 0x80000000; }, 31},
        {"button hides axes", [](ScriptedStick &s) { s.buttons = 1; s.axes[0] = 0; }, 0},
    };
    for (const PositionCase &c : cases)
        EXPECT_EQ(c.code, CodeOf(c.set)) << c.what;
    // The last case dispatched a key, so back() exists. The source is the remote type plus one,
    // which is also the number of its key column.
    EXPECT_EQ(JOYSTICK_REMOTE_TYPE + 1, events.back().source);
}

TEST_F(Joystick, ExtraAxesCountWhenTheStickHasThem)
{
    // A third of the span of 300 is 100, so the band runs from 200 to 300. Readings outside the
    // range, such as R at 0 or V at 4000, still count as low and high.
    SJ::SetRange(0, 100, 400, JOYCAPS_HASZ | JOYCAPS_HASR | JOYCAPS_HASU | JOYCAPS_HASV);
    ASSERT_TRUE(Open(0));
    /* Range 100..400: rest band 200..300. */
    const PositionCase cases[] = {
        {"Z low", [](ScriptedStick &s) { s.axes[2] = 199; }, 36},
        {"Z at rest edge", [](ScriptedStick &s) { s.axes[2] = 200; }, -1},
        {"Z high", [](ScriptedStick &s) { s.axes[2] = 301; }, 37},
        {"R low", [](ScriptedStick &s) { s.axes[3] = 0; }, 38},
        {"U high", [](ScriptedStick &s) { s.axes[4] = 400; }, 41},
        {"V low", [](ScriptedStick &s) { s.axes[5] = 100; }, 42},
        {"V high", [](ScriptedStick &s) { s.axes[5] = 4000; }, 43},
        {"Y before V", [](ScriptedStick &s) { s.axes[5] = 4000; s.axes[1] = 100; }, 34},
    };
    for (const PositionCase &c : cases)
        EXPECT_EQ(c.code, CodeOf(c.set)) << c.what;

    /* Reopened on a stick with X and Y only: the extra axes are gone. */
    SJ::SetRange(0, 100, 400, 0);
    // The joystick is still open here, so this also shows that a second open takes over the new
    // capabilities. With the old ones, Z at 100 would give 36.
    ASSERT_TRUE(Open(0));
    EXPECT_EQ(-1, CodeOf([](ScriptedStick &s) { s.axes[2] = 100; s.axes[5] = 400; }));
}

TEST_F(Joystick, EveryPollOfAHeldKeyIsAPacketWithItsCountAndTheFirstEmptyPollReleases)
{
    ASSERT_TRUE(Open(0));
    SJ::Stick(0).buttons = 1;
    SJ::Stick(0).axes[0] = 0;
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), Counts(6));
    for (const Recorded &e : events) {
        EXPECT_EQ(0, e.code) << "only the button";
        EXPECT_TRUE(e.flags & KEY_EVENT_COUNTED) << "the poll tells press from repeat";
    }

    /* Released for one poll (told once), then the same key is a new press. */
    SJ::Centre(0);
    EXPECT_EQ((std::vector<int>{-1}), Counts(3));
    SJ::Stick(0).buttons = 1;
    EXPECT_EQ((std::vector<int>{0, 1}), Counts(2));

    /* Another key while one is held starts its own count. */
    SJ::Stick(0).buttons = 2;
    EXPECT_EQ((std::vector<int>{0, 1}), Counts(2));
    EXPECT_EQ(1, events.front().code);
}

TEST_F(Joystick, FailingPositionReadIsSkippedWithoutChangingTheCount)
{
    ASSERT_TRUE(Open(0));
    SJ::Stick(0).buttons = 4;
    JoystickPollStep();
    JoystickPollStep();
    ASSERT_EQ(2u, events.size());
    SJ::Stick(0).position_fails = true;
    for (int i = 0; i < 10; ++i)
        JoystickPollStep();
    EXPECT_EQ(2u, events.size()) << "no events while the reads fail";
    SJ::Stick(0).position_fails = false;
    EXPECT_EQ((std::vector<int>{2, 3}), Counts(2)) << "still the same held key";
    EXPECT_EQ(2, events.front().code);
    EXPECT_EQ((DWORD)JOYSTICK_POSITION_SIZE, SJ::LastPositionSize());
    EXPECT_EQ((DWORD)JOY_RETURNALL, SJ::LastPositionFlags());
}

TEST_F(Joystick, OpenNeedsTheCapabilitiesUnlessAlreadyPolling)
{
    SJ::Stick(0).plugged = false;
    EXPECT_FALSE(Open(0));
    EXPECT_FALSE(JoystickPolling());

    SJ::Stick(0).plugged = true;
    ASSERT_TRUE(Open(0));
    // An open while the timer runs succeeds even though the capabilities can't be read now.
    SJ::Stick(0).plugged = false;
    EXPECT_TRUE(Open(0)) << "the poll timer already runs";
    EXPECT_TRUE(JoystickPolling());
    JoystickClose(0);
    EXPECT_FALSE(JoystickPolling());
}

/* A sleep stops the poll; the wake-up starts it again on the same
 * joystick, also when it was still polling; a joystick not back yet stays
 * closed without a message. */
TEST_F(Joystick, SuspendStopsThePollAndResumeStartsItOnTheSameJoystick)
{
    BoxAnswerer boxes(IDOK);
    ASSERT_EQ(1, OpenRemote(JOYSTICK_REMOTE_TYPE, 2));
    SuspendRemote(JOYSTICK_REMOTE_TYPE);
    EXPECT_FALSE(JoystickPolling());
    SuspendRemote(JOYSTICK_REMOTE_TYPE);
    ResumeRemote(JOYSTICK_REMOTE_TYPE, 2);
    EXPECT_TRUE(JoystickPolling());
    ResumeRemote(JOYSTICK_REMOTE_TYPE, 2);
    EXPECT_TRUE(JoystickPolling());
    EXPECT_EQ(1u, SJ::LastCapsId()) << "the second joystick again";
    SJ::Stick(1).buttons = 4;
    PumpMessages(300);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(2, events.front().code);

    SuspendRemote(JOYSTICK_REMOTE_TYPE);
    SJ::Stick(1).plugged = false;
    Port = 2;
    ResumeRemote(JOYSTICK_REMOTE_TYPE, 2);
    EXPECT_FALSE(JoystickPolling());
    EXPECT_EQ(2, Port) << "the setting stays";
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(Joystick, SecondPortPollsTheSecondJoystickThroughTheTable)
{
    SJ::Stick(1).buttons = 8;
    BoxAnswerer boxes(IDOK);
    // Port 2 is joystick id 1, both when the capabilities are asked for and when the position is
    // read.
    ASSERT_EQ(1, OpenRemote(JOYSTICK_REMOTE_TYPE, 2));
    EXPECT_EQ(1u, SJ::LastCapsId());
    EXPECT_EQ(RemotePortValue(1), RemoteRowState(JOYSTICK_REMOTE_TYPE)->handle);
    /* The timer runs the poll step from the message loop every 50 ms. */
    PumpMessages(600);
    EXPECT_EQ(1u, SJ::LastPositionId());
    int reads = SJ::PositionReads();
    // 600 ms would hold 12 polls of 50 ms. The bounds are wide because timer messages come late on
    // a busy machine.
    EXPECT_GE(reads, 5);
    EXPECT_LE(reads, 16);
    ASSERT_FALSE(events.empty());
    // Button mask 8 is bit 3, hence code 3.
    EXPECT_EQ(3, events.front().code);
    EXPECT_EQ(JOYSTICK_REMOTE_TYPE + 1, events.front().source);
    CloseRemote(JOYSTICK_REMOTE_TYPE);
    int reads_at_close = SJ::PositionReads();
    PumpMessages(200);
    EXPECT_EQ(reads_at_close, SJ::PositionReads()) << "polling stopped at close";
    EXPECT_TRUE(boxes.texts().empty());
}

TEST(JoystickNames, ButtonsAndAxisDirections)
{
    // Button names count from 1, so code 0 is Button 1. Codes below 0 or from 44 up give an empty
    // string, not a null pointer.
    const struct {
        int code;
        const char *name;
    } cases[] = {{0, "Button 1"},  {9, "Button 10"}, {31, "Button 32"}, {32, "Axis X-"},
                 {33, "Axis X+"},  {34, "Axis Y-"},  {37, "Axis Z+"},   {38, "Axis R-"},
                 {41, "Axis U+"},  {43, "Axis V+"},  {44, ""},          {-1, ""},
                 {1000, ""}};
    for (const auto &c : cases)
        EXPECT_STREQ(c.name, RemoteKeyName(JOYSTICK_REMOTE_TYPE, c.code)) << c.code;
}

}  // namespace
