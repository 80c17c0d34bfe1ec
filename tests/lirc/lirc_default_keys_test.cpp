/* Standard LIRC button names and the player functions they go to, from the one default-key table. */
#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

#include "keys/default_keys.h"

namespace {

// A negative length means the whole string; otherwise just that many characters are looked up.
std::vector<std::string> Names(const char *button, int length = -1)
{
    std::vector<std::string> names;
    // The list ends with a null pointer, and an unknown name may give no list at all; both end the
    // loop, so unknown names yield an empty vector.
    const char *const *list = DefaultFunctionsForNetworkKey(button, length < 0 ? (int)strlen(button) : length);
    for (; list && *list; ++list)
        names.push_back(*list);
    return names;
}

// Vector equality also checks order, so swapping a preferred function with its fallback fails.
// Names match whole: KEY_PLA and KEY_PLAY with a trailing blank find nothing.
TEST(LircDefaultKeys, StandardButtonsGoToTheirFunctionsInOrderOfPreference)
{
    using V = std::vector<std::string>;
    EXPECT_EQ((V{"Play", "Play/Pause"}), Names("KEY_PLAY"));
    EXPECT_EQ((V{"Pause", "Play/Pause"}), Names("KEY_PAUSE"));
    EXPECT_EQ(V{"Stop"}, Names("KEY_STOP"));
    EXPECT_EQ(V{"Next"}, Names("KEY_NEXT"));
    EXPECT_EQ(V{"Previous"}, Names("KEY_PREVIOUS"));
    EXPECT_EQ(V{"Fast Forward"}, Names("KEY_FASTFORWARD"));
    EXPECT_EQ((V{"Fast Rewind", "Fast Backward"}), Names("KEY_REWIND"));
    EXPECT_EQ(V{"Volume Up"}, Names("KEY_VOLUMEUP"));
    EXPECT_EQ(V{"Volume Down"}, Names("KEY_VOLUMEDOWN"));
    EXPECT_EQ(V{"Mute"}, Names("KEY_MUTE"));
    EXPECT_EQ(V{"Eject"}, Names("KEY_EJECTCD"));
    EXPECT_EQ((V{"Play/Pause", "Play"}), Names("KEY_PLAYPAUSE"));
    EXPECT_EQ(V{"Stop"}, Names("KEY_STOPCD"));
    EXPECT_EQ(V{"Next"}, Names("KEY_NEXTSONG"));
    EXPECT_EQ(V{"Previous"}, Names("KEY_PREVIOUSSONG"));
    // Builds KEY_Up and the like, which also relies on case being ignored.
    for (const char *direction : {"Up", "Down", "Left", "Right"})
        EXPECT_EQ(V{direction}, Names((std::string("KEY_") + direction).c_str())) << direction;
    EXPECT_EQ(V{"OK"}, Names("KEY_OK"));
    EXPECT_EQ((V{"Menu", "Root Menu"}), Names("KEY_MENU"));
    EXPECT_EQ((V{"Play", "Play/Pause"}), Names("key_play")) << "case does not count";
    // Length 8 covers exactly KEY_STOP, leaving out the blank and the remote's name.
    EXPECT_EQ(V{"Stop"}, Names("KEY_STOP tv", 8)) << "the button part of a slot text";
    /* Only KEY_ names: the serial remotes' own names have no default here. */
    for (const char *other : {"KEY_PLA", "KEY_EJECT", "BTN_A", "", "KEY_PLAY ", "Up", "ch+",
                              "Select", "play", "Play/Pause", "Vol+", "Next", "KEY_ENTER"})
        EXPECT_TRUE(Names(other).empty()) << other;
    // Called directly because Names would turn a null list into an empty vector and hide the
    // difference.
    EXPECT_EQ(nullptr, DefaultFunctionsForNetworkKey(nullptr, 3));
}

}  // namespace
