/* The whole program serving the web remote: raw HTTP from the test against
 * its port on 127.0.0.1, WinAmp's stand-in logging what reaches it. Every
 * refused request leaves the program as it was: a press still works and
 * the INI file is unchanged. */
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lirc/lircd_server.h"
#include "support/harness.h"
#include "support/running_player.h"
#include "webremote/http_client.h"

namespace {

enum { WINAMP_PLAY = 40045, WINAMP_VOLUME_UP = 40058 };

// Binary mode keeps each CR LF as it is, so two readings can be compared byte for byte. A file
// that cannot be opened gives "".
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/* The id of the function named name in a state's "functions". */
std::string FunctionId(const std::string &state, const std::string &name)
{
    size_t at = state.find("\"name\":\"" + name + "\"");
    if (at == std::string::npos)
        return "";
    // The search runs backwards from the name to the nearest object start, so it relies on the id
    // standing first in its object. In {"id":3,"name":"Stop"},{"id":7,"name":"Play"} a search for
    // Play stops at the second brace, and the text given to JsonValue begins with id 7.
    size_t id = state.rfind("{\"id\":", at);
    return id == std::string::npos ? "" : JsonValue(state.substr(id), "id");
}

std::string OsdText(DWORD pid)
{
    // Windows of this class may belong to another process, so the walk goes on until the owner is
    // pid. No such window gives "", just as an empty text does.
    for (HWND w = FindWindowA("MirabeamOsd", 0); w; w = FindWindowExA(0, w, "MirabeamOsd", 0)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner != pid)
            continue;
        char text[256] = "";
        GetWindowTextA(w, text, sizeof text);
        return text;
    }
    return "";
}

// A missing window and a hidden one both count as not shown.
bool OsdShown(DWORD pid)
{
    for (HWND w = FindWindowA("MirabeamOsd", 0); w; w = FindWindowExA(0, w, "MirabeamOsd", 0)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid)
            return IsWindowVisible(w) != 0;
    }
    return false;
}

