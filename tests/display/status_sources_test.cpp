/* The status sources in-process: the WinAmp poll against a WinAmp stand-in
 * that hangs (on a clock of the test's own, so that the 5 s of quiet after
 * a timeout take no real time), and the choice of DVD Station's panel by
 * its "General Settings". */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "display/display.h"
#include "players/catalogue.h"
#include "support/class_window.h"
#include "support/harness.h"
#include "support/import_patch.h"
#include "support/installers.h"
#include "support/player_standin/player_status.h"

namespace {

/* GetTickCount of the product answers the test's clock; its WinAmp queries
 * (sent WM_USER) are recorded. */
struct PollClock {
    static PollClock *active;
    DWORD now = 100000;
    std::vector<long> queries;
    void *ticks, *send;

    PollClock()
    {
        active = this;
        ticks = ReplaceImport("kernel32.dll", "GetTickCount", (void *)Ticks);
        send = ReplaceImport("user32.dll", "SendMessageTimeoutA", (void *)Send);
    }
    ~PollClock()
    {
        RestoreImport((void *)Ticks, ticks);
        RestoreImport((void *)Send, send);
        active = 0;
    }
    static DWORD WINAPI Ticks() { return active->now; }
    static LRESULT WINAPI Send(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT flags, UINT timeout,
                               PDWORD_PTR result)
    {
        if (m == WM_USER)
            active->queries.push_back((long)lp);
        return ((LRESULT(WINAPI *)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR))
                    active->send)(w, m, wp, lp, flags, timeout, result);
    }
    /* One poll at the test's time; its queries, and how long it took. */
    std::vector<long> poll(DWORD at, DWORD *took_ms)
    {
        now = at;
        queries.clear();
        LARGE_INTEGER f, a, b;
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&a);
        PollWinAmp();
        QueryPerformanceCounter(&b);
        *took_ms = (DWORD)((b.QuadPart - a.QuadPart) * 1000 / f.QuadPart);
        return queries;
    }
};
PollClock *PollClock::active;

class WinAmpPollTest : public ::testing::Test {
protected:
    WinAmpPollTest()
    {
        SelectedPlayer = PLAYER_WINAMP;
        std::string exe = InstallPlayerProgram(install_, dir_.file("winamp"), "WINAMP.EXE");
        SetEnvironmentVariableA(WINAMP_HANG_ENV, hangFile().c_str());
        process_ = StartProcess(exe, "\"" + dir_.file("winamp.log") + "\"");
        SetEnvironmentVariableA(WINAMP_HANG_ENV, 0);
        WaitFor([&] { return (window_ = FindWindowA("Winamp v1.x", 0)) != 0; }, 30000);
    }
    ~WinAmpPollTest() override
    {
        DeleteFileA(hangFile().c_str());
        if (process_) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, 5000);
            CloseHandle(process_);
        }
        SelectedPlayer = 0;
    }
    std::string hangFile() const { return dir_.file("hang"); }
    void hang(const std::string &queries) { dir_.write("hang", queries); }
    /* Ends the hang and waits until WinAmp takes messages again. */
    void answerAgain()
    {
        DeleteFileA(hangFile().c_str());
        DWORD_PTR ignored;
        ASSERT_TRUE(SendMessageTimeoutA(window_, WM_NULL, 0, 0, 0, 10000, &ignored));
    }

    ScratchDir dir_;
    TestInstall install_;
    HANDLE process_ = 0;
    HWND window_ = 0;
};

typedef std::vector<long> Queries;

TEST_F(WinAmpPollTest, AfterATimeoutThePollsAskNothingForFiveSeconds)
{
    ASSERT_NE(nullptr, window_);
    /* Playing track 5; sent, so that it is in effect before the queries,
     * which, sent too, would come before a posted message. */
    DWORD_PTR ignored;
    ASSERT_TRUE(SendMessageTimeoutA(window_, STANDIN_SET_WINAMP_STATE, 1, 4, 0, 10000, &ignored));
    hang("");
    PollClock clock;
    ASSERT_NE(nullptr, clock.ticks);
    DWORD took = 0;
    EXPECT_EQ(Queries{104}, clock.poll(100000, &took)) << "one question, then nothing more";
    EXPECT_GE(took, 900u);
    EXPECT_LE(took, 1500u) << "the settings window waits one timeout at most";
    for (DWORD t = 500; t < 5000; t += 500) {
        EXPECT_EQ(Queries{}, clock.poll(100000 + t, &took)) << "at +" << t << " ms";
        EXPECT_LE(took, 200u);
    }
    answerAgain();
    EXPECT_EQ((Queries{104, 125, 105}), clock.poll(105000, &took)) << "asked again after 5 s";
    EXPECT_LE(took, 500u);

    /* A timeout inside a poll ends that poll. */
    hang("125");
    EXPECT_EQ((Queries{104, 125}), clock.poll(105500, &took));
    EXPECT_LE(took, 1500u);
    EXPECT_EQ(Queries{}, clock.poll(110499, &took));
    answerAgain();
    EXPECT_EQ((Queries{104, 125, 105}), clock.poll(110500, &took));
}

LRESULT CALLBACK PanelProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

/* A top-level panel window of class_name with the digits control. */
struct Panel {
    HWND window = 0, digits = 0;
    explicit Panel(const char *class_name)
    {
        ShowClassWindow(class_name, PanelProc, &window, true);
        ShowWindow(window, SW_SHOWNORMAL);
        digits = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, window,
                               (HMENU)STATION_DIGITS_ID, GetModuleHandleA(0), 0);
    }
    ~Panel() { ShowClassWindow("", PanelProc, &window, false); }
};

TEST(StationPanelClass, GeneralSettingsChooseTheDockedOrDetachedPanel)
{
    struct Case {
        const char *what;
        bool key;
        int size;  /* of the value; -1 none */
        unsigned char first;
        bool docked;
    } cases[] = {
        {"no key", false, -1, 0, false},
        {"no value", true, -1, 0, false},
        {"bit 0 clear", true, 1, 0x00, true},
        {"bit 0 set", true, 1, 0x01, false},
        {"four bytes, bit 0 clear", true, 4, 0xFE, true},
        {"four bytes, bit 0 set", true, 4, 0xFF, false},
        {"five bytes are too many", true, 5, 0x00, false},
        {"empty value", true, 0, 0x00, false},
    };
    Panel detached("Detached"), docked("DVDST");
    ASSERT_NE(nullptr, detached.digits);
    ASSERT_NE(nullptr, docked.digits);
    for (const Case &c : cases) {
        TestInstall install;
        if (c.key) {
            HKEY key = install.createKey(HKEY_LOCAL_MACHINE, STATION_SETTINGS_KEY);
            ASSERT_NE(nullptr, key);
            const unsigned char bytes[5] = {c.first, 0, 0, 0, 0};
            if (c.size >= 0)
                RegSetValueExA(key, STATION_SETTINGS_VALUE, 0, REG_BINARY, bytes, (DWORD)c.size);
            RegCloseKey(key);
        }
        EXPECT_EQ(c.docked ? docked.digits : detached.digits, FindStationDigits()) << c.what;
    }
}

}  // namespace
