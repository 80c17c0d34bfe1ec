/* Default key maps for a first run. */
#ifndef MIRABEAM_KEY_DEFAULTS_H
#define MIRABEAM_KEY_DEFAULTS_H

/* 1 when the INI file at iniPath exists. */
int IniFileExists(void);

/* Every player's key map becomes its defaults (remote keys only), written
 * to the INI file at once. */
void StartFromDefaultKeys(void);

/* The ready-made keys of remote type for player: codes[f] for each of its
 * count functions, -1 for none. 0 when the type has no ready-made keys (the
 * keyboard, the joysticks, the IRMan receiver). */
int DefaultKeysOf(int player, int type, int *codes, int count);

#endif