// A test creates program_ from Ini(), calls Start(), stores the result of Pair() in token_ and
// then reads the INI file into ini_. State() and PressStillWorks() depend on that order: the one
// sends token_, the other compares with ini_ as well.
class WebRemote : public ::testing::Test {
protected:
    void SetUp() override
    {
        port_ = FreeTcpPort();
        ASSERT_NE(0u, port_);
    }
    std::string Ini() const
    {
        // PrefPlayer=2 selects WinAmp, counting from 0 in the state's list None, Creative
        // PlayCenter, WinAmp. The port that SetUp() chose goes under [Web Remote], not under
        // [Preferences].
        return "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n"
               "RemoteType=0\r\nPort=0\r\n[Web Remote]\r\nEnabled=1\r\nPort=" +
               std::to_string(port_) + "\r\nNetwork=0\r\n";
    }
    bool Start()
    {
        if (!winamp_.start(*program_) || !program_->start())
            return false;
        // A started process need not be listening yet, so the page is requested until it answers
        // 200.
        return WaitFor([&] { return Exchange(port_, Request(port_, "GET", "/")).status == 200; });
    }
    // extra holds whole header lines, each with its own CR LF at the end.
    HttpAnswer Post(const std::string &target, const std::string &body, const std::string &extra = "")
    {
        return Exchange(port_, Request(port_, "POST", target, body, extra));
    }
    /* Pairs as the page does, with the code the on-screen display shows
     * (with stays: after checking that the code stays on the screen past a
     * key's time, 2.5 s here, and goes once it was used). */
    std::string Pair(bool stays = false)
    {
        HttpAnswer started = Post("/api/pair/start", "{}");
        EXPECT_EQ(200, started.status) << started.body;
        EXPECT_EQ("{\"seconds\":120}", started.body);
        std::string code;
        EXPECT_TRUE(WaitFor([&] {
            std::string text = OsdText(program_->pid());
            // "Pairing code" and CR LF make 14 characters and the code another 6, hence 20. Any
            // other text on the display keeps the wait going.
            if (text.compare(0, 14, "Pairing code\r\n") != 0 || text.size() != 20)
                return false;
            code = text.substr(14);
            return true;
        })) << OsdText(program_->pid());
        // The wait is meant to fail: it watches the full 4 s, well past the 2.5 s, for the display
        // to go away.
        if (stays)
            EXPECT_FALSE(WaitFor([&] { return !OsdShown(program_->pid()); }, 4000))
                << "the code left the screen while it could still be used";
        HttpAnswer paired = Post("/api/pair", "{\"pin\":\"" + code + "\"}");
        EXPECT_EQ(200, paired.status) << paired.body;
        if (stays)
            EXPECT_TRUE(WaitFor([&] { return !OsdShown(program_->pid()); }))
                << "the code leaves the screen once used";
        std::string token = JsonValue(paired.body, "token");
        EXPECT_EQ(32u, token.size()) << paired.body;
        EXPECT_EQ(token.npos, token.find_first_not_of("0123456789abcdef"));
        // This refused second use counts as a wrong code, and the count in the wrong codes test
        // includes it.
        EXPECT_EQ(403, Post("/api/pair", "{\"pin\":\"" + code + "\"}").status) << "a code works once";
        return token;
    }
    std::string State()
    {
        HttpAnswer state = Exchange(port_, Request(port_, "GET", "/api/state", "", Bearer(token_)));
        EXPECT_EQ(200, state.status);
        return state.body;
    }
    int Presses(unsigned command) { return (int)winamp_.player.commands(command); }
    /* A click on Play gives one Play, and nothing else changed. */
    void PressStillWorks(const char *after)
    {
        SCOPED_TRACE(after);
        // The count is taken before the press, so presses from earlier steps do not matter.
        int before = Presses(WINAMP_PLAY);
        std::string id = FunctionId(State(), "Play");
        // A fatal assertion needs a function returning void and leaves only this one; the test
        // itself goes on. Pair() and State() return strings and so use EXPECT alone.
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(200, Post("/api/press", "{\"function\":" + id + ",\"action\":\"press\"}",
                            Bearer(token_)).status);
        EXPECT_EQ(200, Post("/api/press", "{\"function\":" + id + ",\"action\":\"release\"}",
                            Bearer(token_)).status);
        // An answer of 200 does not itself show that the player has the command, so the count is
        // polled. The release must not add a Play of its own.
        EXPECT_TRUE(WaitFor([&] { return Presses(WINAMP_PLAY) == before + 1; }));
        EXPECT_EQ(ini_, ReadFile(program_->iniPath())) << "the INI file is unchanged";
        EXPECT_EQ((HWND)0, FindMessageBox(program_->pid()));
    }

    unsigned port_ = 0;
    std::unique_ptr<Mirabeam> program_;
    // Declared after program_ and therefore destroyed before it, as its start() was handed that
    // program.
    WinAmpPlaying winamp_;
    std::string token_;
    // The INI file as it was just after pairing, which PressStillWorks() expects to find each
    // time.
    std::string ini_;
};

