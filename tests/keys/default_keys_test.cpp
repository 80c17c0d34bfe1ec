/* The default key table: real remote key names against players' function
 * names, the preferences between near names, and one key per function and
 * one function per key. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/default_keys.h"
#include "remote/key_names.h"

namespace {

/* Function lists as the catalogue names them (own functions, then the five
 * general ones). */
const std::vector<const char *> kGeneral = {"Start Player", "Stop Player", "Shutdown",
                                            "Refresh Video", "Toggle 7.5 IRE"};

// Takes its list by value and appends to that copy. The lists below call it during static
// initialisation, so kGeneral has to stay defined above them.
std::vector<const char *> WithGeneral(std::vector<const char *> own)
{
    own.insert(own.end(), kGeneral.begin(), kGeneral.end());
    return own;
}

const std::vector<const char *> kWinAmp =
    WithGeneral({"Play", "Stop", "Pause", "Next", "Previous", "Fast Forward", "Fast Rewind",
                 "Eject", "Volume Up", "Volume Down", "Next 10", "Prev 10"});
// Has one Play/Pause function and no Pause of its own, unlike the other two players, so a remote's
// separate Pause key finds no function left.
const std::vector<const char *> kCineMaster =
    WithGeneral({"Play/Pause", "Stop", "Next", "Previous", "Fast Forward", "Fast Rewind", "Left",
                 "Right", "Up", "Down", "OK", "Menu", "Eject", "Mute"});
const std::vector<const char *> kEntertainmentCenter = WithGeneral(
    {"Play", "Stop", "Pause", "Next", "Previous", "Fast Forward", "Fast Backward",
     "Frame Advance", "Eject", "Left", "Right", "Up", "Down", "OK", "Go Up", "Resume", "Resize",
     "Mute", "Volume Up", "Volume Down", "Root Menu", "Title Menu", "Chapter Menu", "Angle Menu",
     "Subtitle Menu", "Language Menu", "Control Panel", "DVD/CD Mode", "Media Mode"});

struct RemoteKeys {
    const char *const *names;
    int count;
};
const RemoteKeys kTekram = {TekramKeyNames, TEKRAM_KEY_COUNT};
const RemoteKeys kSilitek = {SilitekKeyNames, SILITEK_KEY_COUNT};
const RemoteKeys kRealMagic = {RealMagicKeyNames, REALMAGIC_KEY_COUNT};
const RemoteKeys kX10 = {X10KeyNames, X10_KEY_COUNT};
const RemoteKeys kAnimax = {AnimaxKeyNames, ANIMAX_KEY_COUNT};
const RemoteKeys kFastMedia = {FastMediaKeyNames, FAST_MEDIA_KEY_COUNT};

struct Expected {
    const char *function;
    const char *key; /* the remote key's name; null: no key */
};

struct DefaultCase {
    const char *what;
    const std::vector<const char *> *functions;
    RemoteKeys remote;
    std::vector<Expected> expected; /* every function not listed gets no key */
};

// Compares exactly, with case, and returns the position that also indexes the codes array; -1
// means the name is not in the list.
int IndexOf(const std::vector<const char *> &names, const std::string &name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i])
            return (int)i;
    return -1;
}

// Each row names the functions that get a key, and all others must end at -1. In the first row the
// player has 12 functions of its own plus 5 general ones; 6 are listed, so 11 must stay without a
// key and the returned count must be 6.
const std::vector<DefaultCase> kCases = {
    {"Tekram: Play/Pause goes to Play where the player has a Pause of its own",
     &kWinAmp, kTekram,
     {{"Play", "Play/Pause"}, {"Stop", "Stop"}, {"Next", "Next"}, {"Previous", "Prev"},
      {"Volume Up", "Vol+"}, {"Volume Down", "Vol-"}}},
    {"Silitek: Play goes to Play/Pause, Pause then finds it taken", &kCineMaster, kSilitek,
     {{"Play/Pause", "Play"}, {"Stop", "Stop"}, {"Next", "Next"}, {"Previous", "Prev"},
      {"Mute", "Mute"}, {"Fast Forward", "Forward"}, {"Left", "Left"}, {"Right", "Right"},
      {"Up", "Up"}, {"Down", "Down"}}},
    {"X10: channel keys stand in for Next and Previous, Rew for the backward function",
     &kEntertainmentCenter, kX10,
     {{"Play", "Play"}, {"Stop", "Stop"}, {"Pause", "Pause"}, {"Next", "CH+"},
      {"Previous", "CH-"}, {"Fast Forward", "FF"}, {"Fast Backward", "Rew"}, {"Mute", "Mute"},
      {"Volume Up", "Vol+"}, {"Volume Down", "Vol-"}}},
    {"RealMagic: Ent before Select for OK, disc menus by their names", &kEntertainmentCenter,
     kRealMagic,
     {{"Play", "Play/Pause"}, {"Stop", "Stop"}, {"Next", "Next"}, {"Previous", "Previous"},
      {"Fast Forward", "Forward"}, {"Fast Backward", "Rewind"}, {"Eject", "Eject"},
      {"Left", "Left"}, {"Right", "Right"}, {"Up", "Up"}, {"Down", "Down"}, {"OK", "Ent"},
      {"Mute", "Mute"}, {"Volume Up", "Vol+"}, {"Volume Down", "Vol-"},
      {"Root Menu", "DVD Menu"}, {"Title Menu", "Title"}, {"Angle Menu", "Angle"},
      {"Subtitle Menu", "Sub-title"}, {"Language Menu", "Language"}}},
    {"Animax: names compare without case (Menu/Ok)", &kCineMaster, kAnimax,
     {{"Play/Pause", "Play/Pause"}, {"Stop", "Stop"}, {"Next", "Next"}, {"Previous", "Prev"},
      {"Fast Forward", "FFWRD"}, {"Fast Rewind", "FBWRD"}, {"OK", "Menu/Ok"}, {"Mute", "Mute"}}},
    {"Fast Media: no transport keys, channel and volume keys do", &kWinAmp, kFastMedia,
     {{"Next", "Ch/Select+"}, {"Previous", "Ch/Select-"}, {"Volume Up", "Volume+"},
      {"Volume Down", "Volume-"}}},
    {"A player of general functions only gets nothing", &kGeneral, kTekram, {}},
};

