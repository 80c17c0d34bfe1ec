/* The learned codes of the universal IR receiver: 256 slots of code texts,
 * kept in section "IRMAN" of the INI file. A slot's index is the key code of
 * its infrared code, its text the key's name. */
#ifndef MIRABEAM_IRMAN_CODES_H
#define MIRABEAM_IRMAN_CODES_H

#include "remote/irman_code_text.h"

#define IRMAN_SECTION "IRMAN"

enum {
    LEARNED_CODE_COUNT = 256,
    IRMAN_REMOTE_TYPE = 6,
    IRMAN_KEY_SOURCE = IRMAN_REMOTE_TYPE + 1
};

/* Reads "KEY_0".."KEY_255" of section "IRMAN" into the table (at most 12
 * characters each). The last step of LoadKeyMaps. */
void LoadLearnedCodes(void);

/* Empties every slot that no player's key map holds in the receiver's
 * column and deletes its INI key. */
void ForgetUnassignedCodes(void);

/* Stores text in the lowest empty slot and writes it to the INI file at
 * once; a full table first forgets unassigned codes if forgetting_allowed.
 * Returns the slot index, or -2 when there is no room. */
int LearnCode(const char *text, int forgetting_allowed);

/* Packet decoder of the receiver: the slot of the packet's code, learned
 * now if it is new; -2 for a packet without any code or no room. Runs on
 * the reader thread. */
int IrmanDecode(const unsigned char *packet);

/* Name function: the slot's text for 0..255, else the empty text. */
const char *IrmanKeyName(int code);

/* The slot holding exactly this text (lowest index), or -1. */
int FindLearnedCode(const char *text);

#endif
