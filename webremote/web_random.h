/* Random bytes for pairing codes and tokens: CryptGenRandom where the
 * system has it (advapi32, looked up at run time); elsewhere (Windows 95
 * without the CryptoAPI) SHA-256 over a pool stirred with the timers, the
 * process, the cursor and memory state at every call, which is not a
 * cryptographic source. */
#ifndef MIRABEAM_WEB_RANDOM_H
#define MIRABEAM_WEB_RANDOM_H

void WebRandomBytes(unsigned char *bytes, int count);

/* 1 when the bytes come from the system's CryptGenRandom. */
int WebRandomFromSystem(void);

#endif
