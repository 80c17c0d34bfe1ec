/* The web remote in a real browser: the whole program with [Web Remote]
 * Enabled=1 against the WinAmp stand-in, and headless Chromium on the Linux
 * side (browser_agent.py) on http://127.0.0.1:<port>/. The browser pairs with
 * the code that the on-screen display shows; its buttons reach WinAmp
 * through the one key path (a click runs Play once, a held Volume Up
 * repeats); what is playing shows, as text; the pairing outlives a reload
 * and belongs to the browser that paired; a phone's screen shows every
 * button. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <memory>
#include <string>
#include <vector>

#include "remotepage/remote_list.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/player_standin/player_status.h"
#include "support/standin_process.h"
#include "webremote_browser/browser_agent.h"

namespace {

enum { TAB_REMOTE = 1, ID_KEY_LIST = 100 };
enum { WINAMP_PLAY = 40045, WINAMP_NEXT = 40048, WINAMP_VOLUME_UP = 40058 };
const char OSD_CLASS[] = "MirabeamOsd";

/* WinAmp selected, the web remote on port, no status display: what is
 * playing is read because the page shows it. */
std::string Ini(unsigned port)
{
    return "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n"
           "DisplayPort=0\r\n"
           "[Web Remote]\r\nEnabled=1\r\nPort=" + std::to_string(port) + "\r\n";
}

