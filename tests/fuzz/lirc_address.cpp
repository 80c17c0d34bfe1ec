/* The network remote's server address ("host" or "host:port", typed by the
 * user or read from the INI file) and the dotted IPv4 form: an accepted
 * address is a well-formed host of at most 253 characters and a port of
 * 1..65535 that read again the same; a refused one leaves host and port as
 * they were. */
#include <stdio.h>
#include <string.h>

#include <string>

#include "fuzz_check.h"
#include "remote/lirc_lines.h"

namespace {

bool LetterDigitHyphen(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

/* Labels of 1..63 letters, digits and hyphens, no hyphen at either end. */
void CheckHostName(const char *host)
{
    size_t length = strlen(host);
    FUZZ_CHECK(length >= 1 && length <= LIRC_HOST_SIZE - 1);
    size_t label = 0;
    for (size_t i = 0; i <= length; ++i) {
        if (i == length || host[i] == '.') {
            FUZZ_CHECK(label >= 1 && label <= 63);
            FUZZ_CHECK(host[i - 1] != '-');
            label = 0;
            continue;
        }
        FUZZ_CHECK(LetterDigitHyphen(host[i]));
        FUZZ_CHECK(label > 0 || host[i] != '-');
        ++label;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text((const char *)data, size);
    text = text.c_str();  /* the text up to a NUL, as the INI file gives it */

    char host[LIRC_HOST_SIZE];
    memset(host, '#', sizeof host);
    unsigned port = 12345678;
    if (LircParseServer(text.c_str(), host, &port)) {
        FUZZ_CHECK(memchr(host, 0, sizeof host) != 0);
        CheckHostName(host);
        FUZZ_CHECK(port >= 1 && port <= 65535);
        FUZZ_CHECK(text.find(host) != std::string::npos);
        char again[LIRC_HOST_SIZE + 8];
        snprintf(again, sizeof again, "%s:%u", host, port);
        char host2[LIRC_HOST_SIZE];
        unsigned port2 = 0;
        FUZZ_CHECK(LircParseServer(again, host2, &port2));
        FUZZ_CHECK(strcmp(host, host2) == 0 && port == port2);
    } else {
        for (size_t i = 0; i < sizeof host; ++i)
            FUZZ_CHECK(host[i] == '#');
        FUZZ_CHECK(port == 12345678);
    }

    unsigned char address[4] = {1, 2, 3, 4};
    if (LircDottedAddress(text.c_str(), address)) {
        int dots = 0;
        for (char c : text) {
            FUZZ_CHECK((c >= '0' && c <= '9') || c == '.');
            dots += c == '.';
        }
        FUZZ_CHECK(dots == 3);
        char again[16];
        snprintf(again, sizeof again, "%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
        unsigned char address2[4];
        FUZZ_CHECK(LircDottedAddress(again, address2));
        FUZZ_CHECK(memcmp(address, address2, 4) == 0);
        /* An address is also a server. */
        FUZZ_CHECK(LircParseServer(text.c_str(), host, &port) && port == LIRC_DEFAULT_PORT);
    } else {
        FUZZ_CHECK(address[0] == 1 && address[1] == 2 && address[2] == 3 && address[3] == 4);
    }
    return 0;
}
