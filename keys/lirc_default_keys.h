/* Default keys of the network remote: a newly learned button with a
 * standard KEY_ name goes to the matching function of every player where
 * that function has no network key yet, written to the INI file at once;
 * a button that was given its defaults once is not given them again. */
#ifndef MIRABEAM_LIRC_DEFAULT_KEYS_H
#define MIRABEAM_LIRC_DEFAULT_KEYS_H

/* For the learned slot code; returns the number of functions assigned. */
int AssignLircDefaultKeys(int code);

/* The ready-made network keys of player from the buttons learned so far:
 * codes[f] for each of its count functions, -1 for none. */
void LircDefaultCodesFor(int player, int *codes, int count);

#endif
