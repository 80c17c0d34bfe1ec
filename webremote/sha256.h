/* SHA-256 (FIPS 180-4), for the hashes of the web remote's tokens and for
 * stirring the random bytes of systems without a random source. Needs no
 * <windows.h>. */
#ifndef MIRABEAM_SHA256_H
#define MIRABEAM_SHA256_H

enum { SHA256_SIZE = 32, SHA256_HEX_SIZE = 65 };

struct Sha256 {
    unsigned state[8];
    unsigned long long length;  /* bytes hashed so far */
    unsigned char block[64];
    unsigned used;              /* bytes of block filled */
};

void Sha256Start(Sha256 *hash);
void Sha256Add(Sha256 *hash, const void *bytes, unsigned length);
void Sha256End(Sha256 *hash, unsigned char digest[SHA256_SIZE]);

/* The digest of bytes as 64 lower-case hex digits and a terminator. */
void Sha256Hex(const void *bytes, unsigned length, char hex[SHA256_HEX_SIZE]);

#endif
