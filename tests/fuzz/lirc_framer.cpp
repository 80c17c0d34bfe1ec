/* The network remote's line framer on any bytes a server sends, in any cut:
 * the lines handed over are those of a plain model of the protocol (lines
 * split at LF, one CR before it dropped, over-long lines and lines with a
 * NUL dropped, BEGIN..END blocks skipped and ended after 1024 lines), the
 * same whatever the cut, each within LIRC_LINE_MAX and inside the framer's
 * own buffer, and never more text than came in. */
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "remote/lirc_lines.h"

namespace {

struct Sink {
    const LircLineFramer *framer;
    std::vector<std::string> lines;
};

void Take(void *context, const char *line)
{
    Sink *sink = (Sink *)context;
    FUZZ_CHECK(line >= sink->framer->line && line < sink->framer->line + sizeof sink->framer->line);
    size_t length = strlen(line);
    FUZZ_CHECK(line + length < sink->framer->line + sizeof sink->framer->line);
    FUZZ_CHECK(length >= 1 && length <= LIRC_LINE_MAX);
    FUZZ_CHECK(strchr(line, '\n') == 0);
    FUZZ_CHECK(strcmp(line, "BEGIN") != 0);
    sink->lines.push_back(line);
}

struct Model {
    std::vector<std::string> lines;
    unsigned dropped = 0, blocks = 0;
};

Model ModelLines(const uint8_t *bytes, size_t size)
{
    Model model;
    int block = 0;
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != '\n')
            continue;
        std::string line((const char *)bytes + start, i - start);
        start = i + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > LIRC_LINE_MAX || line.find('\0') != std::string::npos) {
            ++model.dropped;
        } else if (block > 0) {
            if (line == "END" || ++block > LIRC_BLOCK_LINES_MAX) {
                block = 0;
                ++model.blocks;
            }
        } else if (line == "BEGIN") {
            block = 1;
        } else if (!line.empty()) {
            model.lines.push_back(line);
        }
    }
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in{data, size};
    unsigned seed = in.word();  /* the cut */
    const uint8_t *stream = in.data;
    size_t length = in.size;

    Model model = ModelLines(stream, length);

    LircLineFramer framer;
    LircFramerStart(&framer);
    Sink sink{&framer, {}};
    int handed = 0;
    size_t done = 0;
    while (done < length) {
        seed = seed * 1103515245u + 12345u;
        size_t part = 1 + (seed >> 16) % (seed & 0x100 ? 4 : 700);
        if (part > length - done)
            part = length - done;
        handed += LircFramerFeed(&framer, stream + done, (int)part, Take, &sink);
        done += part;
        FUZZ_CHECK(framer.length >= 0 && framer.length <= LIRC_LINE_MAX + 1);
    }

    FUZZ_CHECK(handed == (int)sink.lines.size());
    FUZZ_CHECK(sink.lines == model.lines);
    FUZZ_CHECK(framer.lines_dropped == model.dropped);
    FUZZ_CHECK(framer.blocks_skipped == model.blocks);
    size_t out = 0;
    for (const std::string &line : sink.lines)
        out += line.size() + 1;
    FUZZ_CHECK(out <= length);
    return 0;
}
