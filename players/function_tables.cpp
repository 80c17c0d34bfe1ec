/* What each player understands, function by function. Each array is declared
 * with its exact length, so a missing or extra row does not compile. */
#include "players/function_tables.h"

// Builds the constant rows that ExecuteFunction delivers, one array per player. Small constexpr
// helpers turn a name and a few numbers into either a message row, which is posted as it stands,
// or a handler row, whose function gets the player window and the argument. A row's position in
// its array is its function number, and key map rows are counted the same way, so inserting or
// reordering rows renumbers the functions after them. The assertion keeps KEY_MARKER within the
// high word of wParam, where MarkedKey shifts it; a wider value would lose bits in a 32-bit
// unsigned long.
static_assert(KEY_MARKER != 0 && KEY_MARKER <= 0xFFFFu, "KEY_MARKER: a non-zero 16-bit value");

namespace {

/* WM_COMMAND with a command identifier, an optional notification code in the
 * high word of wParam, and lParam. */
constexpr FunctionEntry Command(const char *name, unsigned id, unsigned code = 0, long l_param = 0)
{
    // id is not masked, so it has to fit in 16 bits or it would run into the notification code. Id
    // 1327 with code 2 gives 0x0002052F.
    return FunctionEntry(name, WM_COMMAND, ((unsigned long)code << 16) | id, l_param);
}

/* A private message of the player, lParam 0. */
constexpr FunctionEntry Private(const char *name, unsigned message, unsigned long w_param)
{
    // message must not be 0, because that value marks a handler row; w_param may be 0.
    return FunctionEntry(name, message, w_param, 0);
}

/* A marked key-down, never followed by a key-up. */
constexpr FunctionEntry KeyDown(const char *name, unsigned virtual_key)
{
    // MarkedKey puts KEY_MARKER in the high word and the key in the low word, so the wParam is not
    // a plain virtual key code.
    return FunctionEntry(name, WM_KEYDOWN, MarkedKey(virtual_key), 0);
}

// The three-argument constructor sets message to 0, which is what makes ExecuteFunction call the
// handler instead of posting.
constexpr FunctionEntry Handler(const char *name, FunctionHandler handler, long argument)
{
    return FunctionEntry(name, handler, argument);
}

/* Entertainment Center commands carry notification code 1. */
constexpr FunctionEntry CenterCommand(const char *name, unsigned id)
{
    // The 1 lands in the high word: id 5041 (0x13B1) becomes wParam 0x000113B1.
    return Command(name, id, 1);
}

// Only the control id is stored. ClickChildControl searches for the control at each delivery, so
// no window handle is kept between calls.
constexpr FunctionEntry Click(const char *name, long control_id)
{
    return FunctionEntry(name, ClickChildControl, control_id);
}

/* Private messages of Creative Encore V1.x/V2.x. */
enum {
    // These are message numbers, not WM_COMMAND identifiers. ENCORE_V1_TRANSPORT is defined a
    // second time in delivery.cpp for EncoreV1Menu, and a change here does not reach that copy.
    ENCORE_V1_TRANSPORT = 8678,
    ENCORE_V1_NAVIGATE = 8679,
    ENCORE_V1_STREAM = 8681,
    ENCORE_V1_MUTE = 8682
};

// One WM_COMMAND identifier serves all four directions and OK; lParam 1 to 5 tells them apart.
enum { ENCORE_V3_NAVIGATE = 1426 };

}  // namespace

