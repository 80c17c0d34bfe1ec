/*
 * Fills buffers with random bytes, from the system's CryptoAPI provider when one can be opened and
 * otherwise from a hashed pool. SystemSource looks for the provider once and keeps the result for
 * the life of the process. The pool and its counter carry over from one fallback block to the
 * next, so each block depends on those before it.
 */
#include <windows.h>
#include <wincrypt.h>

#include <string.h>

#include "core/dll_functions.h"
#include "webremote/sha256.h"
#include "webremote/web_random.h"

struct CryptApi {
    BOOL(WINAPI *acquire)(HCRYPTPROV *provider, LPCSTR container, LPCSTR name, DWORD type, DWORD flags);
    BOOL(WINAPI *generate)(HCRYPTPROV provider, DWORD length, BYTE *buffer);
};

static CryptApi crypt;
static HMODULE library;
static HCRYPTPROV provider;
static int tried;
static unsigned char pool[SHA256_SIZE];
static unsigned long long stirs;

static const DllFunction functions[] = {
    {(FARPROC *)&crypt.acquire, "CryptAcquireContextA"},
    {(FARPROC *)&crypt.generate, "CryptGenRandom"},
};

static int SystemSource(void)
{
    if (!tried) {
        // Set before the attempt, so a system without the provider is not searched again at every
        // call.
        tried = 1;
        // CRYPT_VERIFYCONTEXT asks for no stored keys, so no key container has to exist.
        if (LoadDllFunctions(&library, "advapi32.dll", functions,
                             sizeof functions / sizeof functions[0]) &&
            !crypt.acquire(&provider, 0, 0, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
            provider = 0;
    }
    return provider != 0;
}

int WebRandomFromSystem(void)
{
    return SystemSource();
}

/* One block of the fallback: the pool, a counter and what changes on the
 * machine from one moment to the next. */
static void Stir(unsigned char out[SHA256_SIZE])
{
    struct {
        unsigned long long stirs;
        LARGE_INTEGER counter;
        DWORD tick, process, thread;
        POINT cursor;
        MEMORYSTATUS memory;
        FILETIME now;
        void *stack;
    } state;
    // The whole struct is hashed, padding included, so the padding is given a definite value too.
    memset(&state, 0, sizeof state);
    // The count makes two states differ even when no clock has moved between them.
    state.stirs = ++stirs;
    QueryPerformanceCounter(&state.counter);
    state.tick = GetTickCount();
    state.process = GetCurrentProcessId();
    state.thread = GetCurrentThreadId();
    GetCursorPos(&state.cursor);
    state.memory.dwLength = sizeof state.memory;
    GlobalMemoryStatus(&state.memory);
    GetSystemTimeAsFileTime(&state.now);
    state.stack = &state;
    Sha256 hash;
    Sha256Start(&hash);
    Sha256Add(&hash, pool, sizeof pool);
    Sha256Add(&hash, &state, sizeof state);
    Sha256End(&hash, pool);
    // The block given out is a second hash over the new pool, so the pool that feeds the next
    // block is not itself handed out.
    Sha256Start(&hash);
    Sha256Add(&hash, "out", 3);
    Sha256Add(&hash, pool, sizeof pool);
    Sha256End(&hash, out);
}

void WebRandomBytes(unsigned char *bytes, int count)
{
    if (count <= 0)
        return;
    // A failed CryptGenRandom falls through to the loop, which fills the buffer from its start.
    if (SystemSource() && crypt.generate(provider, (DWORD)count, bytes))
        return;
    while (count > 0) {
        unsigned char block[SHA256_SIZE];
        Stir(block);
        // The last block is cut to what is left: 40 bytes take 32 from one block and 8 from the
        // next.
        int n = count < SHA256_SIZE ? count : SHA256_SIZE;
        memcpy(bytes, block, (size_t)n);
        bytes += n;
        count -= n;
    }
}
