/* The web remote's window-free parts: SHA-256 against known vectors, the
 * request framing (any cut gives the same request), the JSON reader and
 * writer, the Host, Origin and type checks, pairing, the routes and the
 * web key events. */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

#include "keys/repeat_rules.h"
#include "webremote/http_request.h"
#include "webremote/json.h"
#include "webremote/pairing.h"
#include "webremote/sha256.h"
#include "webremote/web_api.h"
#include "webremote/web_checks.h"
#include "webremote/web_keys.h"

namespace {

TEST(WebSha256, KnownVectors)
{
    struct {
        std::string text;
        const char *hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Each text goes in with one call here, while the part below feeds one of them piecemeal; both
    // ways have to agree.
    for (const auto &c : cases) {
        char hex[SHA256_HEX_SIZE];
        Sha256Hex(c.text.data(), (unsigned)c.text.size(), hex);
        EXPECT_STREQ(c.hex, hex) << c.text.size() << " bytes";
    }
    /* Added in pieces that cross the 64-byte blocks. */
    Sha256 hash;
    Sha256Start(&hash);
    std::string text = cases[2].text;
    // The 56 bytes go in as eight pieces of 7. With the padding byte and the 8-byte length they
    // exceed one 64-byte block, so the end has to hash a second one.
    for (size_t at = 0; at < text.size(); at += 7)
        Sha256Add(&hash, text.data() + at, (unsigned)std::min<size_t>(7, text.size() - at));
    unsigned char digest[SHA256_SIZE];
    Sha256End(&hash, digest);
    // The first and last byte of the expected hex text, 24 and c1.
    EXPECT_EQ(0x24, digest[0]);
    EXPECT_EQ(0xc1, digest[31]);
}

// What one run of the parser left behind. The strings are filled only for a complete request and
// stay empty after a failure, so comparing them then compares empty texts.
struct Framed {
    int state, status, taken;
    std::string method, target, host, body;
};

// Feeds stream to the parser in pieces of at most cut bytes, or whole when cut is 0, until the
// request is complete, has failed or the stream is used up.
Framed Frame(const std::string &stream, size_t cut)
{
    // Static, so it still holds the previous run's request until HttpRequestStart resets it.
    static HttpRequest request;
    HttpRequestStart(&request);
    Framed f = {};
    size_t at = 0;
    while (at < stream.size() && (request.state == HTTP_READING_HEAD || request.state == HTTP_READING_BODY)) {
        size_t n = std::min(cut ? cut : stream.size(), stream.size() - at);
        // The return value is the number of bytes taken, and what was not taken is offered again.
        // While the request is still being read a call has to take at least one byte, or this loop
        // would not end.
        at += (size_t)HttpRequestFeed(&request, (const unsigned char *)stream.data() + at, (int)n);
        if (request.state != HTTP_READING_HEAD && request.state != HTTP_READING_BODY)
            break;
    }
    f.state = request.state;
    f.status = request.status;
    f.taken = (int)at;
    if (request.state == HTTP_COMPLETE) {
        // The parts of the head are kept as offset and length into request.head, so they are
        // copied by length rather than as C strings.
        f.method.assign(request.head + request.method.at, (size_t)request.method.length);
        f.target.assign(request.head + request.target.at, (size_t)request.target.length);
        f.host.assign(request.head + request.host.at, (size_t)request.host.length);
        f.body.assign((const char *)request.body, (size_t)request.body_length);
    }
    return f;
}

TEST(WebRequest, FramesTheSameWhateverTheCutAndRefusesWhatIsTooLargeOrMalformed)
{
    // The body {"a"} is exactly the 5 bytes announced. The first case adds the start of another
    // request to show that reading stops there.
    const std::string good = "POST /api/press HTTP/1.1\r\nHost: 127.0.0.1:8780\r\nContent-Length: 5\r\n\r\n{\"a\"}";
    // The size rows sit on both sides of each limit. For the head, the fixed text and line ends
    // make 32 bytes, so 8192 - 32 times x gives 8192, accepted, and one more x gives 8193, refused
    // with 431. The NUL row passes its length because a C string would end at the NUL.
    struct {
        const char *what;
        std::string stream;
        int state, status;
    } cases[] = {
        {"a body", good + "GET / HTTP/1.1\r\n", HTTP_COMPLETE, 0},
        {"LF only", "GET / HTTP/1.1\nHost: x\n\n", HTTP_COMPLETE, 0},
        {"HTTP/1.0 without Host", "GET / HTTP/1.0\r\n\r\n", HTTP_COMPLETE, 0},
        {"no Host", "GET / HTTP/1.1\r\n\r\n", HTTP_FAILED, 400},
        {"two Hosts", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", HTTP_FAILED, 400},
        {"space before colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", HTTP_FAILED, 400},
        {"folded line", "GET / HTTP/1.1\r\nHost: a\r\n b\r\n\r\n", HTTP_FAILED, 400},
        {"not a path", "GET http://a/ HTTP/1.1\r\nHost: a\r\n\r\n", HTTP_FAILED, 400},
        {"HTTP/2", "GET / HTTP/2.0\r\nHost: a\r\n\r\n", HTTP_FAILED, 400},
        {"bad length", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 1x\r\n\r\n", HTTP_FAILED, 400},
        {"two lengths", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", HTTP_FAILED, 400},
        {"chunked", "POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n", HTTP_FAILED, 501},
        {"NUL", std::string("GET / HTTP/1.1\r\nHost: a\0\r\n\r\n", 27), HTTP_FAILED, 400},
        {"body of 4096", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 4096\r\n\r\n" + std::string(4096, 'b'), HTTP_COMPLETE, 0},
        {"body of 4097", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 4097\r\n\r\n", HTTP_FAILED, 413},
        {"huge length", "POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 99999999999999999999\r\n\r\n", HTTP_FAILED, 413},
        {"head of 8192", "GET / HTTP/1.1\r\nHost: a\r\nX: " + std::string(8192 - 32, 'x') + "\r\n\r\n", HTTP_COMPLETE, 0},
        {"head of 8193", "GET / HTTP/1.1\r\nHost: a\r\nX: " + std::string(8192 - 31, 'x') + "\r\n\r\n", HTTP_FAILED, 431},
    };
    for (const auto &c : cases) {
        Framed whole = Frame(c.stream, 0);
        EXPECT_EQ(c.state, whole.state) << c.what;
        EXPECT_EQ(c.status, whole.status) << c.what;
        // Small cuts split line ends, field names and the blank line between two calls, so the
        // parser must keep its place from one call to the next.
        for (size_t cut : {1, 2, 3, 7, 64}) {
            Framed piece = Frame(c.stream, cut);
            EXPECT_EQ(whole.state, piece.state) << c.what << " cut " << cut;
            EXPECT_EQ(whole.status, piece.status) << c.what << " cut " << cut;
            EXPECT_EQ(whole.target, piece.target) << c.what;
            EXPECT_EQ(whole.body, piece.body) << c.what;
            // The number of bytes taken is compared only for complete requests, since a refusal
            // may be noticed at a different byte when the pieces are larger.
            if (c.state == HTTP_COMPLETE)
                EXPECT_EQ(whole.taken, piece.taken) << c.what << " cut " << cut;
        }
    }
    Framed f = Frame(good + "GET / HTTP/1.1\r\n", 0);
    EXPECT_EQ("POST", f.method);
    EXPECT_EQ("/api/press", f.target);
    EXPECT_EQ("127.0.0.1:8780", f.host);
    EXPECT_EQ("{\"a\"}", f.body);
    EXPECT_EQ((int)good.size(), f.taken) << "the next request is left";
}

TEST(WebJson, ReadsFlatObjectsAndRefusesWhatIsNotJson)
{
    JsonObject o;
    const char *text = " {\"function\" : 12, \"action\":\"re\\u0070eat\", \"x\":[1,{\"y\":null}], "
                       "\"f\":1.5, \"n\":-7, \"e\":\"\\ud83d\\ude00\\u00e4\"} ";
    ASSERT_TRUE(JsonReadObject(text, (int)strlen(text), &o));
    ASSERT_EQ(6, o.count);
    EXPECT_EQ(JSON_INTEGER, JsonFind(&o, "function")->kind);
    EXPECT_EQ(12, JsonFind(&o, "function")->integer);
    EXPECT_STREQ("repeat", JsonFind(&o, "action")->text);
    // An array and a fraction are valid JSON but neither integer nor text here: they are accepted,
    // counted among the six members and marked JSON_OTHER.
    EXPECT_EQ(JSON_OTHER, JsonFind(&o, "x")->kind);
    EXPECT_EQ(JSON_OTHER, JsonFind(&o, "f")->kind);
    EXPECT_EQ(-7, JsonFind(&o, "n")->integer);
    EXPECT_STREQ("\xF0\x9F\x98\x80\xC3\xA4", JsonFind(&o, "e")->text);
    EXPECT_EQ(nullptr, JsonFind(&o, "pin"));
    // Beside plain syntax errors these hold a leading zero, a raw control character, half a
    // surrogate pair, an overlong UTF-8 form, a surrogate encoded in UTF-8, a repeated key, an
    // escaped NUL and deep nesting.
    const char *bad[] = {
        "", "[]", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\":1}x", "{'a':1}", "{\"a\":01}",
        "{\"a\":\"\x01\"}", "{\"a\":\"\\x\"}", "{\"a\":\"\\ud800\"}", "{\"a\":\"\xC0\xAF\"}",
        "{\"a\":\"\xED\xA0\x80\"}", "{\"a\":1,\"a\":2}", "{\"a\":\"\\u0000\"}", "{\"a\":tru}",
        "{\"a\":[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]}",
    };
    for (const char *text : bad)
        EXPECT_FALSE(JsonReadObject(text, (int)strlen(text), &o)) << text;
    // An overlong text does not fail the read. It is cut to JSON_TEXT_SIZE - 1 characters and
    // flagged, so a caller has to look at too_long before it trusts the text.
    std::string long_pin = "{\"pin\":\"" + std::string(100, '1') + "\"}";
    ASSERT_TRUE(JsonReadObject(long_pin.data(), (int)long_pin.size(), &o));
    EXPECT_TRUE(JsonFind(&o, "pin")->too_long);
    EXPECT_EQ((size_t)JSON_TEXT_SIZE - 1, strlen(JsonFind(&o, "pin")->text));
}

TEST(WebJson, WritesCaptionsAsStringsOnlyAndNeverPastItsBuffer)
{
    char out[128];
    JsonWriter w;
    JsonStart(&w, out, sizeof out);
    JsonString(&w, "<img src=x onerror=alert(1)> \"q\" \\ \x01 \xE4\x80");
    ASSERT_TRUE(JsonDone(&w));
    EXPECT_STREQ("\"\\u003cimg src=x onerror=alert(1)\\u003e \\\"q\\\" \\\\ \\u0001 \xC3\xA4\xE2\x82\xAC\"", out);
    for (int size = 1; size < 40; ++size) {
        char small[64];
        // The filler makes a write past the end visible: small[size] is the first byte the writer
        // may not touch, and it has to stay Z.
        memset(small, 'Z', sizeof small);
        JsonStart(&w, small, size);
        JsonRaw(&w, "{\"name\":");
        JsonString(&w, "\xE4<abcdefghij>");
        JsonRaw(&w, "}");
        // Holds for the sizes that are too small as well, so a cut text still ends in a NUL inside
        // its buffer.
        EXPECT_LT((int)strlen(small), size);
        EXPECT_EQ('Z', small[size]) << size;
        // The full text has 35 characters: 8 for {"name":, 26 for the string (two quotes, 2 bytes
        // for E4, 6 for each bracket, 10 letters) and the closing brace. With the NUL it needs 36,
        // so JsonDone succeeds from size 36 on.
        EXPECT_EQ(size > 35, JsonDone(&w)) << size << " " << small;
    }
}

TEST(WebChecks, HostOriginTypeAndToken)
{
    struct {
        const char *host;
        int allowed;
    } hosts[] = {
        {"127.0.0.1", 1}, {"127.0.0.1:8780", 1}, {"192.168.1.20:8780", 1}, {"localhost", 1},
        {"LocalHost:8780", 1}, {"TVBOX", 1}, {"tvbox:8780", 1}, {"127.0.0.1:80", 0},
        {"127.0.0.1:", 0}, {"127.0.0.1:8780x", 0}, {"256.0.0.1", 0}, {"1.2.3", 0},
        {"1.2.3.4.5", 0}, {"01.2.3.4", 0}, {"evil.example", 0}, {"tvbox.evil.example", 0},
        {"[::1]:8780", 0}, {"", 0}, {":8780", 0},
    };
    // The computer is called tvbox and listens on 8780. Accepted are IPv4 addresses in plain form,
    // localhost and that name in either case, without a port or with 8780. Other names, other
    // ports, an empty port, leading zeros and wrong part counts are refused.
    for (const auto &h : hosts)
        EXPECT_EQ(h.allowed, WebHostAllowed(h.host, (int)strlen(h.host), "tvbox", 8780)) << h.host;
    EXPECT_TRUE(WebOriginMatches("http://127.0.0.1:8780", 21, "127.0.0.1:8780", 14));
    EXPECT_FALSE(WebOriginMatches("http://127.0.0.1:8781", 21, "127.0.0.1:8780", 14));
    EXPECT_FALSE(WebOriginMatches("https://127.0.0.1:80", 20, "127.0.0.1:80", 12));
    EXPECT_FALSE(WebOriginMatches("null", 4, "127.0.0.1", 9));
    EXPECT_TRUE(WebContentTypeIsJson("application/json", 16));
    EXPECT_TRUE(WebContentTypeIsJson("Application/JSON; charset=utf-8", 31));
    EXPECT_FALSE(WebContentTypeIsJson("text/plain", 10));
    EXPECT_FALSE(WebContentTypeIsJson("application/jsonx", 17));
    const char *token;
    int length;
    // The scheme's case and extra spaces do not matter. The token comes back as pointer and
    // length, so the string is built from both; a token with a space inside is refused.
    ASSERT_TRUE(WebBearerToken("bearer  abc", 11, &token, &length));
    EXPECT_EQ(std::string("abc"), std::string(token, (size_t)length));
    EXPECT_FALSE(WebBearerToken("Basic abc", 9, &token, &length));
    EXPECT_FALSE(WebBearerToken("Bearer a b", 10, &token, &length));
}

// Counts up across calls and is not reset between tests, so codes and tokens depend on what ran
// before. The tests therefore ask for the code instead of expecting a fixed one.
unsigned char randomByte;
void CountingRandom(unsigned char *bytes, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[i] = randomByte++;
}

TEST(WebPairing, CodesTriesPerAddressTheLimitAndTokens)
{
    static Pairing p;
    // Times are passed in as plain milliseconds, so the test moves through minutes without
    // waiting.
    PairingStart(&p);
    char token[PAIR_TOKEN_SIZE];
    EXPECT_EQ(PAIR_WRONG, PairTry(&p, 1, "123456", 1000, CountingRandom, token)) << "no code open";
    ASSERT_TRUE(PairOpenCode(&p, 1000, CountingRandom));
    std::string code = PairShownCode(&p, 1000);
    ASSERT_EQ(6u, code.size());
    // The code has already ended at exactly PAIR_CODE_MS after it was opened.
    EXPECT_EQ(nullptr, PairShownCode(&p, 1000 + PAIR_CODE_MS)) << "120 s";
    ASSERT_TRUE(PairOpenCode(&p, 2000, CountingRandom));
    code = PairShownCode(&p, 2000);
    // The right code with one more digit has to fail, so a matching beginning is not enough.
    EXPECT_EQ(PAIR_WRONG, PairTry(&p, 7, (code + "0").c_str(), 2000, CountingRandom, token));
    EXPECT_EQ(PAIR_OK, PairTry(&p, 7, code.c_str(), 2001, CountingRandom, token));
    EXPECT_EQ(32u, strlen(token));
    EXPECT_TRUE(PairTokenValid(&p, token, 32));
    // The first 31 of the 32 characters are refused too: the length is part of the check.
    EXPECT_FALSE(PairTokenValid(&p, token, 31));
    EXPECT_EQ(std::string::npos, std::string(p.token_hashes[0]).find(token)) << "kept as a hash";
    // A code pairs once; the success at 2001 used it up.
    EXPECT_EQ(PAIR_WRONG, PairTry(&p, 7, code.c_str(), 2002, CountingRandom, token)) << "once";

    /* Five wrong codes a minute from one address, then 429 for 60 s;
     * another address is not held up. */
    ASSERT_TRUE(PairOpenCode(&p, 3000, CountingRandom));
    code = PairShownCode(&p, 3000);
    // Picks a wrong code that cannot happen to be the open one.
    std::string wrong = code == "000000" ? "000001" : "000000";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PAIR_WRONG, PairTry(&p, 9, wrong.c_str(), 3000 + i, CountingRandom, token));
    // Even the right code is refused during the block, so a caller learns nothing about it.
    EXPECT_EQ(PAIR_TOO_MANY, PairTry(&p, 9, code.c_str(), 3010, CountingRandom, token));
    // The block counts from the refused try at 3010, and this further try in its last millisecond
    // does not extend it. The code opened at 3000 lives 120 s, so it is still open when the block
    // ends.
    EXPECT_EQ(PAIR_TOO_MANY, PairTry(&p, 9, code.c_str(), 3010 + PAIR_BLOCK_MS - 1, CountingRandom, token));
    EXPECT_EQ(PAIR_OK, PairTry(&p, 9, code.c_str(), 3010 + PAIR_BLOCK_MS, CountingRandom, token)) << "after 60 s";

    /* 20 wrong in all close pairing until it is reopened. */
    PairingStart(&p);
    // Each round opens a new code and comes from another address, which keeps the limit per
    // address out of play and leaves only the total to reach PAIR_WRONG_LIMIT.
    for (int i = 0; i < PAIR_WRONG_LIMIT; ++i) {
        ASSERT_TRUE(PairOpenCode(&p, 100000u * (unsigned)i + 1, CountingRandom));
        code = PairShownCode(&p, 100000u * (unsigned)i + 1);
        wrong = code == "000000" ? "000001" : "000000";
        EXPECT_EQ(PAIR_WRONG, PairTry(&p, 100 + (unsigned)i, wrong.c_str(), 100000u * (unsigned)i + 2, CountingRandom, token));
    }
    EXPECT_TRUE(p.closed);
    // Once closed, no new code can be opened, however late, until PairingReopen is called.
    EXPECT_FALSE(PairOpenCode(&p, 9000000, CountingRandom));
    PairingReopen(&p);
    EXPECT_TRUE(PairOpenCode(&p, 9000000, CountingRandom));

    /* Hashes read back; a bad one is refused; forgetting ends all. */
    PairingStart(&p);
    EXPECT_TRUE(PairKeepHash(&p, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // The stored hash is that of "abc", so only the length check can refuse this token.
    EXPECT_TRUE(PairTokenValid(&p, "abc", 3) == 0) << "shorter than a token";
    // A hash must be lower-case hex of full length: this one has two capitals, the next is too
    // short.
    EXPECT_FALSE(PairKeepHash(&p, "BA7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_FALSE(PairKeepHash(&p, "ba78"));
    PairForgetAll(&p);
    EXPECT_EQ(0, p.token_count);
}

// Gives WebAnswer a program to talk to, with callbacks that record instead of acting. The api
// member points to this object and to its pairing, so a copy would still refer to the original.
struct ApiFixture {
    Pairing pairing;
    WebApi api;
    std::vector<std::pair<int, int>> presses;
    // Starts with a comma because the response has already written the serial before it calls
    // this.
    static void State(void *, JsonWriter *w) { JsonRaw(w, ",\"player\":\"WinAmp\""); }
    static int Press(void *context, int function, int action)
    {
        // Functions 0 to 9 exist here. Returning 0 for any other leads to status 400, and nothing
        // is recorded.
        if (function >= 10)
            return 0;
        ((ApiFixture *)context)->presses.push_back({function, action});
        return 1;
    }
    ApiFixture()
    {
        PairingStart(&pairing);
        // Clears the struct first, so the fields not set below, such as further computer names,
        // are zero. It has to come before the assignments.
        memset(&api, 0, sizeof api);
        api.context = this;
        api.write_state = State;
        api.press = Press;
        api.random = CountingRandom;
        api.pairing = &pairing;
        api.computer_names[0] = "tvbox";
        api.port = 8780;
        api.serial = 4;
        static const unsigned char page[] = "<html></html>";
        api.page = page;
        api.page_length = 13;
    }
    int Answer(const std::string &text, WebResponse *response)
    {
        static HttpRequest request;
        HttpRequestStart(&request);
        HttpRequestFeed(&request, (const unsigned char *)text.data(), (int)text.size());
        WebAnswer(&request, 0x7F000001, 5000, &api, response);
        return response->status;
    }
};

// The extra fields go in before Content-Length and have to bring their own line ends.
std::string Post(const std::string &target, const std::string &body, const std::string &extra = "")
{
    return "POST " + target + " HTTP/1.1\r\nHost: tvbox:8780\r\nContent-Type: application/json\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(WebApiRoutes, ChecksComeFirstThenTheRoutes)
{
    static ApiFixture f;
    // The fixture is static and outlives the test, so presses of an earlier run in the same
    // process are dropped.
    f.presses.clear();
    static WebResponse r;
    ASSERT_EQ(200, f.Answer(Post("/api/pair/start", ""), &r));
    // Asks with the same time, 5000, that Answer passes on, so the code just opened is still
    // shown.
    std::string code = PairShownCode(&f.pairing, 5000);
    ASSERT_EQ(200, f.Answer(Post("/api/pair", "{\"pin\":\"" + code + "\"}"), &r));
    EXPECT_TRUE(f.api.tokens_changed);
    // The answer's last 44 bytes are its JSON body: 10 up to the token's first character, 32 of
    // token, then the closing quote and brace.
    std::string body(r.text + r.length - 44, 44);
    std::string token = body.substr(10, 32);
    std::string auth = "Authorization: Bearer " + token + "\r\n";
    // The rows show which check wins: a foreign Host gets 403 even for the page, an unknown path
    // gets 404 without a token, and a token in the URL does not count. The serial is 4, so a
    // request with after=3 is answered at once.
    struct {
        const char *what;
        std::string request;
        int status;
    } cases[] = {
        {"page", "GET / HTTP/1.1\r\nHost: tvbox\r\n\r\n", 200},
        {"rebinding", "GET / HTTP/1.1\r\nHost: evil.example\r\n\r\n", 403},
        {"no token", "GET /api/state HTTP/1.1\r\nHost: tvbox\r\n\r\n", 401},
        {"token in the URL", "GET /api/state?token=" + token + " HTTP/1.1\r\nHost: tvbox\r\n\r\n", 401},
        {"state", "GET /api/state HTTP/1.1\r\nHost: tvbox\r\n" + auth + "\r\n", 200},
        {"old serial", "GET /api/state?after=3 HTTP/1.1\r\nHost: tvbox\r\n" + auth + "\r\n", 200},
        {"bad after", "GET /api/state?after=x HTTP/1.1\r\nHost: tvbox\r\n" + auth + "\r\n", 400},
        {"press", Post("/api/press", "{\"function\":3,\"action\":\"repeat\"}", auth), 200},
        {"foreign origin", Post("/api/press", "{\"function\":3,\"action\":\"press\"}", auth + "Origin: http://evil\r\n"), 403},
        {"own origin", Post("/api/press", "{\"function\":3,\"action\":\"release\"}", auth + "Origin: http://tvbox:8780\r\n"), 200},
        {"unknown function", Post("/api/press", "{\"function\":10,\"action\":\"press\"}", auth), 400},
        {"function as text", Post("/api/press", "{\"function\":\"3\",\"action\":\"press\"}", auth), 400},
        {"unknown action", Post("/api/press", "{\"function\":3,\"action\":\"hold\"}", auth), 400},
        {"bad JSON", Post("/api/press", "{", auth), 400},
        {"GET a POST route", "GET /api/press HTTP/1.1\r\nHost: tvbox\r\n" + auth + "\r\n", 405},
        {"unknown path", "GET /api/x HTTP/1.1\r\nHost: tvbox\r\n\r\n", 404},
        {"no player slot", Post("/api/player", "{\"player\":1}", auth), 400},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.status, f.Answer(c.request, &r)) << c.what;
        std::string text(r.text, (size_t)r.length);
        // No answer may carry a cross-origin header, which would let pages from other sites read
        // it.
        EXPECT_EQ(std::string::npos, text.find("Access-Control")) << c.what;
        if (c.status == 400)
            EXPECT_NE(std::string::npos, text.find("\r\n\r\n{\"error\":\"")) << c.what << text;
    }
    // Only two rows ran a function. The foreign origin and the malformed bodies were turned away
    // before Press, and function 10 was refused inside it.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, WEB_REPEAT}, {3, WEB_RELEASE}}), f.presses);
    // after equals the current serial, so there is nothing new to send: the status stays 0 and the
    // request is parked until the state changes.
    EXPECT_EQ(0, f.Answer("GET /api/state?after=4 HTTP/1.1\r\nHost: tvbox\r\n" + auth + "\r\n", &r));
    EXPECT_TRUE(r.park) << "the current serial waits";
    // Writes the answer a parked request would get; the player part comes from State.
    WebStateResponse(&f.api, 0, &r);
    EXPECT_NE(std::string::npos, std::string(r.text, (size_t)r.length).find("\r\n\r\n{\"serial\":4,\"player\":\"WinAmp\"}"));
}

TEST(WebKeys, PressRepeatsReleaseAndTheGap)
{
    WebHeldKey key;
    WebHeldKeyStart(&key);
    KeyEvent out[2];
    // The return value is the number of events put in out, so 0 means nothing to run.
    EXPECT_EQ(0, WebKeyAction(&key, 5, WEB_REPEAT, 0, out)) << "a repeat without a press";
    ASSERT_EQ(1, WebKeyAction(&key, 5, WEB_PRESS, 1000, out));
    EXPECT_EQ(KEY_SOURCE_WEB, out[0].source);
    EXPECT_EQ(5, out[0].code);
    EXPECT_EQ(0, out[0].repeat_count);
    EXPECT_EQ(KEY_EVENT_COUNTED, out[0].flags);
    ASSERT_EQ(1, WebKeyAction(&key, 5, WEB_REPEAT, 1100, out));
    EXPECT_EQ(1, out[0].repeat_count);
    // The gap is measured from the last repeat at 1100, not from the press at 1000. One
    // millisecond short gives nothing; the exact time gives the release.
    EXPECT_EQ(0, WebKeyGap(&key, 1100 + REPEAT_RELEASE_MS - 1, out));
    ASSERT_EQ(1, WebKeyGap(&key, 1100 + REPEAT_RELEASE_MS, out)) << "the phone stopped sending";
    EXPECT_EQ(KEY_EVENT_COUNTED | KEY_EVENT_RELEASE, out[0].flags);
    // The missing release was already made up above, so a repeat arriving afterwards must not
    // revive the key. It takes a new press.
    EXPECT_EQ(0, WebKeyAction(&key, 5, WEB_REPEAT, 1400, out)) << "released: its repeats run nothing";
    ASSERT_EQ(1, WebKeyAction(&key, 5, WEB_PRESS, 2000, out));
    // 300 ms after the press the key counts as let go, so the repeat yields its release and no
    // further repeat event.
    ASSERT_EQ(1, WebKeyAction(&key, 5, WEB_REPEAT, 2300, out)) << "a late repeat: the release only";
    EXPECT_TRUE(out[0].flags & KEY_EVENT_RELEASE);
    // A single event, because the late repeat already released function 5 and nothing is held any
    // more.
    ASSERT_EQ(1, WebKeyAction(&key, 6, WEB_PRESS, 3000, out));
    // Function 6 is held now, so a release that names 5 is ignored and leaves 6 down for its own
    // release.
    EXPECT_EQ(0, WebKeyAction(&key, 5, WEB_RELEASE, 3010, out)) << "another function's release";
    ASSERT_EQ(1, WebKeyAction(&key, 6, WEB_RELEASE, 3020, out));
    // Nothing is held after the release, so no second one is made however much time passes.
    EXPECT_EQ(0, WebKeyGap(&key, 9000, out));
}

}  // namespace
