/* The catalogue of players, the general functions and the function numbering. */
#include "players/catalogue.h"
#include "players/function_tables.h"
#include "players/player_control.h"
#include "players/player_slots.h"

// Binds each player index to its name, function table, key map storage and window identity, and
// numbers the functions: a player's own rows first, the general ones last. FunctionName splits a
// number at function_count - GENERAL_FUNCTION_COUNT, as ExecuteFunction does, so a name and its
// action stay paired. Rows are matched by position throughout, and compile-time checks stop the
// build when the catalogue's windows drift from PLAYER_WINDOW_LIST. The two video functions go
// through PlayerHooks and do nothing while their hook is null.
int SelectedPlayer = PLAYER_NONE;

namespace {

/* Window class and title by player index, from the list the hook library is
 * built from. Row 0 is null there: the hook library never looks it up. */
#define PLAYER_CLASS_OF(window_class, window_title) window_class,
#define PLAYER_TITLE_OF(window_class, window_title) window_title,
// The shared list is expanded once per column, so both arrays keep the same rows in the same order
// and one index serves both.
constexpr const char *kListClass[] = {PLAYER_WINDOW_LIST(PLAYER_CLASS_OF)};
constexpr const char *kListTitle[] = {PLAYER_WINDOW_LIST(PLAYER_TITLE_OF)};
#undef PLAYER_CLASS_OF
#undef PLAYER_TITLE_OF

static_assert(sizeof kListClass / sizeof kListClass[0] == PLAYER_COUNT,
              "window list and catalogue differ in length");
static_assert((int)PLAYER_WINDOW_COUNT == (int)PLAYER_COUNT, "window list and catalogue differ in length");
static_assert((int)PLAYER_PLAYCENTER == (int)PLAYER_PLAY_CENTER, "PlayCenter index differs");

// Writable rows outside the constant catalogue, which holds pointers to them. Each length must
// equal the function_count of the entry that points here; "None" has room for the general
// functions alone.
KeyMapRow keyMapNone[GENERAL_FUNCTION_COUNT];
KeyMapRow keyMapEncoreV3[ENCORE_V3_FUNCTIONS + GENERAL_FUNCTION_COUNT];
KeyMapRow keyMapEncoreV1[ENCORE_V1_FUNCTIONS + GENERAL_FUNCTION_COUNT];
KeyMapRow keyMapWinAmp[WINAMP_FUNCTIONS + GENERAL_FUNCTION_COUNT];
KeyMapRow keyMapCineMaster[CINEMASTER_FUNCTIONS + GENERAL_FUNCTION_COUNT];
KeyMapRow keyMapPlayCenter[PLAY_CENTER_FUNCTIONS + GENERAL_FUNCTION_COUNT];
KeyMapRow keyMapLuxSonor[LUXSONOR_FUNCTIONS + GENERAL_FUNCTION_COUNT];
KeyMapRow keyMapPcDvd[PC_DVD_FUNCTIONS + GENERAL_FUNCTION_COUNT];
KeyMapRow keyMapDvdStation[DVD_STATION_FUNCTIONS + GENERAL_FUNCTION_COUNT];
KeyMapRow keyMapCenter[ENTERTAINMENT_CENTER_FUNCTIONS + GENERAL_FUNCTION_COUNT];

// Written out so that it can run at compile time. Null equals only null, so a null text and an
// empty one count as different.
constexpr bool SameText(const char *a, const char *b)
{
    if (!a || !b)
        return a == b;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // Comparing the characters where the loop stopped also catches a prefix: "AB" against "ABC"
    // ends at 0 against 'C', which is unequal.
    return *a == *b;
}

}  // namespace

