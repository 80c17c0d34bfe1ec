/* The Video pages built in-process: which page each decoder gets, its
 * controls, what they enable and show, what a click writes into the TV
 * encoder or asks of the decoder, and the two general functions. The
 * decoder is a recording row; the LuxSonor row runs on the simulated bus
 * through its seam and, once, through the LUXDVD.VXD stand-in's window. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/frame_rate_state.h"
#include "decoders/lux_i2c.h"
#include "decoders/luxsonor.h"
#include "decoders/tv_encoder.h"
#include "decoders/video_pages.h"
#include "decoders/video_slots.h"
#include "players/catalogue.h"
#include "support/decoder_standins/board_registers.h"
#include "support/harness.h"
#include "support/product_window.h"
#include "tests/pages/page_host.h"

namespace {

// Equality lets a test compare the whole recorded list with an expected one, so order, number and
// content of the writes are checked together.
struct Write {
    unsigned device, reg, value;
    bool operator==(const Write &o) const
    {
        return device == o.device && reg == o.reg && value == o.value;
    }
};
typedef std::vector<Write> Writes;

// Found by argument-dependent lookup when gtest prints a failed comparison of Writes; hex matches
// the way registers are written in the expectations.
std::ostream &operator<<(std::ostream &out, const Write &w)
{
    return out << std::hex << "(" << w.device << "," << w.reg << "," << w.value << ")";
}

/* The decoder row the pages work on: it records encoder writes and
 * frame-rate requests, and grants or refuses the latter. */
Writes writes;
std::vector<int> frameRateRequests;
// What RecordFrameRate answers: 1 grants the request, 0 refuses it. The constructor sets it back
// to 1.
int frameRateResult = 1;

void RecordWrite(unsigned char device, unsigned char reg, unsigned char value)
{
    writes.push_back({device, reg, value});
}

int RecordFrameRate(int option)
{
    frameRateRequests.push_back(option);
    return frameRateResult;
}

const int kRecordingPlayers[] = {PLAYER_NONE, PLAYER_PLAY_CENTER, PLAYER_LUXSONOR, PLAYER_PC_DVD, -1};
DecoderEntry recordingDecoder = {"recording", kRecordingPlayers, 0, 0, 0, RecordWrite,
                                 RecordFrameRate};

// The two writes that make up one update of the encoder at device 0x8A: 0xCC (mode) first, then
// 0xCE (output). Compared with writes, it also demands that nothing else was written.
Writes Encoder(unsigned mode, unsigned output)
{
    return {{0x8A, 0xCC, mode}, {0x8A, 0xCE, output}};
}

// Puts the video globals into a known state for one test: encoder page, recording decoder, no
// frame-rate control, no RGB. TVSystem, DiscSystem, IRE75 and AutoRefresh are not set here. The
// members are public because ExpectState, a free function, uses them.
class VideoTest : public ::testing::Test {
public:
    // savedSlots_ is declared last, so the hooks are copied after main_ and host_ have been built,
    // whatever the order here suggests.
    VideoTest() : savedSlots_(VideoHooks)
    {
        VideoPageKind = VIDEO_PAGE_TV_ENCODER;
        SelectedDecoder = &recordingDecoder;
        FrameRateSupport = 0;
        FrameRateMode = 0;
        RgbPresent = 0;
        RgbValue = 0;
        writes.clear();
        frameRateRequests.clear();
        frameRateResult = 1;
    }
    // Runs after the test body and before the members are destroyed. It clears pointers a test may
    // have left to its own objects, such as SelectedDecoder to a local row, and puts back the real
    // bus and hooks.
    ~VideoTest() override
    {
        VideoHooks = savedSlots_;
        SelectedDecoder = 0;
        VideoPageKind = 0;
        FrameRateSupport = 0;
        FrameRateMode = 0;
        RgbPresent = 0;
        RgbValue = 0;
        LuxBus = &LuxWindowBus;
    }
    // Builds the page for the current VideoPageKind and RgbPresent, so set these first. Clearing
    // writes afterwards means later expectations see only what clicks and refreshes write.
    HWND Show()
    {
        HWND page = host_.show(VideoPageTable());
        writes.clear();
        return page;
    }
    // A group's buttons are its child windows, with ids counting from 0: Item(300, 2) is the third
    // frame rate, 50Hz.
    HWND Item(int group, int item) { return GetDlgItem(host_.control(group), item); }
    // The index of the chosen button. The pages use the setting's value as the index, which is why
    // tests compare it directly with TVSystem, FrameRateMode and the like.
    int Selection(int group)
    {
        return (int)SendMessageA(host_.control(group), MSG_GET_SELECTION, 0, 0);
    }
    bool Enabled(int id) { return IsWindowEnabled(host_.control(id)) != 0; }