TEST_F(WebRemote, PairsServesThePageAndTheStateAndRefusesWhatIsNotAllowed)
{
    program_.reset(new Mirabeam(Ini()));
    ASSERT_TRUE(Start());

    /* A request dribbled one byte a second is closed at 10 s; it runs
     * beside the rest. */
    DWORD dribble_ms = 0;
    // The thread writes dribble_ms, so that is read only after join(). Until then the test body
    // uses EXPECT alone: leaving it with the thread still joinable would end the whole process.
    std::thread dribbler([&] {
        HttpClient slow(port_);
        // dribble_ms then stays 0 and fails the lower bound at the end of the test.
        if (!slow.connect())
            return;
        DWORD start = GetTickCount();
        std::string request = Request(port_, "GET", "/");
        // The last byte is held back, so the request never becomes complete and only the server
        // can end the exchange.
        for (size_t i = 0; i < request.size() - 1; ++i) {
            // Waiting up to 1000 ms for the close is also what spaces the bytes a second apart.
            if (!slow.sendRaw(request.substr(i, 1)) || slow.closedByServer(1000))
                break;
        }
        dribble_ms = GetTickCount() - start;
    });

    HttpAnswer page = Exchange(port_, Request(port_, "GET", "/"));
    EXPECT_EQ(200, page.status);
    EXPECT_NE(std::string::npos, page.head.find("Content-Type: text/html"));
    EXPECT_EQ(ReadFile(std::string(getenv("MIRABEAM_SOURCE_DIR")) + "/resources/web_remote.htm"),
              page.body);
    // "Access-Control" is only the start of a name, so it catches every header of that family.
    for (const char *header : {"Access-Control", "Set-Cookie"})
        EXPECT_EQ(std::string::npos, page.head.find(header)) << page.head;

    /* Without a token: 401 (the pairing calls aside). */
    EXPECT_EQ(401, Exchange(port_, Request(port_, "GET", "/api/state")).status);
    EXPECT_EQ(401, Post("/api/press", "{\"function\":0,\"action\":\"press\"}").status);
    // 32 times 'a' has the length and the digits of a real token but was never issued, so the 401
    // is not about its form.
    EXPECT_EQ(401, Exchange(port_, Request(port_, "GET", "/api/state", "", Bearer(std::string(32, 'a')))).status);

    token_ = Pair(true);
    // Read after pairing, because pairing adds the Token1 line.
    ini_ = ReadFile(program_->iniPath());
    EXPECT_EQ(std::string::npos, ini_.find(token_)) << "only a hash is kept";
    EXPECT_NE(std::string::npos, ini_.find("Token1=")) << ini_;
    std::string state = State();
    EXPECT_EQ("WinAmp", JsonValue(state, "player")) << state;
    EXPECT_NE(std::string::npos, state.find("\"players\":[\"None\",\"Creative PlayCenter\",\"WinAmp\"]")) << state;
    EXPECT_NE(std::string::npos, state.find("\"name\":\"Volume Up\",\"repeats\":true")) << state;
    EXPECT_NE(std::string::npos, state.find("\"name\":\"Play\",\"repeats\":false")) << state;
    PressStillWorks("pairing");

    // Each press request carries the valid token, so its refusal comes from the named defect and
    // not from a 401. The table can therefore be built only after Pair(). The first two entries
    // differ from a good request in the Host line alone, one by name and one by port.
    struct Refused {
        const char *what;
        std::string request;
        int status;
    } refused[] = {
        {"a foreign Host", "GET / HTTP/1.1\r\nHost: rebind.example:" + std::to_string(port_) + "\r\n\r\n", 403},
        {"another port", "GET / HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n", 403},
        {"a foreign Origin", Request(port_, "POST", "/api/press", "{\"function\":0,\"action\":\"press\"}",
                                     Bearer(token_) + "Origin: http://evil.example\r\n"), 403},
        {"no JSON type", "POST /api/press HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n" +
                             Bearer(token_) + "Content-Type: text/plain\r\nContent-Length: 2\r\n\r\n{}", 415},
        {"bad JSON", Request(port_, "POST", "/api/press", "{\"function\":", Bearer(token_)), 400},
        {"an unknown function", Request(port_, "POST", "/api/press", "{\"function\":999,\"action\":\"press\"}",
                                        Bearer(token_)), 400},
        {"oversize head", Request(port_, "GET", "/", "", "X-Big: " + std::string(9000, 'x') + "\r\n"), 431},
        {"oversize body", Request(port_, "POST", "/api/press", std::string(5000, ' '), Bearer(token_)), 413},
    };
    for (const Refused &r : refused) {
        HttpAnswer answer = Exchange(port_, r.request);
        EXPECT_EQ(r.status, answer.status) << r.what << "\n" << answer.head << answer.body;
        // A find() result of 0 means that the body begins with the error object, not merely that
        // it contains one.
        if (r.status == 400)
            EXPECT_EQ(0u, answer.body.find("{\"error\":\"")) << r.what << ": " << answer.body;
        PressStillWorks(r.what);
    }

    /* A long poll waits for a change: here the player's selection. */
    std::string serial = JsonValue(State(), "serial");
    // The poller thread fills polled and poll_ms; they are read after its join().
    HttpAnswer polled;
    DWORD poll_ms = 0;
    std::thread poller([&] {
        DWORD start = GetTickCount();
        polled = Exchange(port_, Request(port_, "GET", "/api/state?after=" + serial, "", Bearer(token_)), 25000);
        poll_ms = GetTickCount() - start;
    });
    // Gives the poll time to reach the server and start waiting. Were the player changed first,
    // the poll would be answered at once and would show nothing about waiting.
    Sleep(300);
    EXPECT_EQ(200, Post("/api/player", "{\"player\":0}", Bearer(token_)).status);
    poller.join();
    EXPECT_EQ(200, polled.status);
    EXPECT_EQ("None", JsonValue(polled.body, "player")) << polled.body;
    EXPECT_NE(serial, JsonValue(polled.body, "serial"));
    // The 300 ms of sleep are included, so the answer has to follow the change closely instead of
    // coming at the end of some waiting time.
    EXPECT_LT(poll_ms, 2000u);
    EXPECT_EQ(400, Post("/api/player", "{\"player\":99}", Bearer(token_)).status);
    EXPECT_EQ(200, Post("/api/player", "{\"player\":2}", Bearer(token_)).status);
    PressStillWorks("a long poll");

    dribbler.join();
    // The request has well over 14 bytes, so at a byte a second it would outlast the upper bound
    // if the server did not close it.
    EXPECT_GE(dribble_ms, 9000u);
    EXPECT_LE(dribble_ms, 14000u);
    PressStillWorks("a dribbled request");
    EXPECT_EQ(0, program_->exitNormally());
}

