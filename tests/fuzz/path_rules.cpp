/* The path rules on any registry and INI strings (installer values, the
 * Animax folder, command lines, the Creative driver's cropping value),
 * each result in a buffer of exactly the
 * size it is told (a write past it stops the run): a result that fits is
 * terminated within it and says what the rule says, one that does not fit
 * is refused. */
#include <string.h>

#include <string>
#include <vector>

#include "core/path_rules.h"
#include "decoders/frame_rate_rules.h"
#include "fuzz_check.h"
#include "players/player_paths.h"
#include "remote/animax_path.h"

namespace {

/* A heap buffer of exactly size bytes, filled with a mark. */
struct Out {
    std::vector<char> bytes;
    // The '#' fill is not a zero, so a terminator found later must have been written by the
    // function under test.
    explicit Out(size_t size) : bytes(size, '#') {}
    char *data() { return bytes.empty() ? 0 : bytes.data(); }
    size_t size() const { return bytes.size(); }
    // The length is bounded by the buffer, so text without a terminator is still read only within
    // it.
    std::string text() const { return std::string(bytes.data(), strnlen(bytes.data(), bytes.size())); }
    bool terminated() const { return memchr(bytes.data(), 0, bytes.size()) != 0; }
    bool untouched() const
    {
        for (char c : bytes)
            if (c != '#')
                return false;
        return true;
    }
};

std::string Folder(const std::string &path)
{
    // The backslash stays with the folder: "C:\a\b.exe" gives "C:\a\", and a path without one
    // gives an empty string.
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte holds the buffer size; without it, size - 1 below would wrap.
    if (size < 1)
        return 0;
    size_t out_size = 1 + data[0];  /* 1..256 */
    /* Two texts, split at the first NUL. */
    std::string all((const char *)data + 1, size - 1);
    size_t nul = all.find('\0');
    // Without a NUL, find gives npos and a takes everything. c_str() ends b at its own first NUL,
    // so "ab", NUL, "cd", NUL, "ef" gives "ab" and "cd".
    std::string a = all.substr(0, nul);
    std::string b = nul == std::string::npos ? std::string() : all.substr(nul + 1).c_str();

    {   /* AppendPathName: buf holds a; fits or buf unchanged. */
        std::string expect = a;
        // An empty a also gets a backslash. "C:\x" and "y" make "C:\x\y", 6 characters, which
        // needs a buffer of at least 7.
        if (expect.empty() || expect.back() != '\\')
            expect += '\\';
        expect += b;
        // The text is extended in place, so a and its terminator must fit before the call.
        if (a.size() < out_size) {
            Out buf(out_size);
            memcpy(buf.data(), a.c_str(), a.size() + 1);
            // The whole buffer is kept, so a refusal must leave even the bytes after the
            // terminator as they were.
            std::vector<char> before = buf.bytes;
            int ok = AppendPathName(buf.data(), buf.size(), b.c_str());
            FUZZ_CHECK(ok == (expect.size() < out_size));
            if (ok)
                FUZZ_CHECK(buf.terminated() && buf.text() == expect);
            else
                FUZZ_CHECK(buf.bytes == before);
        }
    }
    {
        Out out(out_size);
        int ok = IniPathFromModule(a.c_str(), out.data(), out.size());
        // The last three characters are swapped whatever they are, so the length stays the same:
        // "C:\P.EXE" becomes "C:\P.INI". Shorter names are refused.
        FUZZ_CHECK(ok == (a.size() >= 3 && a.size() < out_size));
        if (ok)
            FUZZ_CHECK(out.text() == a.substr(0, a.size() - 3) + "INI");
    }
    {
        int folder = FolderLength(a.c_str());
        size_t slash = a.rfind('\\');
        FUZZ_CHECK(folder == (slash == std::string::npos ? -1 : (int)slash));
    }
    {
        const char *argument = CommandLineArgument(a.c_str());
        // The result points into a itself, at its terminator at the latest.
        FUZZ_CHECK(argument >= a.c_str() && argument <= a.c_str() + a.size());
        FUZZ_CHECK(*argument != ' ');
        (void)ArgumentNumber(argument);
    }
    {
        Out out(out_size);
        // With no semicolon cut is npos, and the whole text is expected.
        size_t cut = a.find(';');
        std::string expect = a.substr(0, cut);
        int ok = CopyUpToSemicolon(a.c_str(), out.data(), out.size());
        FUZZ_CHECK(ok == (expect.size() < out_size));
        if (ok)
            FUZZ_CHECK(out.terminated() && out.text() == expect);
    }
    {
        Out out(out_size);
        std::string expect = Folder(a) + b;
        int ok = ReplaceFileName(a.c_str(), b.c_str(), out.data(), out.size());
        FUZZ_CHECK(ok == (expect.size() < out_size));
        if (ok)
            FUZZ_CHECK(out.terminated() && out.text() == expect);
    }
    {
        Out out(out_size);
        std::string expect = a;
        // A quoted program ends at the next quote, or at the end of the text if none follows. An
        // unquoted one is the whole text, spaces included.
        if (!a.empty() && a[0] == '"')
            expect = a.substr(1, a.find('"', 1) == std::string::npos ? std::string::npos : a.find('"', 1) - 1);
        int ok = CommandProgram(a.c_str(), out.data(), out.size());
        FUZZ_CHECK(ok == (expect.size() < out_size));
        if (ok)
            FUZZ_CHECK(out.terminated() && out.text() == expect);
    }
    {
        Out out(out_size);
        int ok = UninstallFileOf(a.c_str(), out.data(), out.size());
        /* After the first space: "-f", then a quoted or a plain file name. */
        size_t space = a.find(' ');
        // Only the first space counts, so "x y -f" is not marked. A match also proves that space +
        // 3 is within a, as substr below needs.
        bool marked = space != std::string::npos && a.compare(space, 3, " -f") == 0;
        std::string expect;
        if (marked) {
            std::string rest = a.substr(space + 3);
            if (!rest.empty() && rest[0] == '"')
                expect = rest.substr(1, rest.find('"', 1) == std::string::npos ? std::string::npos
                                                                               : rest.find('"', 1) - 1);
            else
                expect = rest.substr(0, rest.find(' '));
        }
        FUZZ_CHECK(ok == (marked && expect.size() < out_size));
        if (ok)
            FUZZ_CHECK(out.terminated() && out.text() == expect);
    }
    {
        Out out(out_size);
        int result = AnimaxPath(a.c_str(), b.c_str(), out.data(), out.size());
        FUZZ_CHECK(result >= -1 && result <= 1);
        if (result >= 0) {
            FUZZ_CHECK(out.terminated());
            // 1 means b in the folder of a, 0 means a itself; -1 must leave an empty string.
            FUZZ_CHECK(out.text() == (result ? Folder(a) + b : a));
        } else {
            FUZZ_CHECK(out.size() == 0 || out.bytes[0] == 0);
        }
    }
    {   /* The cropping value: the height after the third blank. */
        std::string expect;
        size_t blanks = 0, at = 0;
        // Stops just after the third blank: in "0 0 720 576" at becomes 8. Consecutive blanks
        // count one by one.
        while (at < a.size() && blanks < 3)
            blanks += a[at++] == ' ';
        // The length of b, odd or even, picks the height, so the input reaches both.
        const char *height = b.size() & 1 ? "288" : "240";
        if (blanks == 3) {
            expect = a.substr(0, at) + height;
            // Three characters are replaced and the rest kept. With fewer than three there the
            // text grows, "0 0 720 5" from 9 to 11 characters, so the result may not fit where a
            // did.
            if (a.size() > at + 3)
                expect += a.substr(at + 3);
        }
        if (a.size() < out_size) {
            Out text(out_size);
            memcpy(text.data(), a.c_str(), a.size() + 1);
            std::vector<char> before = text.bytes;
            int ok = PutCroppingHeight(text.data(), text.size(), height);
            FUZZ_CHECK(ok == (blanks == 3 && expect.size() < out_size));
            if (ok)
                FUZZ_CHECK(text.terminated() && text.text() == expect);
            else
                FUZZ_CHECK(text.bytes == before);
        }
    }
    return 0;
}