    ProductWindow main_;  /* settings of its own, restored afterwards */
    PageHost host_;
    VideoSlots savedSlots_;
};

/* A row as the page asks for it. */
struct Row {
    const char *window_class;
    int id, x, y, width, height;
    const char *text;
};

// In order of creation, since the test compares by index. EncoderRows also relies on Disc Type
// being at index 1.
const Row kEncoderRows[] = {
    {"BUTTONGROUP", 300, 30, 10, 100, 84, "TV &Frame Rate"},
    {"BUTTONGROUP", 301, 30, 102, 100, 64, "Disc &Type"},
    {"BUTTONGROUP", 302, 170, 10, 100, 124, "TV &Color Signal"},
    {"BUTTONGROUP", 303, 170, 142, 100, 40, "7.5 IRE &Setup"},
    {"BUTTON", 305, 30, 182, 114, 16, "&Automatic refresh"},
    {"BUTTON", 306, 40, 206, 80, 24, "&Refresh"},
};
// Fits beside a narrowed Disc Type: that group then ends at 30 + 70 = 100, this one runs from 108
// to 162, and the colour group starts at 170. At its full width of 100, Disc Type would reach 130
// and overlap it.
const Row kRgbRow = {"BUTTONGROUP", 307, 108, 102, 54, 64, "R&GB"};
const Row kTvMode3Rows[] = {{"BUTTONGROUP", 300, 75, 26, 150, 96, "TV &Mode"}};
// Same place as the three-item group but 24 higher (120 against 96), for the fourth item.
const Row kTvMode4Rows[] = {{"BUTTONGROUP", 300, 75, 26, 150, 120, "TV &Mode"}};
const Row kNoFeaturesRows[] = {
    {"STATIC", 0, 20, 60, 260, 16, "No supported features"},
    {"STATIC", 0, 20, 88, 260, 56,
     "The functions \"Refresh Video\" and \"Toggle 7.5 IRE\" set the TV output of a Creative "
     "Encore Dxr2 or a LuxSonor LS-220 board: choose it as Decoder to use them."}};
const Row kCenterRows[] = {{"BUTTONGROUP", 10, 70, 26, 160, 72, "&Full Screen"},
                           {"BUTTONGROUP", 20, 70, 126, 160, 72, "&Color Depth"}};

// Walks the ids from 0 until one is missing, so the ids must have no gap. An extra button shows up
// as a mismatch just as a missing one does.
std::vector<std::string> ItemTexts(HWND group)
{
    std::vector<std::string> texts;
    for (int id = 0; GetDlgItem(group, id); ++id)
        texts.push_back(WindowText(GetDlgItem(group, id)));
    return texts;
}

// One page kind with the controls it must create. The kind is an int so that a value outside the
// known kinds can be given too.
struct PageCase {
    const char *what;
    int kind;
    int rgb_present;
    std::vector<Row> rows;
    std::vector<std::string> group_300_items;  /* empty: no group 300 */
};

