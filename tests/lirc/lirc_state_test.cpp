/*
 * Checks the two functions that word the network remote's state: LircStateText builds the state
 * from link, reason, host and port, and LircTipText puts such a text into the tray tip. Both write
 * into a caller's buffer of a given size, so over-long hosts are tried on each.
 */
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "remote/lirc_state.h"

namespace {

// A reason shows only while trying: an unknown one such as 99 adds nothing, and "off" drops even a
// known one.
TEST(LircState, TextsForEachStateAndReasonAndCutToTheBuffer)
{
    struct Case {
        int state, reason;
        const char *text;
    } cases[] = {
        {LIRC_LINK_CONNECTED, LIRC_REASON_NONE, "connected to pc:8765"},
        {LIRC_LINK_TRYING, LIRC_REASON_NONE, "trying pc:8765"},
        {LIRC_LINK_TRYING, LIRC_REASON_REFUSED, "trying pc:8765 (refused)"},
        {LIRC_LINK_TRYING, LIRC_REASON_NO_ANSWER, "trying pc:8765 (no answer)"},
        {LIRC_LINK_TRYING, LIRC_REASON_NOT_FOUND, "trying pc:8765 (name not found)"},
        {LIRC_LINK_TRYING, 99, "trying pc:8765"},
        {LIRC_LINK_OFF, LIRC_REASON_REFUSED, "off"},
    };
    for (const Case &c : cases) {
        char out[64];
        LircStateText(c.state, c.reason, "pc", 8765, out, sizeof out);
        EXPECT_STREQ(c.text, out);
    }
    std::string host(253, 'h');
    // The array has 20 bytes but the call is told 16: 15 characters and the NUL fit, and byte 16
    // must keep its 'x'.
    char small[20];
    memset(small, 'x', sizeof small);
    LircStateText(LIRC_LINK_CONNECTED, 0, host.c_str(), 65535, small, 16);
    EXPECT_EQ(15u, strlen(small));
    EXPECT_EQ('x', small[16]) << "nothing written past the size";
}

TEST(LircState, TipNamesTheStateOnlyForTheNetworkRemoteAndFitsTheTray)
{
    char tip[64];
    LircTipText(1, "connected to 127.0.0.1:8765", tip, sizeof tip);
    EXPECT_STREQ("Mirabeam: network remote connected to 127.0.0.1:8765", tip);
    LircTipText(1, "trying pc:8765 (refused)", tip, sizeof tip);
    EXPECT_STREQ("Mirabeam: network remote trying pc:8765 (refused)", tip);
    LircTipText(0, "off", tip, sizeof tip);
    EXPECT_STREQ("Mirabeam", tip);
    std::string state = "trying " + std::string(253, 'h') + ":8765 (name not found)";
    LircTipText(1, state.c_str(), tip, sizeof tip);
    // The tip is cut to 63 characters plus the NUL.
    EXPECT_EQ(63u, strlen(tip));
}

}  // namespace
