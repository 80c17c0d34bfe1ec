/* What every fuzz target shares: a check that stops the run at the first
 * property that does not hold (libFuzzer keeps the input as a crash), and a
 * reader that takes the fuzzer's bytes as small numbers and texts. */
#ifndef MIRABEAM_FUZZ_CHECK_H
#define MIRABEAM_FUZZ_CHECK_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, \
                    #condition);                                                       \
            __builtin_trap();                                                          \
        }                                                                              \
    } while (0)

/* Takes the input from its front; past the end every number is 0. */
struct FuzzInput {
    const uint8_t *data;
    size_t size;

    bool empty() const { return size == 0; }
    uint8_t byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    unsigned word() { return (unsigned)byte() | (unsigned)byte() << 8; }
    /* Up to count bytes (fewer at the end); how many were taken. */
    size_t take(size_t count, const uint8_t **bytes)
    {
        if (count > size)
            count = size;
        *bytes = data;
        data += count;
        size -= count;
        return count;
    }
};

#endif
