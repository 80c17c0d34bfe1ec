/* WinAmp's caption turned round by its taskbar scroll, as any other program
 * may set it: the caption read whole stays inside its buffer (any size) and
 * is terminated; read, it is a rotation of the caption less its run of
 * stars and the spaces beside that run; and the name the display reads
 * (the whole caption's, else the caption's own, else none when it is
 * rotated) is a part of some rotation of the caption. */
#include <string.h>
#include <string>

#include "display/winamp_caption.h"
#include "fuzz_check.h"

/* Whether text holds only spaces, then three or more stars, then spaces. */
static bool StarRun(const std::string &text)
{
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos)
        return false;
    size_t stars = text.find_first_not_of('*', at);
    if (stars == std::string::npos)
        stars = text.size();
    return stars - at >= 3 && text.find_first_not_of(' ', stars) == std::string::npos;
}

/* Whether part (no longer than the caption) lies in the caption read round. */
static bool InSomeRotation(const std::string &caption, const std::string &part)
{
    return part.size() <= caption.size() && (caption + caption).find(part) != std::string::npos;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in = {data, size};
    uint8_t size_byte = in.byte();
    int whole_size = size_byte & 0x80 ? 1024 : size_byte;
    char *caption = new char[in.size + 1];
    memcpy(caption, in.data, in.size);
    caption[in.size] = 0;
    const std::string text(caption);
    const size_t n = text.size();

    char *whole = new char[whole_size > 0 ? (size_t)whole_size : 1];  /* exactly its size */
    whole[0] = 'Z';
    int read = WinAmpUnscrollCaption(caption, whole, whole_size);
    FUZZ_CHECK(read == 0 || read == 1);
    if (whole_size == 0) {
        FUZZ_CHECK(read == 0 && whole[0] == 'Z');
    } else {
        size_t length = strnlen(whole, (size_t)whole_size);
        FUZZ_CHECK(length < (size_t)whole_size);
        FUZZ_CHECK(read || length == 0);
    }
    if (read) {
        const std::string unscrolled(whole);
        FUZZ_CHECK(!unscrolled.empty() && unscrolled.front() != ' ' && unscrolled.back() != ' ');
        /* Some rotation is the unscrolled caption followed by the star run. */
        const std::string twice = text + text;
        bool found = false;
        for (size_t p = 0; p < n && !found; ++p)
            found = twice.compare(p, unscrolled.size(), unscrolled) == 0 &&
                    StarRun(twice.substr(p + unscrolled.size(), n - unscrolled.size()));
        FUZZ_CHECK(found);
        char one[2];
        FUZZ_CHECK(WinAmpCaptionName(whole, one, sizeof one) > 0);
    }

    int rotated = WinAmpCaptionRotated(caption);
    FUZZ_CHECK(rotated == 0 || rotated == 1);
    if (rotated) {
        std::string lower = text + text;
        for (char &c : lower)
            c = c >= 'A' && c <= 'Z' ? (char)(c + 'a' - 'A') : c;
        size_t at = lower.find(" - winamp");
        FUZZ_CHECK(at != std::string::npos && at < n);
    }

    /* The display's reading: null when a rotated caption keeps the name. */
    char name[64];
    const char *source = read ? whole : caption;
    int length = WinAmpCaptionName(source, name, sizeof name);
    FUZZ_CHECK(length >= 0 && length < (int)sizeof name && name[length] == 0);
    if (length > 0)
        FUZZ_CHECK(InSomeRotation(text, name));
    else
        FUZZ_CHECK(name[0] == 0);
    delete[] whole;
    delete[] caption;
    return 0;
}
