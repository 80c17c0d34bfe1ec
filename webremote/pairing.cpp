#include "webremote/pairing.h"

#include <string.h>

void PairingStart(Pairing *pairing)
{
    memset(pairing, 0, sizeof *pairing);
}

void PairingReopen(Pairing *pairing)
{
    pairing->closed = 0;
    pairing->wrong_total = 0;
    memset(pairing->addresses, 0, sizeof pairing->addresses);
}

/* A number below limit, without the bias of a plain remainder. */
static unsigned RandomBelow(PairRandom random, unsigned limit)
{
    unsigned top = 0xFFFFFFFFu - 0xFFFFFFFFu % limit;
    for (;;) {
        unsigned char bytes[4];
        random(bytes, 4);
        unsigned value = (unsigned)bytes[0] << 24 | (unsigned)bytes[1] << 16 |
                         (unsigned)bytes[2] << 8 | bytes[3];
        if (value < top)
            return value % limit;
    }
}

int PairOpenCode(Pairing *pairing, unsigned now_ms, PairRandom random)
{
    if (pairing->closed)
        return 0;
    unsigned value = RandomBelow(random, 1000000);
    for (int i = 5; i >= 0; --i) {
        pairing->code[i] = (char)('0' + value % 10);
        value /= 10;
    }
    pairing->code[6] = 0;
    pairing->code_ms = now_ms;
    pairing->code_open = 1;
    return 1;
}

const char *PairShownCode(Pairing *pairing, unsigned now_ms)
{
    if (pairing->code_open && (pairing->closed || now_ms - pairing->code_ms >= PAIR_CODE_MS))
        pairing->code_open = 0;
    return pairing->code_open ? pairing->code : 0;
}

static PairAddress *AddressRow(Pairing *pairing, unsigned address, unsigned now_ms)
{
    PairAddress *oldest = &pairing->addresses[0];
    for (PairAddress &row : pairing->addresses) {
        if (row.address == address && row.last_ms != 0)
            return &row;
        if (row.last_ms == 0)
            oldest = &row;
        else if (oldest->last_ms != 0 && now_ms - row.last_ms > now_ms - oldest->last_ms)
            oldest = &row;
    }
    memset(oldest, 0, sizeof *oldest);
    oldest->address = address;
    return oldest;
}

/* Drops the wrong codes older than the window. */
static void Age(PairAddress *row, unsigned now_ms)
{
    int kept = 0;
    for (int i = 0; i < row->wrong_count; ++i)
        if (now_ms - row->wrong_ms[i] < PAIR_TRIES_WINDOW_MS)
            row->wrong_ms[kept++] = row->wrong_ms[i];
    row->wrong_count = kept;
    if (row->blocked && now_ms - row->blocked_ms >= PAIR_BLOCK_MS)
        row->blocked = 0;
}

static void Hex(const unsigned char *bytes, int count, char *out)
{
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < count; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    out[2 * count] = 0;
}

static void KeepToken(Pairing *pairing, const char *token)
{
    if (pairing->token_count == PAIR_TOKENS_MAX) {
        memmove(pairing->token_hashes[0], pairing->token_hashes[1],
                sizeof pairing->token_hashes[0] * (PAIR_TOKENS_MAX - 1));
        --pairing->token_count;
    }
    Sha256Hex(token, (unsigned)strlen(token), pairing->token_hashes[pairing->token_count++]);
}

int PairTry(Pairing *pairing, unsigned address, const char *pin, unsigned now_ms, PairRandom random,
            char token[PAIR_TOKEN_SIZE])
{
    token[0] = 0;
    PairAddress *row = AddressRow(pairing, address, now_ms);
    /* A zero tick marks a free row. */
    row->last_ms = now_ms ? now_ms : 1;
    Age(row, now_ms);
    if (row->blocked)
        return PAIR_TOO_MANY;
    if (row->wrong_count >= PAIR_TRIES_PER_WINDOW) {
        row->blocked = 1;
        row->blocked_ms = now_ms;
        row->wrong_count = 0;
        return PAIR_TOO_MANY;
    }
    const char *code = PairShownCode(pairing, now_ms);
    /* Compared in full, whatever differs first. */
    int differ = !code || !pin || strlen(pin) != 6;
    if (code && pin)
        for (int i = 0; i < 6 && pin[i]; ++i)
            differ |= pin[i] != code[i];
    if (!differ) {
        pairing->code_open = 0;
        unsigned char bytes[PAIR_TOKEN_BYTES];
        random(bytes, PAIR_TOKEN_BYTES);
        Hex(bytes, PAIR_TOKEN_BYTES, token);
        KeepToken(pairing, token);
        return PAIR_OK;
    }
    if (pairing->closed)
        return PAIR_WRONG;
    row->wrong_ms[row->wrong_count++] = now_ms;
    if (++pairing->wrong_total >= PAIR_WRONG_LIMIT) {
        pairing->closed = 1;
        pairing->code_open = 0;
    }
    return PAIR_WRONG;
}

int PairTokenValid(const Pairing *pairing, const char *token, int length)
{
    if (!token || length < 2 * PAIR_TOKEN_BYTES || length > 128)
        return 0;
    char hash[SHA256_HEX_SIZE];
    Sha256Hex(token, (unsigned)length, hash);
    int found = 0;
    for (int i = 0; i < pairing->token_count; ++i)
        found |= memcmp(hash, pairing->token_hashes[i], SHA256_HEX_SIZE - 1) == 0;
    return found;
}

int PairKeepHash(Pairing *pairing, const char *hash)
{
    if (!hash || strlen(hash) != SHA256_HEX_SIZE - 1 || pairing->token_count == PAIR_TOKENS_MAX)
        return 0;
    for (int i = 0; i < SHA256_HEX_SIZE - 1; ++i)
        if (!((hash[i] >= '0' && hash[i] <= '9') || (hash[i] >= 'a' && hash[i] <= 'f')))
            return 0;
    memcpy(pairing->token_hashes[pairing->token_count++], hash, SHA256_HEX_SIZE);
    return 1;
}

void PairForgetAll(Pairing *pairing)
{
    pairing->token_count = 0;
    memset(pairing->token_hashes, 0, sizeof pairing->token_hashes);
}
