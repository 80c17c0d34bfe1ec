/* The network remote's event-line parser on any line, and the names shown
 * for the buttons it learns: an accepted line is exactly four fields (1..16
 * and 1..8 hex digits, a button and a remote of printable characters), the
 * key is "<button> <remote>" within its buffer; a shown name never passes
 * its buffer and starts with its button. */
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "remote/lirc_lines.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool Hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool Printable(char c) { return (unsigned char)c > 0x20 && (unsigned char)c < 0x7F; }

/* The plain reading of the event grammar. */
bool ModelEvent(const std::string &line, std::string *key, unsigned long *repeat)
{
    if (line.empty() || Blank(line[0]))
        return false;
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !Blank(line[i]))
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    if (fields.size() != 4 || fields[0].size() > 16 || fields[1].size() > 8)
        return false;
    for (int f = 0; f < 2; ++f)
        for (char c : fields[f])
            if (!Hex(c))
                return false;
    for (int f = 2; f < 4; ++f)
        for (char c : fields[f])
            if (!Printable(c))
                return false;
    *key = fields[2] + " " + fields[3];
    if (key->size() >= LIRC_KEY_TEXT_SIZE)
        return false;
    *repeat = strtoul(fields[1].c_str(), 0, 16);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in{data, size};
    int out_size = in.byte();  /* the shown name's buffer, 0..255 */
    static char slots[8][LIRC_KEY_TEXT_SIZE];
    memset(slots, 0, sizeof slots);
    int slot = 0;

    /* The rest: lines separated by LF, each parsed on its own. */
    std::string rest((const char *)in.data, in.size);
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('\n', start);
        if (end == std::string::npos)
            end = rest.size();
        std::string line = rest.substr(start, end - start);
        start = end + 1;

        LircEvent event;
        memset(&event, 0x5A, sizeof event);
        std::string key;
        unsigned long repeat = 0;
        /* A NUL ends the text as the framer would never hand it over. */
        std::string text(line.c_str());
        bool expected = ModelEvent(text, &key, &repeat);
        int parsed = LircParseEvent(text.c_str(), &event);
        FUZZ_CHECK(parsed == (expected ? 1 : 0));
        if (!parsed)
            continue;
        FUZZ_CHECK(memchr(event.key, 0, sizeof event.key) != 0);
        FUZZ_CHECK(key == event.key);
        FUZZ_CHECK(event.repeat == repeat);
        FUZZ_CHECK(event.button_length > 0 && event.key[event.button_length] == ' ');
        FUZZ_CHECK(strchr(event.key + event.button_length + 1, ' ') == 0);
        if (slot < 8)
            memcpy(slots[slot++], event.key, sizeof event.key);
    }

    for (int code = -1; code <= slot; ++code) {
        std::vector<char> out((size_t)out_size + 1, '#');
        LircShownName(slots, slot, code, out.data(), out_size);
        FUZZ_CHECK(out[(size_t)out_size] == '#');  /* nothing past the buffer */
        if (out_size == 0)
            continue;
        size_t length = strnlen(out.data(), (size_t)out_size);
        FUZZ_CHECK(length < (size_t)out_size);
        if (code < 0 || code >= slot) {
            FUZZ_CHECK(length == 0);
            continue;
        }
        const char *space = strchr(slots[code], ' ');
        size_t button = (size_t)(space - slots[code]);
        size_t prefix = button < length ? button : length;
        FUZZ_CHECK(memcmp(out.data(), slots[code], prefix) == 0);
        FUZZ_CHECK(length >= (button < (size_t)out_size - 1 ? button : (size_t)out_size - 1));
    }
    return 0;
}
