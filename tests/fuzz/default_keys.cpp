/* The default keys on any button names (a network remote's server names
 * its buttons as it likes): a network button's functions are looked up from
 * exactly its characters (a name in a buffer of its own length, not
 * terminated) without regard to case, and only standard KEY_ names have
 * any; given any key names, every function gets at most one key, a named
 * key in the remote's range, and no key goes to two functions. */
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "keys/default_keys.h"

namespace {

const char *const playerFunctions[] = {
    "Play", "Play/Pause", "Pause", "Stop", "Next", "Previous", "Fast Forward", "Fast Rewind",
    "Volume Up", "Volume Down", "Mute", "OK", "Menu", "Root Menu", "Display", "Up", "Eject",
};
enum { PLAYER_FUNCTION_COUNT = sizeof playerFunctions / sizeof playerFunctions[0] };

const char *const *Lookup(const std::string &name)
{
    std::vector<char> exact(name.begin(), name.end());  /* no terminating zero */
    const char *const *functions = DefaultFunctionsForNetworkKey(exact.data(), (int)exact.size());
    if (functions) {
        int count = 0;
        for (; functions[count]; ++count) {
            FUZZ_CHECK(count < 8);
            FUZZ_CHECK(functions[count][0] != 0);
        }
        FUZZ_CHECK(count >= 1);
    }
    return functions;
}

std::string Upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in{data, size};
    unsigned chosen = in.word() | in.word() << 16;  /* the player's functions */
    std::vector<std::string> names;
    std::string rest((const char *)in.data, in.size);
    size_t start = 0;
    while (start <= rest.size() && names.size() < 64) {
        size_t end = rest.find('\n', start);
        if (end == std::string::npos)
            end = rest.size();
        names.push_back(rest.substr(start, end - start).c_str());
        start = end + 1;
    }

    for (const std::string &name : names) {
        const char *const *functions = Lookup(name);
        FUZZ_CHECK(Lookup(Upper(name)) == functions);
        /* Only the standard lircd names have network defaults. */
        if (functions)
            FUZZ_CHECK(Upper(name).compare(0, 4, "KEY_") == 0);
    }

    std::vector<const char *> key_names;
    for (const std::string &name : names)
        key_names.push_back(name.c_str());
    std::vector<const char *> functions;
    for (int f = 0; f < PLAYER_FUNCTION_COUNT; ++f)
        if (chosen >> f & 1)
            functions.push_back(playerFunctions[f]);
    functions.push_back(names.empty() ? "" : key_names[0]);  /* one named like a key */
    std::vector<int> codes(functions.size(), 12345);
    int assigned = DefaultRemoteKeys(functions.data(), (int)functions.size(), key_names.data(),
                                     (int)key_names.size(), codes.data());
    int counted = 0;
    for (size_t f = 0; f < codes.size(); ++f) {
        int code = codes[f];
        FUZZ_CHECK(code == -1 || (code >= 0 && code < (int)key_names.size()));
        if (code < 0)
            continue;
        ++counted;
        for (size_t g = f + 1; g < codes.size(); ++g)
            FUZZ_CHECK(codes[g] != code);
        FUZZ_CHECK(!names[(size_t)code].empty());
    }
    FUZZ_CHECK(assigned == counted);
    return 0;
}