class VideoPageKinds : public VideoTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(VideoPageKinds, EachKindGetsItsPage)
{
    const PageCase &c = GetParam();
    VideoPageKind = (unsigned char)c.kind;
    RgbPresent = c.rgb_present;
    PageTable *table = VideoPageTable();
    ASSERT_NE(nullptr, host_.show(table));
    const std::vector<CreatedChild> &made = host_.created();
    // Stops the test on a wrong count, since the loop below indexes c.rows by the position in
    // made.
    ASSERT_EQ(c.rows.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        const Row &want = c.rows[i];
        const CreatedChild &got = made[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(want.window_class, got.window_class);
        EXPECT_EQ(want.id, got.id);
        EXPECT_EQ(want.x, got.x);
        EXPECT_EQ(want.y, got.y);
        EXPECT_EQ(want.width, got.width);
        EXPECT_EQ(want.height, got.height);
        EXPECT_EQ(want.text, got.text);
        EXPECT_TRUE(got.style & WS_VISIBLE);
    }
    if (!c.group_300_items.empty())
        EXPECT_EQ(c.group_300_items, ItemTexts(host_.control(300)));
}

// The encoder page's rows. With RGB, Disc Type shrinks from 100 to 70 and the RGB group comes
// last, giving seven rows instead of six.
std::vector<Row> EncoderRows(bool rgb)
{
    std::vector<Row> rows(kEncoderRows, kEncoderRows + 6);
    if (rgb) {
        rows[1].width = 70;
        rows.push_back(kRgbRow);
    }
    return rows;
}

const std::vector<std::string> kFrameRateItems = {"Disc Type", "60Hz", "50Hz"};
// The leading blanks belong to the button texts and are compared as well. An item's position is
// the FrameRateMode it selects: 1 for 60 Hz, 2 for 50 Hz and, in the longer list, 3 for PAL 60Hz.
const std::vector<std::string> kMode3Items = {" Multi System", " NTSC 60Hz", " PAL 50Hz"};
const std::vector<std::string> kMode4Items = {" Multi System", " NTSC 60Hz", " PAL 50Hz",
                                              " PAL 60Hz"};
const std::vector<Row> kNoFeatures(kNoFeaturesRows, kNoFeaturesRows + 2);

// Two cases check a fallback: RgbPresent set on the Dxr2 files page must add no RGB group, and the
// unknown kind 99 must give the no-features page.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VideoPageKinds,
    ::testing::Values(
        PageCase{"none", VIDEO_PAGE_NONE, 0, kNoFeatures, {}},
        PageCase{"encoder", VIDEO_PAGE_TV_ENCODER, 0, EncoderRows(false), kFrameRateItems},
        PageCase{"encoder with RGB", VIDEO_PAGE_TV_ENCODER, 1, EncoderRows(true), kFrameRateItems},
        PageCase{"Hollywood", VIDEO_PAGE_HOLLYWOOD, 0, {kTvMode4Rows[0]}, kMode4Items},
        PageCase{"Dxr2 files", VIDEO_PAGE_DXR2_FILES, 1, {kTvMode3Rows[0]}, kMode3Items},
        PageCase{"Dxr3", VIDEO_PAGE_DXR3, 0, {kTvMode4Rows[0]}, kMode4Items},
        PageCase{"Entertainment Center", VIDEO_PAGE_ENTERTAINMENT, 0,
                 std::vector<Row>(kCenterRows, kCenterRows + 2), {}},
        PageCase{"unknown kind", 99, 0, kNoFeatures, {}}),
    [](const ::testing::TestParamInfo<PageCase> &info) {
        // gtest allows no blanks in a test name, so only letters and digits are kept: "encoder
        // with RGB" becomes "encoderwithRGB". The names must still differ after that.
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            if (isalnum((unsigned char)*p))
                name += *p;
        return name;
    });

/* The state a refresh must show: enables, check box, selections. */
struct EncoderState {
    const char *what;
    // The inputs, which Apply copies into the globals; the flags after them are what the page must
    // then show.
    int tv_system, frame_rate_mode, frame_rate_support, player, auto_refresh;
    // How the rows below come about: Disc Type needs a TV system other than 0 and a frame rate
    // that follows the disc (mode 0); IRE needs only the former. The frame-rate group needs
    // support 1 or 2, its Disc Type item support 2. Automatic refresh is shown for the Encore and
    // PlayCenter players.
    bool disc_type, ire, frame_rate, disc_type_item, auto_refresh_shown;
};

