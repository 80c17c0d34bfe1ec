/*
 * Name lists for three remotes, each addressed by key code, so the order of the strings is part of
 * their meaning and must not change.
 */
#include "remote/key_names.h"

// Each "^" name stands 17 places after its plain one: "Mute" is 12 and "^Mute" is 29. The six keys
// from "Play" on have no such partner.
const char *const X10KeyNames[X10_KEY_COUNT] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Disp", "A/B", "Mute",
    "CH+", "CH-", "Vol+", "Vol-", "^0", "^1", "^2", "^3", "^4", "^5", "^6",
    "^7", "^8", "^9", "^Disp", "^A/B", "^Mute", "^CH+", "^CH-", "^Vol+",
    "^Vol-", "Play", "Rew", "FF", "Stop", "Rec", "Pause",
};

/* Also the section names of the Animax settings file that the program writes. */
const char *const AnimaxKeyNames[ANIMAX_KEY_COUNT] = {
    "0_:@", "1_abc", "2_def", "3_ghi", "4_jkl", "5_mno", "6_pqr", "7_stu",
    "8_vw", "9_yz", "*/", "#+-", "FBWRD", "Play/Pause", "FFWRD", "Prev", "Stop",
    "Next", "CH+", "CH-", "Menu/Ok", "Mute", "Vol+", "Vol-", "C", "Keyboard",
    "Clock",
};

const char *const FastMediaKeyNames[FAST_MEDIA_KEY_COUNT] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "#", "*", "Ch/Select+",
    "Ch/Select-", "Volume+", "Volume-", "Enter", "Menu", "Display", "Mute",
    "Help", "Phone", "Message", "SRS", "CD", "Aux1", "Aux2", "Aux3",
};