// FunctionEntry has no default constructor, which is why a table with too few rows fails to
// compile. Three kinds of row are mixed here: commands, function keys sent by PostKeyPress as
// key-down and key-up, and display choices. The argument of a display choice is the number of
// VK_DOWN presses, so "Letterbox" opens the menu, moves down four times and presses VK_RETURN.
const FunctionEntry EncoreV3Functions[ENCORE_V3_FUNCTIONS] = {
    Command("Play", 1320),
    Command("Stop", 1321),
    Command("Pause", 1322),
    Command("Next", 1329),
    Command("Previous", 1330),
    Command("Fast Forward", 1327, 2),
    Command("Fast Rewind", 1328, 2),
    Command("Slow Forward", 1325),
    Command("Slow Backward", 1326),
    Command("Step Forward", 1323),
    Command("Step Backward", 1324),
    Command("Left", ENCORE_V3_NAVIGATE, 0, 1),
    Command("Right", ENCORE_V3_NAVIGATE, 0, 2),
    Command("Up", ENCORE_V3_NAVIGATE, 0, 3),
    Command("Down", ENCORE_V3_NAVIGATE, 0, 4),
    Command("OK", ENCORE_V3_NAVIGATE, 0, 5),
    Handler("Root Menu", PostKeyPress, VK_F7),
    Handler("Title Menu", PostKeyPress, VK_F8),
    Handler("Chapter Menu", PostKeyPress, VK_F9),
    Handler("Subpicture Menu", PostKeyPress, VK_F10),
    Handler("Audio Menu", PostKeyPress, VK_F11),
    Handler("Angle Menu", PostKeyPress, VK_F12),
    Command("Eject", 1331),
    Command("Mute", 1232),
    Command("Volume Up", 1230),
    Command("Volume Down", 1231),
    Handler("Next Subpicture", PostKeyPress, VK_F2),
    Handler("Next Audio", PostKeyPress, VK_F3),
    Handler("Next Angle", PostKeyPress, VK_F4),
    Handler("PC Monitor", EncoreDisplayMenu, 1),
    Handler("Widescreen TV", EncoreDisplayMenu, 2),
    Handler("Standard TV", EncoreDisplayMenu, 3),
    Handler("Letterbox", EncoreDisplayMenu, 4),
    Handler("Pan/Scan", EncoreDisplayMenu, 5),
    Handler("Source", EncoreDisplayMenu, 6),
};

// The navigation codes do not follow the row order: up is 0, down 1, left 2, right 3 and OK 4.
// "Up" and "Mute" carry wParam 0 and are still message rows, since only the message number is
// tested. "Menu" needs two messages and therefore a handler, which ignores its argument 0.
const FunctionEntry EncoreV1Functions[ENCORE_V1_FUNCTIONS] = {
    Private("Play", ENCORE_V1_TRANSPORT, 144),
    Private("Stop", ENCORE_V1_TRANSPORT, 142),
    Private("Pause", ENCORE_V1_TRANSPORT, 146),
    Private("Next", ENCORE_V1_TRANSPORT, 147),
    Private("Previous", ENCORE_V1_TRANSPORT, 145),
    Private("Fast Forward", ENCORE_V1_TRANSPORT, 143),
    Private("Fast Rewind", ENCORE_V1_TRANSPORT, 141),
    Private("Left", ENCORE_V1_NAVIGATE, 2),
    Private("Right", ENCORE_V1_NAVIGATE, 3),
    Private("Up", ENCORE_V1_NAVIGATE, 0),
    Private("Down", ENCORE_V1_NAVIGATE, 1),
    Private("OK", ENCORE_V1_NAVIGATE, 4),
    Handler("Menu", EncoreV1Menu, 0),
    Private("Eject", ENCORE_V1_TRANSPORT, 140),
    Private("Mute", ENCORE_V1_MUTE, 0),
    Private("Volume Up", ENCORE_V1_TRANSPORT, 160),
    Private("Volume Down", ENCORE_V1_TRANSPORT, 159),
    Private("Next Audio", ENCORE_V1_STREAM, 4),
    Private("Next Caption", ENCORE_V1_STREAM, 6),
};

