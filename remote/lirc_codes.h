/* The network remote's settings and learned buttons: section "LIRC" of the
 * INI file with the server address ("Server") and 256 slots of buttons
 * ("KEY_0".."KEY_255", each "<button> <remote>" as the server names it).
 * A slot's index is the key code of its button. */
#ifndef MIRABEAM_LIRC_CODES_H
#define MIRABEAM_LIRC_CODES_H

#include "remote/lirc_lines.h"

#define LIRC_SECTION "LIRC"
#define LIRC_DEFAULT_SERVER "localhost:8765"

enum {
    LIRC_REMOTE_TYPE = 12,
    LIRC_KEY_SOURCE = LIRC_REMOTE_TYPE + 1,
    LIRC_SLOT_COUNT = 256,
    LIRC_DEFAULTED_COUNT = 256,
    LIRC_SERVER_TEXT_SIZE = 260
};

/* The server address as stored; also the one entry of the type's port list. */
extern char LircServerText[LIRC_SERVER_TEXT_SIZE];

/* Reads "Server" and the slots. The last step of LoadKeyMaps. */
void LoadLircSettings(void);

/* Stores a server address (checked by the caller) and writes it at once. */
void StoreLircServer(const char *text);

/* Empties every slot that no player's key map holds in the network
 * remote's column and deletes its INI key. */
void ForgetUnassignedLircKeys(void);

/* The slot of key ("<button> <remote>"), learned into the lowest free slot
 * and written at once when it is new (a full table first forgets unassigned
 * slots); -2 when there is no room. learned (may be null) is set to 1 for a
 * slot learned by this call. User-interface thread only, as everything of
 * this header. */
int LircKeyCode(const char *key, int *learned);

/* 1 when the button key was given its default keys once (kept in the INI
 * file as "DEFAULTED_<n>"): it never gets them again. */
int LircDefaultsGiven(const char *key);
void LircRememberDefaultsGiven(const char *key);

/* "<button> <remote>" of a slot, empty for a free slot or another code. */
const char *LircSlotText(int code);

/* Name function of the type: the button, with its remote where another
 * remote has a button of the same name; valid until the next call. */
const char *LircKeyName(int code);

#endif