const EncoderState kStates[] = {
    {"Multi System, no frame-rate control", 0, 0, 0, PLAYER_NONE, 1, false, false, false, false,
     false},
    {"PAL Europe, every option, Encore", 2, 0, 2, PLAYER_ENCORE_V3, 0, true, true, true, true,
     true},
    {"NTSC forced 50 Hz, forced rates only", 1, 2, 1, PLAYER_LUXSONOR, 1, false, true, true,
     false, false},
    {"PAL Argentina forced 60 Hz, PlayCenter", 3, 1, 2, PLAYER_PLAY_CENTER, 1, false, true, true,
     true, true},
    {"PAL Brazil following the disc, forced rates only", 4, 0, 1, PLAYER_PC_DVD, 0, true, true,
     true, false, false},
};

void ExpectState(VideoTest *t, const EncoderState &s)
{
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.disc_type, t->Enabled(301));
    EXPECT_EQ(s.ire, t->Enabled(303));
    EXPECT_EQ(s.frame_rate, t->Enabled(300));
    EXPECT_EQ(s.disc_type_item, IsWindowEnabled(t->Item(300, 0)) != 0);
    // IsWindowEnabled reports a window's own flag, not its parent's, so this holds only if the
    // buttons are disabled along with their group.
    EXPECT_EQ(s.frame_rate, IsWindowEnabled(t->Item(300, 2)) != 0) << "50Hz follows its group";
    EXPECT_EQ(s.auto_refresh_shown, Shown(t->host_.control(305)));
    EXPECT_EQ(s.auto_refresh != 0, Checked(t->host_.control(305)));
    EXPECT_EQ(s.frame_rate_mode, t->Selection(300));
    // DiscSystem and IRE75 are no part of a state; the test varies them separately, so they are
    // read from the globals here and below.
    EXPECT_EQ(DiscSystem, t->Selection(301));
    EXPECT_EQ(s.tv_system, t->Selection(302));
    EXPECT_EQ(IRE75, t->Selection(303));
}

// Changes the globals only. The page follows on the next Show or MSG_REFRESH.
void Apply(const EncoderState &s)
{
    TVSystem = s.tv_system;
    FrameRateMode = s.frame_rate_mode;
    FrameRateSupport = (unsigned char)s.frame_rate_support;
    SelectedPlayer = s.player;
    AutoRefresh = s.auto_refresh;
}

TEST_F(VideoTest, EncoderPageShowsTheStateOnCreateAndOnRefresh)
{
    DiscSystem = 1;
    IRE75 = 1;
    for (const EncoderState &s : kStates) {
        Apply(s);
        Show();
        ExpectState(this, s);
    }
    /* One page, refreshed from each state to the next (and so from every
     * enable to the other). */
    Apply(kStates[0]);
    HWND page = Show();
    for (size_t i = 1; i < sizeof kStates / sizeof kStates[0]; ++i) {
        Apply(kStates[i]);
        // Alternates 1, 0, 1, 0 over the four steps, so a refresh that left the old selections in
        // place would be noticed.
        DiscSystem = (int)(i % 2);
        IRE75 = (int)(i % 2);
        EXPECT_EQ(0, SendMessageA(page, MSG_REFRESH, 0, 0));
        ExpectState(this, kStates[i]);
    }
    Apply(kStates[0]);
    SendMessageA(page, MSG_REFRESH, 0, 0);
    ExpectState(this, kStates[0]);
    // Show has cleared the list, so this covers the refreshes sent since then.
    EXPECT_TRUE(writes.empty()) << "showing writes nothing";
}

