/* The Animax Multimedia Magic remote through the Animax software: a settings
 * file "mirabeam.AIR" whose keys run this program with the key code, and
 * the AUX2 key of every settings file switching to it. */
#ifndef MIRABEAM_ANIMAX_H
#define MIRABEAM_ANIMAX_H

#include <stddef.h>

#include "remote/remote_table.h"

#define ANIMAX_WIN_INI_SECTION "AnIR"
#define ANIMAX_DIRECTORY_KEY "Directory"
#define ANIMAX_PLAYER_INI "ANIRPLAY.INI"
#define ANIMAX_GENERAL_SECTION "General"
#define ANIMAX_STARTUP_KEY "StartupSettingsName"
#define ANIMAX_OWN_SETTINGS "mirabeam.AIR"
#define ANIMAX_SETTINGS_PATTERN "*.AIR"
#define ANIMAX_SWITCH_SECTION "AUX2"
#define ANIMAX_ACTION_KEY "ActionMain"
#define ANIMAX_SWITCH_ACTION "NewSettings Open MIRABEAM.AIR NoBar  \"\""
#define ANIMAX_PROGRAM "APLAY32.EXE"
#define ANIMAX_WINDOW_CLASS "TAnimaXPlayer"
/* INI section of the AUX2 actions as they were before the first set-up. */
#define ANIMAX_ORIGINALS_SECTION "Animax Originals"

enum { ANIMAX_REMOTE_TYPE = 4, ANIMAX_TEXT_SIZE = 160, ANIMAX_RESTART_WAIT_MS = 2000 };

/* Open callback (the port index is not used). 1 on success, 0 when WIN.INI
 * names no Animax folder or ANIRPLAY.INI no startup settings file. */
int AnimaxSetup(RemoteHandle port_index);

/* Undoes what the set-ups changed: every settings file's AUX2 action goes
 * back to what it was before the first set-up (one that was changed since
 * is kept), and "mirabeam.AIR" is deleted. Records of files that could
 * not be written stay kept; returns how many. AnimaxPutBackRecorded and
 * then AnimaxCleanUpUnrecorded with what it saw. */
int AnimaxCleanUp(void);

/* Files that kept records name (zero-separated, ended by an empty name,
 * on the heap); unreadable when some INI file's list could not be read
 * whole, so that any file may be one of them. */
struct AnimaxRecorded {
    char *names;
    size_t used, size;
    int unreadable;
};

/* Puts back what the records of the INI file at iniPath keep and forgets
 * those that are back; adds the files they name to seen. Returns how many
 * stay kept (1, with nothing touched and seen unreadable, when the list
 * cannot be read whole). */
int AnimaxPutBackRecorded(AnimaxRecorded *seen);

/* Takes the switch out of every settings file of the Animax folder that
 * seen does not name, and deletes "mirabeam.AIR" beside the startup file.
 * Nothing when seen is unreadable. */
void AnimaxCleanUpUnrecorded(const AnimaxRecorded *seen);
void AnimaxRecordedFree(AnimaxRecorded *seen);

/* 1 while the INI file keeps originals of AUX2 actions not put back yet. */
int AnimaxOriginalsRemain(void);

#endif
