/* Pairing a phone: a six-digit code shown for a while, tried a few times
 * per address, and the tokens it gives, of which only their SHA-256 hashes
 * are kept. Times are millisecond ticks of a wrapping counter; random bytes
 * come from the caller. Needs no <windows.h>. */
#ifndef MIRABEAM_PAIRING_H
#define MIRABEAM_PAIRING_H

#include "webremote/sha256.h"

enum {
    PAIR_CODE_MS = 120000,       /* a code works this long, once */
    PAIR_TRIES_WINDOW_MS = 60000,
    PAIR_TRIES_PER_WINDOW = 5,   /* more wrong codes than this from one address ... */
    PAIR_BLOCK_MS = 60000,       /* ... are refused this long */
    PAIR_WRONG_LIMIT = 20,       /* wrong codes in all before pairing closes */
    PAIR_ADDRESSES = 32,         /* addresses whose tries are counted */
    PAIR_TOKENS_MAX = 16,        /* phones paired at once; a new one ends the oldest */
    PAIR_TOKEN_BYTES = 16,
    PAIR_TOKEN_SIZE = 2 * PAIR_TOKEN_BYTES + 1
};

/* Answers of PairTry. */
enum { PAIR_OK = 200, PAIR_WRONG = 403, PAIR_TOO_MANY = 429 };

typedef void (*PairRandom)(unsigned char *bytes, int count);

struct PairAddress {
    unsigned address;            /* 0: a free row */
    unsigned wrong_ms[PAIR_TRIES_PER_WINDOW];
    int wrong_count;             /* kept in wrong_ms, newest last */
    int blocked;
    unsigned blocked_ms;         /* when the block began */
    unsigned last_ms;
};

struct Pairing {
    int code_open;
    char code[7];
    unsigned code_ms;            /* when it was shown */
    int closed;                  /* PAIR_WRONG_LIMIT reached */
    int wrong_total;
    PairAddress addresses[PAIR_ADDRESSES];
    int token_count;
    char token_hashes[PAIR_TOKENS_MAX][SHA256_HEX_SIZE];  /* oldest first */
};

void PairingStart(Pairing *pairing);

/* Opens pairing again after it closed (the user's choice) and forgets the
 * wrong codes. */
void PairingReopen(Pairing *pairing);

/* A fresh code for PAIR_CODE_MS: 1, or 0 when pairing is closed. */
int PairOpenCode(Pairing *pairing, unsigned now_ms, PairRandom random);

/* The code while one is open (it ends by time here), else null. */
const char *PairShownCode(Pairing *pairing, unsigned now_ms);

/* A try of pin (a C string) from address: PAIR_OK with token set (its hash
 * kept, the code used up), PAIR_WRONG (no code open, pairing closed, or not
 * the code) or PAIR_TOO_MANY. */
int PairTry(Pairing *pairing, unsigned address, const char *pin, unsigned now_ms, PairRandom random,
            char token[PAIR_TOKEN_SIZE]);

/* 1 when token (length bytes) is one of the kept ones. */
int PairTokenValid(const Pairing *pairing, const char *token, int length);

/* Adds a kept hash (64 hex digits) as read back from the settings; 0 when
 * it is not one. */
int PairKeepHash(Pairing *pairing, const char *hash);

/* Ends every pairing. */
void PairForgetAll(Pairing *pairing);

#endif
