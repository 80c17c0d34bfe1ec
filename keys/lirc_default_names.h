/* Standard LIRC button names (the Linux input event names that lircd
 * configurations use) and the player functions they go to by default.
 * Needs no <windows.h>. */
#ifndef MIRABEAM_LIRC_DEFAULT_NAMES_H
#define MIRABEAM_LIRC_DEFAULT_NAMES_H

/* The function names for the button of button_length characters, in order
 * of preference (the first one a player has is its match), null-terminated;
 * null for a button without a default. Names compare without case. */
const char *const *LircDefaultFunctions(const char *button, int button_length);

#endif
