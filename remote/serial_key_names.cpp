/*
 * These lists turn the codes of the serial decoders into names by position alone, so inserting,
 * removing or moving a string renames the keys after it. Empty strings hold the place of codes
 * without a name and must stay.
 */
#include "remote/key_names.h"

const char *const TekramKeyNames[TEKRAM_KEY_COUNT] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Select", "", "Audio CD", "Play/Pause", "Stop", "Single", "Mute", "Repeat",
    "Power", "Random", "AVI", "Panel", "Jukebox", "Enter", "Video CD", "Next",
    "Vol+", "TK+", "Zoom", "Prev", "Vol-", "TK-",
};

// The key byte is the index: 40 00 00 04 gives "Vol+". Entry 0 is not reached, since the decoder
// reports key 0 as no key.
const char *const MiroKeyNames[MIRO_KEY_COUNT] = {
    "", "", "", "", "Vol+", "Vol-", "Prog+", "Prog-", "Up", "Down", "Left", "Right",
    "Power", "Mute", "", "", "OK",
};

// Entries 32 to 37 must agree with the SILITEK_L to SILITEK_DOWN codes made from mouse packets.
const char *const SilitekKeyNames[SILITEK_KEY_COUNT] = {
    "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "*", "#",
    "Play", "Pause", "Stop", "Next", "Prev", "Mute", "Vol+", "Vol-", "Display",
    "PgUp", "PgDn", "Back", "Forward", "CD", "ShowWiz", "WWW", "Close", "", "",
    "L", "R", "Left", "Right", "Up", "Down",
};

const char *const InterActKeyNames[INTERACT_KEY_COUNT] = {
    "", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Up Up", "Up", "Down Down", "Left", "Circle", "Right", "Square", "Down", "X",
    "Left Button", "Right Button",
};

const char *const LogitechKeyNames[LOGITECH_KEY_COUNT] = {
    "", "?", "Start/Menu", "Phone", "TV", "Gde", "CD", "Msg", "Select",
    "Volume+", "Channel+", "Mute", "Volume-", "Channel-", "Previous", "Play",
    "Next", "Display", "Stop", "Pause", "3", "1", "2", "6", "4", "5", "9", "8",
    "7", "0", "#", "*", "", "Left Button", "Right Button", "Cancel", "Up",
    "Right", "Down", "Left",
};

// Byte 0x90 decodes to 0x90 - 0x85 = 11, a valid code whose name is empty.
const char *const RealMagicKeyNames[REALMAGIC_KEY_COUNT] = {
    "7", "8", "VGA/TV", "0", "", "Ent", "L-R", "Right", "Power", "Program", "Up",
    "", "Left", "Select", "Down", "DVD Menu", "Title", "OSD", "Language", "Angle",
    "Sub-title", "Play/Pause", "Stop", "Slow motion", "Eject", "Rewind",
    "Forward", "Previous", "Next", "Vol+", "1", "2", "6", "Vol-", "4", "5", "9",
    "", "Mute", "3",
};

// The first 34 names follow the order of x10KeyBytes; the last six belong to the X10_LEFT to
// X10_RIGHT_BUTTON codes.
const char *const X10NativeKeyNames[X10_NATIVE_KEY_COUNT] = {
    "Power", "PC", "CD", "Web", "DVD", "Phone", "0", "1", "2", "3", "4", "5",
    "6", "7", "8", "9", "Ent", "Shift", "Vol+", "Vol-", "CH+", "CH-", "Mute",
    "A/B", "Disp", "Play", "Stop", "Rew", "FF", "Select", "Guide", "Rec",
    "Pause", "Last", "Left", "Right", "Up", "Down", "Left Button",
    "Right Button",
};