// Plain WM_COMMAND rows with notification code 0 and lParam 0, so the wParam equals the identifier
// listed.
const FunctionEntry WinAmpFunctions[WINAMP_FUNCTIONS] = {
    Command("Play", 40045),
    Command("Stop", 40047),
    Command("Pause", 40046),
    Command("Next", 40048),
    Command("Previous", 40198),
    Command("Fast Forward", 40060),
    Command("Fast Rewind", 40061),
    Command("Eject", 40029),
    Command("Volume Up", 40058),
    Command("Volume Down", 40059),
    Command("Next 10", 40195),
    Command("Prev 10", 40197),
};

// A letter's virtual key code equals its upper-case ASCII code, so the letters must stay upper
// case: 'P' is 0x50, while 'p' would be 0x70, the code of VK_F1.
const FunctionEntry CineMasterFunctions[CINEMASTER_FUNCTIONS] = {
    KeyDown("Play/Pause", 'P'),
    KeyDown("Stop", 'S'),
    KeyDown("Next", VK_NEXT),
    KeyDown("Previous", VK_PRIOR),
    KeyDown("Fast Forward", 'F'),
    KeyDown("Fast Rewind", 'B'),
    KeyDown("Left", VK_LEFT),
    KeyDown("Right", VK_RIGHT),
    KeyDown("Up", VK_UP),
    KeyDown("Down", VK_DOWN),
    KeyDown("OK", VK_RETURN),
    KeyDown("Menu", 'T'),
    KeyDown("Eject", 'E'),
    KeyDown("Mute", 'M'),
};

// The disc menus share one command and differ in the position picked: "Chapter Menu" posts command
// 1031, three VK_DOWN and a VK_RETURN. These numbers have to match the order of entries in the
// player's own menu.
const FunctionEntry PlayCenterFunctions[PLAY_CENTER_FUNCTIONS] = {
    Command("Play This Disc", 2103),
    Command("Play", 1007),
    Command("Stop", 1008),
    Command("Pause", 1009),
    Command("Next", 1014),
    Command("Previous", 1011),
    Command("Fast Forward", 1013),
    Command("Fast Rewind", 1012),
    Command("Slow Forward", 1018),
    Command("Step Forward", 1017),
    Command("Left", 1035),
    Command("Right", 1036),
    Command("Up", 1037),
    Command("Down", 1038),
    Command("OK", 1039),
    Handler("Root Menu", PlayCenterDiscMenu, 1),
    Handler("Title Menu", PlayCenterDiscMenu, 2),
    Handler("Chapter Menu", PlayCenterDiscMenu, 3),
    Handler("Subpicture Menu", PlayCenterDiscMenu, 4),
    Handler("Audio Menu", PlayCenterDiscMenu, 5),
    Handler("Angle Menu", PlayCenterDiscMenu, 6),
    Command("Eject", 1010),
    Command("Mute", 1057),
};

// Many keys match those of PcDvdFunctions, but the tables are not interchangeable: VK_ADD is
// "Volume Up" here and "Fast Play" there.
const FunctionEntry LuxSonorFunctions[LUXSONOR_FUNCTIONS] = {
    KeyDown("Play", 'P'),
    KeyDown("Stop", 'O'),
    KeyDown("Pause", 'U'),
    KeyDown("Next", VK_NEXT),
    KeyDown("Previous", VK_PRIOR),
    KeyDown("Fast Forward", 'F'),
    KeyDown("Fast Rewind", 'W'),
    KeyDown("Step Forward", 'E'),
    KeyDown("Fast Play", VK_F6),
    KeyDown("Slow Play", VK_F7),
    KeyDown("Left", VK_LEFT),
    KeyDown("Right", VK_RIGHT),
    KeyDown("Up", VK_UP),
    KeyDown("Down", VK_DOWN),
    KeyDown("OK", VK_RETURN),
    KeyDown("Root Menu", 'R'),
    KeyDown("Title Menu", 'T'),
    KeyDown("Subpicture Menu", 'S'),
    KeyDown("Audio Menu", 'A'),
    KeyDown("Angle Menu", 'G'),
    KeyDown("Volume Up", VK_ADD),
    KeyDown("Volume Down", VK_SUBTRACT),
    KeyDown("Letterbox", 'B'),
    KeyDown("Pan&Scan", 'N'),
};

