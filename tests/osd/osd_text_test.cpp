/* The on-screen display's window-free rules: its text, its place and how
 * long it stays. */
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "osd/osd_text.h"

namespace {

struct TextCase {
    const char *name, *detail, *status;
    int size;
    const char *expected;
};

TEST(OsdText, ComposesNameDetailAndStatusLineWithinTheBuffer)
{
    const TextCase cases[] = {
        {"Volume Up", 0, 0, 64, "Volume Up"},
        {"Volume Up", "", "", 64, "Volume Up"},
        {"Toggle 7.5 IRE", "on", 0, 64, "Toggle 7.5 IRE: on"},
        {"Play", 0, "00:12:34", 64, "Play\r\n00:12:34"},
        {"Start Player", "WinAmp", "Song - Artist", 64, "Start Player: WinAmp\r\nSong - Artist"},
        /* A line break or tab inside a part stays one line. */
        {"Play", 0, "Song\r\nTwo\tlines", 64, "Play\r\nSong  Two lines"},
        {"Vol\nume", "o\x7f", 0, 64, "Vol ume: o "},
        /* Cut to the buffer, always ended; no line break without room after it. */
        {"Volume Up", 0, 0, 7, "Volume"},
        {"Play", 0, "00:12:34", 7, "Play"},
        {"Play", 0, "00:12:34", 8, "Play\r\n0"},
        {"Play", "on", "x", 1, ""},
        {0, 0, 0, 16, ""},
    };
    for (const TextCase &c : cases) {
        char out[64];
        memset(out, 'Z', sizeof out);
        int length = ComposeOsdText(out, c.size, c.name, c.detail, c.status);
        EXPECT_STREQ(c.expected, out) << c.name << " size " << c.size;
        EXPECT_EQ((int)strlen(c.expected), length);
        if (c.size < (int)sizeof out)
            EXPECT_EQ('Z', out[c.size]) << "nothing written past the buffer";
    }
    EXPECT_EQ(0, ComposeOsdText(0, 10, "x", 0, 0));
}

TEST(OsdText, AFunctionThatDidNothingSaysWhy)
{
    const struct {
        int result;
        const char *player, *expected;
    } cases[] = {
        {FUNCTION_DONE, "WinAmp", ""},
        {FUNCTION_PLAYER_NOT_RUNNING, "WinAmp", "WinAmp is not running"},
        {FUNCTION_NO_PLAYER, "None", "No player selected"},
        {FUNCTION_PLAYER_RUNNING, "PC-DVD Player", "PC-DVD Player is already running"},
        {FUNCTION_PLAYER_NOT_FOUND, "WinAmp", "WinAmp was not found"},
        {FUNCTION_PLAYER_NOT_RUNNING, 0, "The player is not running"},
        {99, "WinAmp", ""},
    };
    for (auto c : cases) {
        char out[64];
        EXPECT_EQ((int)strlen(c.expected), OsdResultLine(out, sizeof out, c.result, c.player));
        EXPECT_STREQ(c.expected, out) << c.result;
    }
    char small[8];
    memset(small, 'Z', sizeof small);
    EXPECT_EQ(6, OsdResultLine(small, 7, FUNCTION_PLAYER_NOT_RUNNING, "WinAmp"));
    EXPECT_STREQ("WinAmp", small) << "cut to its buffer";
    EXPECT_EQ('Z', small[7]);
    EXPECT_EQ(0, OsdResultLine(0, 8, FUNCTION_NO_PLAYER, 0));
}

/* A font of the test's own: every character 10 pixels, "i" 4, "W" 16. */
int TenPixels(void *, const char *text, int length)
{
    int width = 0;
    for (int i = 0; i < length; ++i)
        width += text[i] == 'i' ? 4 : text[i] == 'W' ? 16 : 10;
    return width;
}

TEST(OsdText, EveryLineFitsItsRoomWithTheNameCutAndTheTimeWhole)
{
    EXPECT_EQ(640 - 4 * 13, OsdTextRoom(640, 40));
    EXPECT_EQ(0, OsdTextRoom(10, 40)) << "no room, never less";
    const struct {
        const char *name, *time;
        int room;
        const char *expected;
    } cases[] = {
        /* Fits: as it is. */
        {"Volume Up", 0, 90, "Volume Up"},
        {"ABBA - SOS", "00:01:02", 200, "ABBA - SOS  00:01:02"},
        {"", "00:01:02", 80, "00:01:02"},
        {"ABBA - SOS", "", 100, "ABBA - SOS"},
        /* Too wide: the name's end goes for "...", the time stays. */
        {"ABBA - SOS", "00:01:02", 199, "ABBA -...  00:01:02"}, /* no space before "..." */
        {"ABBA - SOS", "00:01:02", 200, "ABBA - SOS  00:01:02"},
        {"ABBA - SOS", "00:01:02", 160, "ABB...  00:01:02"},
        {"ABBA - SOS", "00:01:02", 130, "...  00:01:02"},
        {"ABBA - SOS", "00:01:02", 129, "00:01:02"},
        {"ABBA - SOS", "00:01:02", 10, "00:01:02"}, /* the time whole, whatever the room */
        {"Start Player: Entertainment Center", 0, 200, "Start Player: Ent..."},
        /* Narrow and wide characters are measured, not counted. */
        {"iiiiiiiiiiWWWW", 0, 80, "iiiiiiiiii..."},
        {"WWWWWWWWWW", 0, 80, "WWW..."},
        {"Volume Up", 0, 29, ""},
        {0, 0, 100, ""},
    };
    for (auto c : cases) {
        char out[64];
        memset(out, 'Z', sizeof out);
        int length = OsdFitLine(out, sizeof out, c.name, c.time, c.room, TenPixels, 0);
        EXPECT_STREQ(c.expected, out) << c.name << " in " << c.room;
        EXPECT_EQ((int)strlen(c.expected), length);
        /* Only a time too wide for any room is left wider than it. */
        if (*c.expected && !(c.time && !strcmp(out, c.time)))
            EXPECT_LE(TenPixels(0, out, length), c.room) << c.name << " in " << c.room;
    }
    /* A 62-character name and a time at 640 x 480: one line within the room. */
    std::string name(62, 'n');
    char out[OSD_TEXT_SIZE];
    int length = OsdFitLine(out, sizeof out, name.c_str(), "01:02:03", OsdTextRoom(640, 40),
                            TenPixels, 0);
    EXPECT_LE(TenPixels(0, out, length), OsdTextRoom(640, 40));
    EXPECT_EQ("01:02:03", std::string(out).substr((size_t)length - 8));
    EXPECT_NE(std::string::npos, std::string(out).find("...  01:02:03"));
    /* Cut to its buffer, always ended. */
    char small[6];
    memset(small, 'Z', sizeof small);
    EXPECT_EQ(5, OsdFitLine(small, 6, "ABBA - SOS", "00:01:02", 1000, TenPixels, 0));
    EXPECT_STREQ("ABBA ", small);
    EXPECT_EQ(0, OsdFitLine(0, 6, "x", 0, 100, TenPixels, 0));
}

TEST(OsdText, GeneralFunctionsSayWhatTheyDid)
{
    EXPECT_STREQ("on", OsdGeneralDetail(OSD_GENERAL_TOGGLE_IRE, 1, "WinAmp"));
    EXPECT_STREQ("off", OsdGeneralDetail(OSD_GENERAL_TOGGLE_IRE, 0, "WinAmp"));
    EXPECT_STREQ("WinAmp", OsdGeneralDetail(OSD_GENERAL_START, 0, "WinAmp"));
    EXPECT_STREQ("WinAmp", OsdGeneralDetail(OSD_GENERAL_STOP, 1, "WinAmp"));
    EXPECT_EQ(nullptr, OsdGeneralDetail(OSD_GENERAL_START, 0, 0)) << "no player";
    EXPECT_EQ(nullptr, OsdGeneralDetail(OSD_GENERAL_STOP, 0, ""));
    for (int general : {2, 3, 5, -1})
        EXPECT_EQ(nullptr, OsdGeneralDetail(general, 1, "WinAmp")) << general;
}

TEST(OsdText, SettingsOutsideTheirRangeAreTakenAsTheNearestChoice)
{
    const struct {
        int setting, position;
    } positions[] = {{0, OSD_OFF}, {1, OSD_BOTTOM}, {2, OSD_TOP}, {3, OSD_CENTRE},
                     {4, OSD_BOTTOM}, {-1, OSD_BOTTOM}, {1000, OSD_BOTTOM}};
    for (auto c : positions)
        EXPECT_EQ(c.position, OsdPositionOf(c.setting)) << c.setting;

    const struct {
        int tenths;
        unsigned stay_ms;
        int row;
    } times[] = {{25, 2500, 3},  {10, 1000, 0},   {100, 10000, 18}, {9, 1000, 0},
                 {0, 1000, 0},   {-5, 1000, 0},   {101, 10000, 18}, {100000, 10000, 18},
                 {33, 3300, 5},  {37, 3700, 5},   {38, 3800, 6},    {15, 1500, 1}};
    for (auto c : times) {
        EXPECT_EQ(c.stay_ms, OsdStayMs(c.tenths)) << c.tenths;
        EXPECT_EQ(c.row, OsdSecondsRow(c.tenths)) << c.tenths;
    }
    for (int row = 0; row < OSD_SECONDS_ROWS; ++row)
        EXPECT_EQ(row, OsdSecondsRow(OsdTenthsOfRow(row)));
    EXPECT_EQ(10, OsdTenthsOfRow(-1));
    EXPECT_EQ(100, OsdTenthsOfRow(OSD_SECONDS_ROWS));
}

TEST(OsdText, StaysUntilTheTimeAfterTheLastKeyAlsoAcrossTheTickWrap)
{
    const struct {
        unsigned last, now, stay;
        int due;
    } cases[] = {
        {1000, 1000, 2500, 0},          {1000, 3499, 2500, 0},
        {1000, 3500, 2500, 1},          {1000, 90000, 2500, 1},
        {0xFFFFFF00u, 0xFFFFFFFFu, 2500, 0},
        {0xFFFFFF00u, 100, 2500, 0},     /* the tick wrapped: 356 ms */
        {0xFFFFFF00u, 2244, 2500, 1},    /* 2500 ms after, across the wrap */
    };
    for (auto c : cases)
        EXPECT_EQ(c.due, OsdHideDue(c.last, c.now, c.stay)) << c.last << " " << c.now;
}

TEST(OsdText, PlacesTheWindowNearTheChosenEdgeAndOnTheScreen)
{
    EXPECT_EQ(40, OsdFontHeight(480));
    EXPECT_EQ(64, OsdFontHeight(768));
    EXPECT_EQ(12, OsdFontHeight(100)) << "never unreadably small";

    const struct {
        int position, screen_w, screen_h, text_w, text_h, font;
        OsdRect expected;
    } cases[] = {
        /* 640 x 480, a 200 x 40 text, pad 13: 252 x 66. */
        {OSD_BOTTOM, 640, 480, 200, 40, 40, {194, 374, 252, 66}},
        {OSD_TOP, 640, 480, 200, 40, 40, {194, 40, 252, 66}},
        {OSD_CENTRE, 640, 480, 200, 40, 40, {194, 207, 252, 66}},
        {7, 640, 480, 200, 40, 40, {194, 374, 252, 66}}, /* unknown: Bottom */
        /* Too wide or too tall a text: the screen's width, on the screen. */
        {OSD_BOTTOM, 640, 480, 900, 40, 40, {0, 374, 640, 66}},
        {OSD_BOTTOM, 640, 480, 200, 600, 40, {194, 0, 252, 480}},
        {OSD_TOP, 640, 480, 200, 460, 40, {194, 0, 252, 480}},
    };
    for (auto c : cases) {
        OsdRect r = OsdPlace(c.position, c.screen_w, c.screen_h, c.text_w, c.text_h, c.font);
        EXPECT_EQ(c.expected.x, r.x) << c.position << " " << c.text_w << "x" << c.text_h;
        EXPECT_EQ(c.expected.y, r.y) << c.position << " " << c.text_w << "x" << c.text_h;
        EXPECT_EQ(c.expected.width, r.width) << c.position << " " << c.text_w;
        EXPECT_EQ(c.expected.height, r.height) << c.position << " " << c.text_h;
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, c.screen_w);
        EXPECT_LE(r.y + r.height, c.screen_h);
    }
}

}  // namespace