TEST(DefaultKeys, RemoteKeysGoToThePlayersFunctionsOfTheirName)
{
    for (const DefaultCase &c : kCases) {
        const std::vector<const char *> &functions = *c.functions;
        // Filled with 7 rather than -1, so that a function which should have no key fails the test
        // if its entry is never written.
        std::vector<int> codes(functions.size(), 7);
        int assigned = DefaultRemoteKeys(functions.data(), (int)functions.size(), c.remote.names,
                                         c.remote.count, codes.data());
        std::vector<int> want(functions.size(), -1);
        for (const Expected &e : c.expected) {
            int f = IndexOf(functions, e.function);
            ASSERT_GE(f, 0) << c.what << ": " << e.function;
            // Turns the expected key name into its index in the remote's table. The last match is
            // kept here, whereas DefaultRemoteKeys takes the first, so an expected name should
            // occur once in that table.
            for (int k = 0; k < c.remote.count; ++k)
                if (std::string(c.remote.names[k]) == e.key)
                    want[f] = k;
            // Catches a misspelt key name in the case table, which would otherwise look like a
            // function without a key. The ASSERT ends the whole test, including the cases after
            // this one.
            ASSERT_GE(want[f], 0) << c.what << ": no key " << e.key;
        }
        // Checks the unlisted functions too, so a key given to one function too many is found. The
        // range check in the message keeps -1 from being used as an index into the names.
        for (size_t f = 0; f < functions.size(); ++f)
            EXPECT_EQ(want[f], codes[f])
                << c.what << ": " << functions[f] << " got "
                << (codes[f] >= 0 && codes[f] < c.remote.count ? c.remote.names[codes[f]] : "?");
        EXPECT_EQ((int)c.expected.size(), assigned) << c.what;
    }
}

TEST(DefaultKeys, EmptyNamesAndMissingListsMatchNothing)
{
    // Two empty names come first and then three spellings of one name, so a match on empty text
    // would show as 0 or 1, and a later spelling as 3 or 4.
    const char *const keys[] = {"", "", "Stop", "stop", "STOP"};
    const char *const functions[] = {"", "Stop", "Stop Player"};
    // 5 is neither a valid key index (0 to 4) nor -1, so an entry left unwritten is noticed.
    int codes[3] = {5, 5, 5};
    EXPECT_EQ(1, DefaultRemoteKeys(functions, 3, keys, 5, codes));
    EXPECT_EQ(-1, codes[0]) << "an empty function name takes no key";
    EXPECT_EQ(2, codes[1]) << "the first key of a name wins, once";
    EXPECT_EQ(-1, codes[2]) << "a general function is never a default";

    // The null list comes with a count of 5, so the count alone must not lead to a read. codes[1]
    // still holds 2 from the call before, which makes the -1 below proof of clearing.
    EXPECT_EQ(0, DefaultRemoteKeys(functions, 3, 0, 5, codes));
    EXPECT_EQ(-1, codes[1]) << "no key names: every function cleared";
    EXPECT_EQ(0, DefaultRemoteKeys(functions, 3, keys, 0, codes));
    // With no functions there is nothing to assign, even though the key list is valid.
    EXPECT_EQ(0, DefaultRemoteKeys(functions, 0, keys, 5, codes));
}

}  // namespace