// There are no "Next" and "Previous" rows, so numbers differ from the similar table above:
// function 3 is "Fast Forward" here and "Next" in LuxSonorFunctions.
const FunctionEntry PcDvdFunctions[PC_DVD_FUNCTIONS] = {
    KeyDown("Play", 'P'),
    KeyDown("Stop", 'O'),
    KeyDown("Pause", 'U'),
    KeyDown("Fast Forward", 'F'),
    KeyDown("Fast Rewind", 'W'),
    KeyDown("Fast Play", VK_ADD),
    KeyDown("Slow Play", VK_SUBTRACT),
    KeyDown("Left", VK_LEFT),
    KeyDown("Right", VK_RIGHT),
    KeyDown("Up", VK_UP),
    KeyDown("Down", VK_DOWN),
    KeyDown("OK", VK_RETURN),
    KeyDown("Root Menu", 'R'),
    KeyDown("Title Menu", 'T'),
    KeyDown("Subpicture Menu", 'S'),
    KeyDown("Audio Menu", 'A'),
    KeyDown("Angle Menu", 'G'),
};

// Click rows depend on the child control existing when the function is delivered; without it
// nothing is posted. Mute and the volume rows are keys posted to the player's top-level window
// instead.
const FunctionEntry DvdStationFunctions[DVD_STATION_FUNCTIONS] = {
    Click("Play/Pause", 10),
    Click("Stop", 11),
    Click("Fast Forward", 14),
    Click("Fast Rewind", 13),
    Click("Next", 16),
    Click("Previous", 15),
    Click("Slow Motion", 25),
    Click("Left", 33),
    Click("Right", 35),
    Click("Up", 32),
    Click("Down", 36),
    Click("OK", 34),
    Click("Menu", 30),
    Click("Root Menu", 31),
    Click("Eject", 12),
    KeyDown("Mute", VK_DELETE),
    KeyDown("Volume Up", VK_ADD),
    KeyDown("Volume Down", VK_SUBTRACT),
    Click("Repeat Mode", 18),
    Click("Display", 19),
    Click("TV/Monitor", 21),
    Click("A-B", 24),
};

// CenterDiscMenu's command already includes notification code 1, as the CenterCommand rows do.
// Menu positions differ from PlayCenterFunctions: "Angle Menu" is entry 4 here and entry 6 there.
const FunctionEntry EntertainmentCenterFunctions[ENTERTAINMENT_CENTER_FUNCTIONS] = {
    CenterCommand("Play", 5041),
    CenterCommand("Stop", 5040),
    CenterCommand("Pause", 5042),
    CenterCommand("Next", 5005),
    CenterCommand("Previous", 5004),
    CenterCommand("Fast Forward", 5043),
    CenterCommand("Fast Backward", 5044),
    CenterCommand("Frame Advance", 5046),
    CenterCommand("Eject", 5045),
    CenterCommand("Left", 5052),
    CenterCommand("Right", 5053),
    CenterCommand("Up", 5050),
    CenterCommand("Down", 5051),
    CenterCommand("OK", 5054),
    CenterCommand("Go Up", 5076),
    CenterCommand("Resume", 5055),
    CenterCommand("Resize", 5061),
    CenterCommand("Mute", 5000),
    CenterCommand("Volume Up", 5001),
    CenterCommand("Volume Down", 5002),
    Handler("Root Menu", CenterDiscMenu, 1),
    Handler("Title Menu", CenterDiscMenu, 2),
    Handler("Chapter Menu", CenterDiscMenu, 3),
    Handler("Angle Menu", CenterDiscMenu, 4),
    Handler("Subtitle Menu", CenterDiscMenu, 5),
    Handler("Language Menu", CenterDiscMenu, 6),
    CenterCommand("Control Panel", 5094),
    CenterCommand("DVD/CD Mode", 1124),
    CenterCommand("Media Mode", 1123),
};
