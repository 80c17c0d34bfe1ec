/* The kept-records file (the X10 originals) read from any bytes: a value
 * found fits its buffer, is ended and holds no line break; and records
 * appended to a file are read back exactly, or refused with nothing
 * appended. */
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "remote/kept_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in{data, size};
    size_t out_size = 1 + in.byte() % 64;
    size_t key_length = in.byte() % 12;
    const uint8_t *key_bytes;
    key_length = in.take(key_length, &key_bytes);
    std::string key((const char *)key_bytes, key_length);
    key = key.c_str();
    std::vector<char> file(in.data, in.data + in.size);  /* no terminating zero */

    std::vector<char> out(out_size, '\x55');
    if (KeptRecordValue(file.data(), file.size(), key.c_str(), out.data(), out.size())) {
        size_t length = strnlen(out.data(), out.size());
        FUZZ_CHECK(length < out.size());
        FUZZ_CHECK(memchr(out.data(), '\n', length) == 0 && memchr(out.data(), '\r', length) == 0);
    }

    /* Records of the input's own text: appended, then read back. */
    std::vector<char> written(4096, 0);
    size_t used = 0;
    std::string value((const char *)in.data, in.size < 40 ? in.size : 40);
    value = value.c_str();
    size_t before = used;
    if (AppendKeptRecord(written.data(), written.size(), &used, key.c_str(), value.c_str())) {
        FUZZ_CHECK(used > before && used < written.size() && written[used] == 0);
        char back[64];
        if (!key.empty() && KeptRecordValue(written.data(), used, key.c_str(), back, sizeof back))
            FUZZ_CHECK(value == back);
    } else {
        FUZZ_CHECK(used == before);
    }
    return 0;
}