TEST_F(WebRemote, WrongCodesConnectionsAndClientsThatDoNotRead)
{
    program_.reset(new Mirabeam(Ini()));
    ASSERT_TRUE(Start());
    token_ = Pair();
    ini_ = ReadFile(program_->iniPath());

    /* More than 5 wrong codes within a minute: 429, even for the right one. */
    ASSERT_EQ(200, Post("/api/pair/start", "{}").status);
    std::string code;
    ASSERT_TRUE(WaitFor([&] {
        std::string text = OsdText(program_->pid());
        code = text.size() == 20 ? text.substr(14) : "";
        return !code.empty();
    }));
    // Must differ from the real code, even if that happens to be 000000.
    std::string wrong = code == "000000" ? "000001" : "000000";
    /* The used code that Pair() tried again was the first wrong one. */
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(403, Post("/api/pair", "{\"pin\":\"" + wrong + "\"}").status) << i;
    // The used code and the four in the loop make five wrong ones answered with 403; this is the
    // sixth.
    EXPECT_EQ(429, Post("/api/pair", "{\"pin\":\"" + wrong + "\"}").status);
    EXPECT_EQ(429, Post("/api/pair", "{\"pin\":\"" + code + "\"}").status);
    PressStillWorks("wrong codes");

    /* Volume Up held 2 s: a press, a repeat every 100 ms, a release. */
    std::string volume = FunctionId(State(), "Volume Up");
    ASSERT_FALSE(volume.empty());
    int before = Presses(WINAMP_VOLUME_UP);
    // The press, the repeats and the release all go over this one connection, each answer being
    // read before the next request is sent.
    HttpClient held(port_);
    ASSERT_TRUE(held.connect());
    DWORD start = GetTickCount();
    for (int i = 0; i <= 20; ++i) {
        // Each step waits for its time since start, so slow answers do not add up: step 20 is due
        // at 2000 ms, however long the others took.
        while (GetTickCount() - start < (DWORD)i * 100)
            Sleep(1);
        std::string action = i == 0 ? "press" : "repeat";
        ASSERT_TRUE(held.sendRaw(Request(port_, "POST", "/api/press",
                                         "{\"function\":" + volume + ",\"action\":\"" + action + "\"}",
                                         Bearer(token_))));
        ASSERT_EQ(200, held.read().status);
    }
    ASSERT_TRUE(held.sendRaw(Request(port_, "POST", "/api/press",
                                     "{\"function\":" + volume + ",\"action\":\"release\"}", Bearer(token_))));
    ASSERT_EQ(200, held.read().status);
    held.close();
    PressStillWorks("a held key");
    // Counted after the release and a further Play, so that late volume commands are included.
    int ran = Presses(WINAMP_VOLUME_UP) - before;
    // One press and 20 repeats allow 21 commands at most. The lower bound leaves room for repeats
    // that run no command.
    EXPECT_GE(ran, 12);
    EXPECT_LE(ran, 21);

    /* 17 connections: the 17th is closed at once, the others served. */
    std::vector<std::unique_ptr<HttpClient>> crowd;
    // crowd owns the clients and so keeps all 16 connections open while the next one is tried.
    for (int i = 0; i < 16; ++i) {
        crowd.emplace_back(new HttpClient(port_));
        ASSERT_TRUE(crowd.back()->connect()) << i;
    }
    ASSERT_TRUE(crowd[15]->sendRaw(Request(port_, "GET", "/")));
    EXPECT_EQ(200, crowd[15]->read().status) << "the 16th is served";
    HttpClient seventeenth(port_);
    // Connecting still succeeds; the refusal shows as a close afterwards.
    ASSERT_TRUE(seventeenth.connect());
    EXPECT_TRUE(seventeenth.closedByServer(3000));
    // Frees the places, since PressStillWorks() needs connections of its own.
    crowd.clear();
    seventeenth.close();
    PressStillWorks("17 connections");

    /* A client that sends requests and never reads is dropped once 64 KB
     * wait for it: its sends fail. */
    HttpClient deaf(port_);
    ASSERT_TRUE(deaf.connect(1024));
    // With a blocking socket, send() could hang once the buffers are full, and the 15 s limit of
    // the loop would not be checked.
    u_long nonblocking = 1;
    ioctlsocket(deaf.socket(), FIONBIO, &nonblocking);
    std::string request = Request(port_, "GET", "/");
    bool dropped = false;
    start = GetTickCount();
    size_t at = 0;
    while (!dropped && GetTickCount() - start < 15000) {
        // At most the rest of one request is sent, and at returns to 0 at its end, so the server
        // sees whole requests in a row even after partial sends. With 40 bytes and at 30, sending
        // 10 gives 40 % 40 = 0.
        int sent = send(deaf.socket(), request.data() + at, (int)(request.size() - at), 0);
        if (sent > 0)
            at = (at + (size_t)sent) % request.size();
        else if (WSAGetLastError() == WSAEWOULDBLOCK)
            Sleep(5);
        else
            dropped = true;
    }
    EXPECT_TRUE(dropped);
    deaf.close();
    PressStillWorks("a client that never reads");

    /* Forget All Phones on the Phone tab ends the pairing. */
    ASSERT_TRUE(ShowTab(*program_, 5));
    HWND paired = program_->control(609);
    char text[64] = "";
    GetWindowTextA(paired, text, sizeof text);
    EXPECT_STREQ("Paired: 1", text);
    HWND forget = program_->control(610);
    // The message a click on the button would send: its id in the low word, BN_CLICKED in the high
    // word and its window in lParam.
    SendToProgram(program_->page(), WM_COMMAND, MAKEWPARAM(610, BN_CLICKED), (LPARAM)forget);
    // The token that worked until now is refused, so PressStillWorks() can no longer be used from
    // here on.
    EXPECT_EQ(401, Exchange(port_, Request(port_, "GET", "/api/state", "", Bearer(token_))).status);
    GetWindowTextA(paired, text, sizeof text);
    EXPECT_STREQ("Paired: 0", text);
    EXPECT_EQ(std::string::npos, ReadFile(program_->iniPath()).find("Token1="));
    EXPECT_EQ(0, program_->exitNormally());
}

}  // namespace