TEST_F(VideoTest, GroupClicksWriteTheEncoderAtOnce)
{
    TVSystem = 0;
    DiscSystem = 0;
    IRE75 = 0;
    RgbPresent = 1;
    Show();
    EXPECT_FALSE(Enabled(301));

    Click(Item(302, 2));  /* PAL Europe */
    EXPECT_EQ(2, TVSystem);
    EXPECT_TRUE(Enabled(301)) << "enabled at once";
    EXPECT_TRUE(Enabled(303));
    // PAL Europe is 0xA0, plus 0x40 because set-up is off: 0xE0. DiscSystem 0 means 60 Hz, which
    // gives output 0x8A.
    EXPECT_EQ(Encoder(0xE0, 0x8A), writes);

    writes.clear();
    Click(Item(301, 1));  /* PAL */
    EXPECT_EQ(1, DiscSystem);
    // 50 Hz adds 0x04 to the mode and changes the output from 0x8A to 0x82.
    EXPECT_EQ(Encoder(0xE4, 0x82), writes);

    writes.clear();
    Click(Item(303, 1));  /* set-up ON */
    EXPECT_EQ(1, IRE75);
    EXPECT_EQ(Encoder(0xA4, 0x82), writes);

    writes.clear();
    Click(Item(307, 1));  /* RGB ON */
    EXPECT_EQ(1, RgbValue);
    // RGB adds 0x40 to the output register, 0x82 to 0xC2, and leaves the mode alone.
    EXPECT_EQ(Encoder(0xA4, 0xC2), writes);

    writes.clear();
    Click(Item(307, 1));  /* the item already chosen */
    EXPECT_TRUE(writes.empty());

    Click(host_.control(306));  /* Refresh */
    EXPECT_EQ(Encoder(0xA4, 0xC2), writes);

    writes.clear();
    Click(Item(302, 0));  /* Multi System */
    EXPECT_FALSE(Enabled(301));
    EXPECT_FALSE(Enabled(303));
    // The disabled groups keep their values and still count: DiscSystem 1 gives the 0x04, and
    // IRE75 1 keeps 0x40 out.
    EXPECT_EQ(Encoder(0x04, 0xC2), writes);

    AutoRefresh = 1;
    Show();
    Click(host_.control(305));
    EXPECT_EQ(0, AutoRefresh);
    Click(host_.control(305));
    EXPECT_EQ(1, AutoRefresh);
    EXPECT_TRUE(writes.empty());
    // Never cleared in this test, so no click in it, from the first on, may have asked for a frame
    // rate.
    EXPECT_TRUE(frameRateRequests.empty());
}

TEST_F(VideoTest, FrameRateChoiceGoesThroughTheDecoder)
{
    TVSystem = TV_SYSTEM_NTSC;
    DiscSystem = 0;
    IRE75 = 1;
    FrameRateSupport = 2;
    Show();

    Click(Item(300, 2));  /* 50Hz */
    EXPECT_EQ(std::vector<int>{2}, frameRateRequests);
    EXPECT_EQ(2, FrameRateMode);
    EXPECT_FALSE(Enabled(301)) << "a forced rate disables Disc Type";
    EXPECT_EQ(Encoder(0x84, 0x82), writes);

    writes.clear();
    frameRateResult = 0;
    {
        // The refusal raises a modal message box, so the answerer must exist before the click that
        // causes it.
        BoxAnswerer answer(IDOK);
        Click(Item(300, 1));  /* 60Hz, refused */
        EXPECT_EQ(std::vector<std::string>{"Unable to change the framerate"}, answer.texts());
    }
    EXPECT_EQ((std::vector<int>{2, 1}), frameRateRequests);
    EXPECT_EQ(2, FrameRateMode);
    // The click had moved the selection to 60Hz; after a refusal the page has to move it back.
    EXPECT_EQ(2, Selection(300)) << "the group shows the rate in force";
    EXPECT_TRUE(writes.empty());

    frameRateResult = 1;
    Click(Item(300, 0));  /* Disc Type */
    EXPECT_EQ(0, FrameRateMode);
    EXPECT_TRUE(Enabled(301));
    EXPECT_EQ(Encoder(0x80, 0x82), writes);

    /* The option in force asks nothing of the decoder. */
    frameRateRequests.clear();
    // Option 0 is already in force, so the call reports success without reaching RecordFrameRate.
    EXPECT_EQ(1, SetFrameRate(0));
    EXPECT_TRUE(frameRateRequests.empty());
    /* A decoder without a frame-rate switch refuses. */
    DecoderEntry fixed = recordingDecoder;
    fixed.set_frame_rate = 0;
    SelectedDecoder = &fixed;
    EXPECT_EQ(0, SetFrameRate(1));
    EXPECT_EQ(0, FrameRateMode);
}

