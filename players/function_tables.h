/* Own function tables of the players, one array per player, sized exactly. */
#ifndef MIRABEAM_FUNCTION_TABLES_H
#define MIRABEAM_FUNCTION_TABLES_H

#include "players/catalogue.h"

/* Own functions per player; constants, so that they add to GENERAL_FUNCTION_COUNT. */
constexpr int ENCORE_V3_FUNCTIONS = 35;
constexpr int ENCORE_V1_FUNCTIONS = 19;
constexpr int WINAMP_FUNCTIONS = 12;
constexpr int CINEMASTER_FUNCTIONS = 14;
constexpr int PLAY_CENTER_FUNCTIONS = 23;
constexpr int LUXSONOR_FUNCTIONS = 24;
constexpr int PC_DVD_FUNCTIONS = 17;
constexpr int DVD_STATION_FUNCTIONS = 22;
constexpr int ENTERTAINMENT_CENTER_FUNCTIONS = 29;

extern const FunctionEntry EncoreV3Functions[ENCORE_V3_FUNCTIONS];
extern const FunctionEntry EncoreV1Functions[ENCORE_V1_FUNCTIONS];
extern const FunctionEntry WinAmpFunctions[WINAMP_FUNCTIONS];
extern const FunctionEntry CineMasterFunctions[CINEMASTER_FUNCTIONS];
extern const FunctionEntry PlayCenterFunctions[PLAY_CENTER_FUNCTIONS];
extern const FunctionEntry LuxSonorFunctions[LUXSONOR_FUNCTIONS];
extern const FunctionEntry PcDvdFunctions[PC_DVD_FUNCTIONS];
extern const FunctionEntry DvdStationFunctions[DVD_STATION_FUNCTIONS];
extern const FunctionEntry EntertainmentCenterFunctions[ENTERTAINMENT_CENTER_FUNCTIONS];

#endif
