/* Default key maps for a first run. */
#ifndef MIRABEAM_KEY_DEFAULTS_H
#define MIRABEAM_KEY_DEFAULTS_H

/* 1 when the INI file at iniPath exists. */
int IniFileExists(void);

/* Every player's key map becomes its defaults (remote keys only), written
 * to the INI file at once. */
void StartFromDefaultKeys(void);

#endif
