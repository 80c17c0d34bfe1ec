/* The key map a new installation starts from: remote keys matched to player
 * functions by name, through one table for every remote. Needs no
 * <windows.h>. */
#ifndef MIRABEAM_DEFAULT_KEYS_H
#define MIRABEAM_DEFAULT_KEYS_H

/* Fills codes[f] (function_count entries) with the key code that function f
 * gets by default from a remote whose key code k is named key_names[k]
 * (key_count entries; empty or null names never match), or -1. A function
 * gets at most one key and a key goes to at most one function; the general
 * functions and any function the table does not name get none. Returns the
 * number of functions that got a key. */
int DefaultRemoteKeys(const char *const *function_names, int function_count,
                      const char *const *key_names, int key_count, int *codes);

/* The function names that a network remote button of this name (length
 * characters, compared without case) goes to, in order of preference (the
 * first one a player has is its match), null-terminated; null for a button
 * without a default. Only the standard KEY_ names have defaults. */
const char *const *DefaultFunctionsForNetworkKey(const char *key_name, int length);

#endif
