/* The web remote's request framing, JSON reader and writer on any bytes:
 * a stream cut at any byte frames the same request (state, status, bytes
 * taken, spans and body) as the whole; every span lies within the head;
 * the body's length is Content-Length and at most the limit; the JSON
 * reader's texts are terminated within their fields; and the writer never
 * writes past its buffer, its text always ended and, when complete, one
 * quoted string without a raw control character, quote or angle bracket. */
#include <string.h>

#include <vector>

#include "fuzz_check.h"
#include "webremote/http_request.h"
#include "webremote/json.h"

namespace {

HttpRequest whole, pieces;

int Feed(HttpRequest *request, const uint8_t *data, size_t size, size_t cut)
{
    HttpRequestStart(request);
    size_t at = 0;
    while (at < size && (request->state == HTTP_READING_HEAD || request->state == HTTP_READING_BODY)) {
        size_t n = cut && cut < size - at ? cut : size - at;
        int taken = HttpRequestFeed(request, data + at, (int)n);
        FUZZ_CHECK(taken >= 0 && (size_t)taken <= n);
        at += (size_t)taken;
        if (taken < (int)n)
            break;
    }
    return (int)at;
}

void CheckSpan(const HttpRequest *request, HttpSpan span)
{
    FUZZ_CHECK(span.at >= 0 && span.length >= 0 && span.at + span.length <= request->head_length);
}

bool SameSpan(HttpSpan a, HttpSpan b)
{
    return a.at == b.at && a.length == b.length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int taken = Feed(&whole, data, size, 0);
    FUZZ_CHECK(whole.head_length <= HTTP_HEAD_MAX && whole.body_length <= HTTP_BODY_MAX);
    if (whole.state == HTTP_COMPLETE) {
        FUZZ_CHECK(whole.body_length == (whole.content_length < 0 ? 0 : whole.content_length));
        for (HttpSpan span : {whole.method, whole.target, whole.host, whole.origin,
                              whole.content_type, whole.authorization})
            CheckSpan(&whole, span);
        FUZZ_CHECK(whole.target.length > 0 && whole.head[whole.target.at] == '/');
    }
    if (whole.state == HTTP_FAILED)
        FUZZ_CHECK(whole.status == 400 || whole.status == 413 || whole.status == 431 ||
                   whole.status == 501);
    size_t cut = size ? (size_t)data[0] % 17 + 1 : 1;
    int taken_in_pieces = Feed(&pieces, data, size, cut);
    FUZZ_CHECK(pieces.state == whole.state && pieces.status == whole.status);
    if (whole.state == HTTP_COMPLETE) {
        FUZZ_CHECK(taken_in_pieces == taken);
        FUZZ_CHECK(SameSpan(pieces.target, whole.target) && SameSpan(pieces.host, whole.host) &&
                   SameSpan(pieces.authorization, whole.authorization));
        FUZZ_CHECK(pieces.body_length == whole.body_length &&
                   memcmp(pieces.body, whole.body, (size_t)whole.body_length) == 0);
    }

    static JsonObject object;
    if (JsonReadObject((const char *)data, (int)size, &object)) {
        FUZZ_CHECK(object.count >= 0 && object.count <= JSON_MEMBERS_MAX);
        for (int i = 0; i < object.count; ++i) {
            FUZZ_CHECK(memchr(object.members[i].key, 0, JSON_KEY_SIZE) != 0);
            FUZZ_CHECK(memchr(object.members[i].text, 0, JSON_TEXT_SIZE) != 0);
        }
    }

    std::vector<char> text(data, data + size);
    text.push_back(0);
    int room = size ? data[size - 1] % 64 : 1;
    std::vector<char> out((size_t)room + 8, '\x5A');
    JsonWriter writer;
    JsonStart(&writer, out.data(), room);
    JsonString(&writer, text.data());
    for (int i = room; i < room + 8; ++i)
        FUZZ_CHECK(out[(size_t)i] == '\x5A');
    if (room > 0)
        FUZZ_CHECK(memchr(out.data(), 0, (size_t)room) != 0);
    if (JsonDone(&writer)) {
        size_t n = strlen(out.data());
        FUZZ_CHECK(n >= 2 && out[0] == '"' && out[n - 1] == '"');
        for (size_t i = 1; i + 1 < n; ++i) {
            unsigned char c = (unsigned char)out[i];
            FUZZ_CHECK(c >= 0x20 && c != '<' && c != '>');
            if (c == '"')
                FUZZ_CHECK(out[i - 1] == '\\');
        }
    }
    return 0;
}