// Row order is the PLAYER_ index. Being constexpr lets the check below read the rows; the extern
// declaration in the header keeps the array visible to other files.
constexpr PlayerEntry PlayerCatalogue[PLAYER_COUNT] = {
    {"None", nullptr, GENERAL_FUNCTION_COUNT, keyMapNone,
     "", "", nullptr},
    {"Creative Encore V3.x/V4.x", EncoreV3Functions, ENCORE_V3_FUNCTIONS + GENERAL_FUNCTION_COUNT,
     keyMapEncoreV3, kListClass[1], kListTitle[1], "CTDVDPLY.EXE"},
    {"Creative Encore V1.x/V2.x", EncoreV1Functions, ENCORE_V1_FUNCTIONS + GENERAL_FUNCTION_COUNT,
     keyMapEncoreV1, kListClass[2], kListTitle[2], "DVDPLAY.EXE"},
    {"WinAmp", WinAmpFunctions, WINAMP_FUNCTIONS + GENERAL_FUNCTION_COUNT,
     keyMapWinAmp, kListClass[3], kListTitle[3], "WINAMP.EXE"},
    {"CineMaster", CineMasterFunctions, CINEMASTER_FUNCTIONS + GENERAL_FUNCTION_COUNT,
     keyMapCineMaster, kListClass[4], kListTitle[4], "DVDPLAYER.EXE"},
    {"Creative PlayCenter", PlayCenterFunctions, PLAY_CENTER_FUNCTIONS + GENERAL_FUNCTION_COUNT,
     keyMapPlayCenter, kListClass[5], kListTitle[5], "CTPLAY.EXE"},
    {"LuxSonor DVD player", LuxSonorFunctions, LUXSONOR_FUNCTIONS + GENERAL_FUNCTION_COUNT,
     keyMapLuxSonor, kListClass[6], kListTitle[6], "VIEWDVD.EXE"},
    {"PC-DVD Player", PcDvdFunctions, PC_DVD_FUNCTIONS + GENERAL_FUNCTION_COUNT,
     keyMapPcDvd, kListClass[7], kListTitle[7], "PC-DVD.EXE"},
    {"DVD Station", DvdStationFunctions, DVD_STATION_FUNCTIONS + GENERAL_FUNCTION_COUNT,
     keyMapDvdStation, kListClass[8], kListTitle[8], "STATION.EXE"},
    {"Entertainment Center", EntertainmentCenterFunctions,
     ENTERTAINMENT_CENTER_FUNCTIONS + GENERAL_FUNCTION_COUNT,
     keyMapCenter, kListClass[9], kListTitle[9], "ECENTER.EXE"},
};

namespace {

/* Every real player is found by exactly the class or title of the hook
 * library's list; "None" has empty texts where the list has nulls, because
 * FindWindowA with two nulls would match any window. */
constexpr bool WindowsAgreeWithList()
{
    if (!kListClass[0] && !kListTitle[0] && SameText(PlayerCatalogue[0].window_class, "") &&
        SameText(PlayerCatalogue[0].window_title, "")) {
        for (int i = 1; i < PLAYER_COUNT; ++i) {
            const PlayerEntry &p = PlayerCatalogue[i];
            if (!SameText(p.window_class, kListClass[i]) || !SameText(p.window_title, kListTitle[i]))
                return false;
            // Exactly one of class and title must be set. The two null tests agree when both or
            // neither are given, and either case fails the build.
            if ((p.window_class == nullptr) == (p.window_title == nullptr))
                return false;
        }
        return true;
    }
    return false;
}
static_assert(WindowsAgreeWithList(), "catalogue windows differ from PLAYER_WINDOW_LIST");

}  // namespace

PlayerSlots PlayerHooks;

/* Refresh Video and Toggle 7.5 IRE act on the Video pages, above players:
 * they run what start-up put into PlayerHooks. */
static int RefreshVideoSlot(void)
{
    if (PlayerHooks.refresh_video)
        PlayerHooks.refresh_video();
    // The result is the same whether or not a hook ran, so the caller sees a completed function
    // either way.
    return FUNCTION_DONE;
}

static int ToggleIre75Slot(void)
{
    if (PlayerHooks.toggle_ire75)
        PlayerHooks.toggle_ire75();
    return FUNCTION_DONE;
}

// Rows stand in the order of the GENERAL_ constants, and a row's position is what is added to a
// player's own count. Moving one changes what a function number means.
const GeneralFunctionEntry GeneralFunction[GENERAL_FUNCTION_COUNT] = {
    {"Start Player", StartPlayer},
    {"Stop Player", StopPlayer},
    {"Shutdown", ShutdownComputer},
    {"Refresh Video", RefreshVideoSlot},
    {"Toggle 7.5 IRE", ToggleIre75Slot},
};

const char *FunctionName(int player, int i)
{
    if (player < 0 || player >= PLAYER_COUNT)
        return "";
    const PlayerEntry &entry = PlayerCatalogue[player];
    if (i < 0 || i >= entry.function_count)
        return "";
    // "None" has function_count 5, so own is 0 and number 0 is "Start Player"; its null function
    // table is therefore never read. With 20 own functions, number 19 is the last own row and 24
    // is "Toggle 7.5 IRE".
    int own = entry.function_count - GENERAL_FUNCTION_COUNT;
    return i < own ? entry.functions[i].name : GeneralFunction[i - own].name;
}