TEST_F(VideoTest, TvModePages)
{
    for (int kind : {VIDEO_PAGE_DXR2_FILES, VIDEO_PAGE_DXR3, VIDEO_PAGE_HOLLYWOOD}) {
        for (int support : {0, 2}) {
            VideoPageKind = (unsigned char)kind;
            FrameRateSupport = (unsigned char)support;
            FrameRateMode = 1;
            Show();
            SCOPED_TRACE(testing::Message() << "kind " << kind << " support " << support);
            // The Hollywood group is created with WS_VISIBLE, as EachKindGetsItsPage checks, yet
            // must be hidden once the page is up.
            EXPECT_EQ(kind != VIDEO_PAGE_HOLLYWOOD, Shown(host_.control(300)));
            EXPECT_EQ(support != 0, Enabled(300));
            // The selection shows the mode even when the group is disabled.
            EXPECT_EQ(1, Selection(300));
        }
    }
    VideoPageKind = VIDEO_PAGE_DXR3;
    FrameRateSupport = 2;
    FrameRateMode = 0;
    Show();
    Click(Item(300, 3));  /* PAL 60Hz */
    EXPECT_EQ(std::vector<int>{3}, frameRateRequests);
    EXPECT_EQ(3, FrameRateMode);
    EXPECT_TRUE(writes.empty()) << "no encoder on this page's boards";
    frameRateResult = 0;
    {
        BoxAnswerer answer(IDOK);
        Click(Item(300, 1));
        EXPECT_EQ(std::vector<std::string>{"Unable to change the framerate"}, answer.texts());
    }
    EXPECT_EQ(3, FrameRateMode);
    EXPECT_EQ(3, Selection(300));
}

// What the shown_page hook returns; 0 stands for the Video page not being the one on show.
HWND shownPage;
HWND ShownPage(void)
{
    return shownPage;
}

TEST_F(VideoTest, ToggleIre75ShowsAndWrites)
{
    TVSystem = TV_SYSTEM_PAL_EUROPE;
    IRE75 = 0;
    shownPage = Show();
    VideoHooks.shown_page = ShownPage;
    ToggleIre75();
    EXPECT_EQ(1, IRE75);
    EXPECT_EQ(1, Selection(303));
    // Set-up on leaves out 0x40, so PAL Europe stays at 0xA0. Output 0x8A is the 60 Hz value, so
    // the test counts on DiscSystem being 0 at the start.
    EXPECT_EQ(Encoder(0xA0, 0x8A), writes);

    /* Another tab is shown: no page, the setting flips and is written. */
    writes.clear();
    shownPage = 0;
    ToggleIre75();
    EXPECT_EQ(0, IRE75);
    EXPECT_EQ(Encoder(0xE0, 0x8A), writes);

    /* A shown page without the group ignores it. */
    VideoPageKind = VIDEO_PAGE_DXR3;
    shownPage = Show();
    ToggleIre75();
    EXPECT_EQ(1, IRE75);
    EXPECT_TRUE(writes.empty()) << "no encoder page, nothing written";
}

TEST_F(VideoTest, ApplyTvModeOnlyForTheEncoderPage)
{
    TVSystem = TV_SYSTEM_PAL_ARGENTINA;
    DiscSystem = 1;
    IRE75 = 0;
    RgbValue = 0;
    /* FrameRateMode 0 follows DiscSystem (PAL: 50 Hz); 1 forces 60 Hz. */
    ApplyTvMode();
    // 0xB0 for PAL Argentina, 0x40 for set-up off and 0x04 for 50 Hz make 0xF4. Forcing 60 Hz
    // below drops the 0x04 and turns the output into 0x8A.
    EXPECT_EQ(Encoder(0xF4, 0x82), writes);
    writes.clear();
    FrameRateMode = 1;
    RefreshVideo();
    EXPECT_EQ(Encoder(0xF0, 0x8A), writes);
    for (int kind : {VIDEO_PAGE_NONE, VIDEO_PAGE_HOLLYWOOD, VIDEO_PAGE_DXR2_FILES,
                     VIDEO_PAGE_DXR3, VIDEO_PAGE_ENTERTAINMENT}) {
        writes.clear();
        VideoPageKind = (unsigned char)kind;
        ApplyTvMode();
        EXPECT_TRUE(writes.empty()) << kind;
    }
}