std::string WindowText(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

/* The six digits after "Pairing code" in the on-screen display's text, or "". */
std::string PairingCode(DWORD pid)
{
    HWND osd = 0;
    while ((osd = FindWindowExA(0, osd, OSD_CLASS, 0)) != 0) {
        DWORD owner = 0;
        GetWindowThreadProcessId(osd, &owner);
        if (owner != pid)
            continue;
        std::string text = WindowText(osd);
        size_t at = text.find("Pairing code");
        if (at == std::string::npos)
            continue;
        for (at += 12; at < text.size(); ++at) {
            size_t digits = 0;
            while (at + digits < text.size() && isdigit((unsigned char)text[at + digits]))
                ++digits;
            if (digits == 6)
                return text.substr(at, 6);
            at += digits;
        }
    }
    return "";
}

::testing::AssertionResult Ok(const AgentAnswer &answer)
{
    if (answer.ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "browser: " << answer.text;
}

class WebRemoteBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        port_ = FreeLoopbackPort();
        ASSERT_NE(0u, port_);
        program_.reset(new Mirabeam(Ini(port_)));
        std::string exe = InstallPlayerProgram(install_, program_->dir().file("winamp"), "WINAMP.EXE");
        RegisterAppPath(install_, "WINAMP.EXE", exe);
        winamp_.reset(new StandInProcess(exe, program_->dir().file("winamp.log"), "Winamp v1.x"));
        ASSERT_TRUE(winamp_->window()) << "WinAmp stand-in";
        ASSERT_TRUE(program_->start());
        ASSERT_TRUE(WaitFor([&] { return LoopbackPortAnswers(port_); })) << "the web remote listens";
        ASSERT_TRUE(agent_.start()) << agent_.error();
    }
    void TearDown() override
    {
        if (HasFailure())
            printf("browser agent's log:\n%s\n", agent_.log().c_str());
        if (program_ && program_->process())
            EXPECT_EQ(0, program_->exitNormally());
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    AgentAnswer call(const std::vector<std::string> &fields) { return agent_.call(fields); }
    /* Everything the page sent before has run once Next, clicked now, has
     * reached WinAmp: the key path takes the presses in order. */
    void Settle(const char *profile)
    {
        size_t before = winamp_->count(WINAMP_NEXT);
        ASSERT_TRUE(Ok(call({"click", profile, "Next"})));
        ASSERT_TRUE(winamp_->waitCount(WINAMP_NEXT, before + 1))
            << "Next reaches WinAmp; the page says: " << call({"text", profile, "line"}).text;
    }
    /* The caption set, then ms until the page shows name; -1 if not in 10 s. */
    int ShowsName(const std::string &caption, const std::string &name)
    {
        DWORD set = GetTickCount();
        SetWindowTextA(winamp_->window(), caption.c_str());
        AgentAnswer shown = call({"wait_text", "A", "trackName", name});
        EXPECT_TRUE(Ok(shown)) << "caption \"" << caption << "\"";
        return shown.ok ? (int)(GetTickCount() - set) : -1;
    }

    unsigned port_ = 0;
    TestInstall install_;
    std::unique_ptr<Mirabeam> program_;
    std::unique_ptr<StandInProcess> winamp_;
    BrowserAgent agent_;
};

TEST_F(WebRemoteBrowser, PairsByTheScreensCodeDrivesWinAmpShowsWhatIsPlayingAsTextFitsAPhone)
{
    /* No pairing yet: the pairing view, and a code on the on-screen display. */
    ASSERT_TRUE(Ok(call({"open", "A", url()})));
    ASSERT_TRUE(Ok(call({"view", "A", "pairing"})));
    std::string code;
    ASSERT_TRUE(WaitFor([&] { return !(code = PairingCode(program_->pid())).empty(); }))
        << "the on-screen display shows a pairing code";
    ASSERT_TRUE(Ok(call({"pair", "A", code})));

    /* A button for every function, named as the Remote tab names it. */
    ASSERT_TRUE(ShowTab(*program_, TAB_REMOTE));
    RemoteList list(program_->control(ID_KEY_LIST));
    ASSERT_TRUE(list.ready());
    std::string tab_names = "[";
    for (const std::string &name : list.column(0))
        tab_names += (tab_names.size() > 1 ? ", \"" : "\"") + name + "\"";
    tab_names += "]";
    AgentAnswer buttons = call({"buttons", "A"});
    ASSERT_TRUE(Ok(buttons));
    EXPECT_EQ(tab_names, buttons.text);
    AgentAnswer player = call({"text", "A", "playerName"});
    EXPECT_TRUE(Ok(player));
    EXPECT_EQ("WinAmp", player.text);

    /* A click on Play: one Play. */
    ASSERT_TRUE(Ok(call({"click", "A", "Play"})));
    EXPECT_TRUE(winamp_->waitCount(WINAMP_PLAY, 1));
    Settle("A");
    EXPECT_EQ(1u, winamp_->count(WINAMP_PLAY));

    /* Volume Up held 2 s: the press, then from 400 ms at most 10 a second. */
    ASSERT_TRUE(Ok(call({"hold", "A", "Volume Up", "2000"})));
    Settle("A");
    size_t volume = winamp_->count(WINAMP_VOLUME_UP);
    printf("Volume Up held 2 s in the browser: %u Volume Up\n", (unsigned)volume);
    EXPECT_GE(volume, 12u);
    EXPECT_LE(volume, 21u);

    /* What is playing, and a new caption (Windows-1252 there, UTF-8 here). */
    PostMessageA(winamp_->window(), STANDIN_SET_WINAMP_STATE, 1, 0);
    PostMessageA(winamp_->window(), STANDIN_SET_WINAMP_TIME, 83000, 0);
    int first = ShowsName("1. ABBA - SOS - Winamp", "ABBA - SOS");
    EXPECT_TRUE(Ok(call({"wait_text", "A", "trackTime", "1:23"})));
    EXPECT_TRUE(Ok(call({"wait_text", "A", "trackState", "Playing"})));
    int next = ShowsName("2. Bj\xF6rk - J\xF3ga - Winamp", "Bj\xC3\xB6rk - J\xC3\xB3ga");
    printf("a new caption shown in the browser after %d ms\n", next);
    EXPECT_GE(first, 0);
    EXPECT_GE(next, 0);
    EXPECT_LE(next, 1000);

    /* A caption holding HTML shows as those characters. */
    std::string html = "<img src=x onerror=alert(1)>";
    EXPECT_GE(ShowsName("3. " + html + " - Winamp", html), 0);
    AgentAnswer images = call({"count", "A", "img"});
    EXPECT_TRUE(Ok(images));
    EXPECT_EQ("0", images.text);
    AgentAnswer alert = call({"alert", "A"});
    EXPECT_TRUE(Ok(alert));
    EXPECT_EQ("none", alert.text);

    /* A reload keeps the pairing; another browser has none. */
    ASSERT_TRUE(Ok(call({"reload", "A"})));
    EXPECT_TRUE(Ok(call({"view", "A", "remote"})));
    EXPECT_TRUE(Ok(call({"wait_text", "A", "trackName", html})));
    ASSERT_TRUE(Ok(call({"open", "B", url()})));
    EXPECT_TRUE(Ok(call({"view", "B", "pairing"})));
    EXPECT_TRUE(Ok(call({"close", "B"})));

    /* A phone's screen, 360 x 640: every button in sight, none cut. */
    AgentAnswer phone = call({"phone", "A", "360", "640"});
    ASSERT_TRUE(Ok(phone));
    EXPECT_EQ("", phone.text) << "what a phone would not see";
    const char *artifacts = getenv("MIRABEAM_ARTIFACT_DIR");
    if (artifacts && *artifacts)
        EXPECT_TRUE(Ok(call({"screenshot", "A", std::string(artifacts) + "/web_remote_phone.png"})));
    /* Held on the phone, by a finger: the volume runs on. */
    ASSERT_TRUE(Ok(call({"hold", "A", "Volume Up", "1000"})));
    Settle("A");
    EXPECT_GE(winamp_->count(WINAMP_VOLUME_UP), volume + 4);
}

}  // namespace