PageTable *installed;
void Install(PageTable *table)
{
    installed = table;
}

TEST_F(VideoTest, OpeningADecoderInstallsItsPage)
{
    VideoHooks.install_page = Install;
    installed = 0;
    RgbPresent = 1;
    // The fixture has chosen the encoder page, yet opening no decoder must install the page
    // without features.
    OpenDecoder(DECODER_NONE);
    EXPECT_EQ(&NoFeaturesPage, installed);
    VideoPageKind = VIDEO_PAGE_TV_ENCODER;
    ChooseVideoPage();
    EXPECT_EQ(&EncoderVideoPage, installed);
    EXPECT_EQ(7, installed->count) << "with the RGB group";
}

/* The LuxSonor row on the simulated bus, through its seam. */
I2cBusModel luxBus;
// The models are globals because the functions in BusRegisterApi take no context argument through
// which to reach them.
LuxWindowModel luxWindow;
uint32_t ModelRead(uint32_t offset)
{
    return LuxWindowRead(luxWindow, offset);
}
void ModelWrite(uint32_t offset, uint32_t value)
{
    LuxWindowWrite(luxWindow, offset, value);
}
// The model needs no real time to pass, so the test runs without delays.
void NoPause(unsigned) {}
const BusRegisterApi kModelBus = {ModelRead, ModelWrite, NoPause};

TEST_F(VideoTest, LuxSonorHookAndFrameRateUseTheBoardMemory)
{
    I2cBusInit(luxBus, I2C_ENCODER_PRESENT);
    // The window model works on the bus model, so the bus is set up first; LuxBusOpen comes after
    // both, once LuxBus points at them.
    LuxWindowInit(luxWindow, luxBus);
    LuxBus = &kModelBus;
    ASSERT_EQ(1, LuxBusOpen(kModelBus));
    luxBus.memory.registers[0x0C] = 1;
    SelectedPlayer = PLAYER_LUXSONOR;

    LuxSonorPlayerHook(&PlayerCatalogue[PLAYER_LUXSONOR]);
    EXPECT_EQ(1, FrameRateSupport);
    EXPECT_EQ(2, FrameRateMode) << "memory value + 1: 50Hz";

    /* No player runs: the memory is written without a question. */
    EXPECT_EQ(1, SetLuxFrameRate(1));
    // Register 0x0C holds the option minus one: 60Hz (1) is stored as 0 and 50Hz (2) as 1.
    EXPECT_EQ(0, luxBus.memory.registers[0x0C]);
    EXPECT_EQ(1, SetLuxFrameRate(2));
    EXPECT_EQ(1, luxBus.memory.registers[0x0C]);
    EXPECT_EQ(0, SetLuxFrameRate(0)) << "following the disc is no option of this board";
    // The refused option must leave the earlier value in the memory.
    EXPECT_EQ(1, luxBus.memory.registers[0x0C]);
    EXPECT_EQ(0u, luxBus.faults);

    FrameRateSupport = 0;
    FrameRateMode = 0;
    VideoPageKind = VIDEO_PAGE_NONE;
    // Without the encoder page the hook must leave both globals at 0, although the memory still
    // holds 1 for 50Hz.
    LuxSonorPlayerHook(&PlayerCatalogue[PLAYER_LUXSONOR]);
    EXPECT_EQ(0, FrameRateSupport);
    EXPECT_EQ(0, FrameRateMode);
}

/* The real window accesses of the row against the LUXDVD.VXD stand-in,
 * loaded here as a library: each access is seen by its exception handler. */
TEST_F(VideoTest, LuxSonorWindowThroughTheStandIn)
{
    ScratchDir dir;
    std::string log = dir.file("board.log");
    SetEnvironmentVariableA("MIRABEAM_BOARD_LOG", log.c_str());
    SetEnvironmentVariableA("MIRABEAM_BOARD_MEMORY", dir.file("memory.bin").c_str());
    HMODULE standin = LoadLibraryA((SupportDir() + "\\LUXDVD.VXD").c_str());
    ASSERT_NE(nullptr, standin);
    // The parameters of the Win32 DeviceIoControl without the device handle. The function is
    // fetched from the library itself, so the system's own of that name is not involved.
    typedef BOOL(WINAPI * Request)(DWORD, LPVOID, DWORD, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
    typedef uint32_t(WINAPI * Register)(uint32_t);
    Request request = (Request)GetProcAddress(standin, "DeviceIoControl");
    Register reg = (Register)GetProcAddress(standin, "StandinRegister");
    ASSERT_TRUE(request && reg);
    DWORD window = 0, returned = 0;
    ASSERT_TRUE(request(LUX_REQUEST_REGISTER_WINDOW, 0, 0, &window, 4, &returned, 0));
    ASSERT_NE(0u, window);

    // The request returns the address as a 32-bit number. It must be in place before LuxBusOpen,
    // which works through this window here.
    LuxRegisterWindow = (volatile void *)(UINT_PTR)window;
    EXPECT_EQ(1, LuxBusOpen(LuxWindowBus));
    EXPECT_EQ((uint32_t)LUX_BOARD_SETUP_OPEN, reg(LUX_BOARD_SETUP));
    LuxWriteRegister(0x8A, 0xCC, 0xE4);
    // Device, register and value fill the top three bytes in that order: 8A, CC, E4, then 00.
    EXPECT_EQ(0x8ACCE400u, reg(LUX_WRITE_ENGINE));
    LuxWriteRegister(0xA0, 0x0C, 0x01);
    EXPECT_EQ(0x01, LuxReadRegister(0xA0, 0x0C));
    LuxRegisterWindow = 0;

    std::string text = dir.read("board.log");
    // The lines must follow each other directly. The read is logged at A1 because an I2C read
    // address is the write address with its lowest bit set.
    EXPECT_NE(std::string::npos,
              text.find("engine 8ACCE400\nwrite 8A CC E4\nengine A00C0100\nwrite A0 0C 01\n"
                        "read A1 0C 01\n"))
        << text;
    EXPECT_EQ(std::string::npos, text.find("fault")) << text;
    // Environment variables belong to the whole process, so they are removed for the tests that
    // follow.
    SetEnvironmentVariableA("MIRABEAM_BOARD_LOG", 0);
    SetEnvironmentVariableA("MIRABEAM_BOARD_MEMORY", 0);
}

}  // namespace

/* Alt with a group's underlined letter reaches the group's first button
 * (the dialog manager finds the title inside the group's own window). */
TEST_F(VideoTest, AltWithAGroupsLetterReachesItsFirstButton)
{
    RgbPresent = 1;
    HWND page = Show();
    ASSERT_NE(nullptr, page);
    /* Enabled, as with a board that has every setting (a disabled group is
     * passed over). */
    for (int id : {ID_VIDEO_FRAME_RATE, ID_VIDEO_DISC_TYPE, ID_VIDEO_COLOR_SIGNAL, ID_VIDEO_IRE,
                   ID_VIDEO_RGB})
        EnableWindow(host_.control(id), TRUE);
    const struct {
        char letter;
        int group;
    } cases[] = {{'f', ID_VIDEO_FRAME_RATE}, {'t', ID_VIDEO_DISC_TYPE},
                 {'c', ID_VIDEO_COLOR_SIGNAL}, {'s', ID_VIDEO_IRE}, {'g', ID_VIDEO_RGB}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letter);
        // Starts outside the groups for each letter, so focus left by the previous case cannot
        // make this one pass.
        SetFocus(host_.control(ID_VIDEO_REFRESH));
        ASSERT_EQ(host_.control(ID_VIDEO_REFRESH), GetFocus());
        // What Alt with a letter sends: repeat count 1 in the low bits and bit 29 set, which says
        // that Alt is down.
        MSG msg = {GetFocus(), WM_SYSCHAR, (WPARAM)c.letter, 0x20000001, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessageA(page, &msg));
        // Focus must land on the button with id 0 inside the group, not on the group window.
        EXPECT_EQ(GetDlgItem(host_.control(c.group), 0), GetFocus());
    }
}
