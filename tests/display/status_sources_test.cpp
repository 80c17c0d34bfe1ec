/* The status sources in-process: the WinAmp poll against a WinAmp stand-in
 * that hangs (on a clock of the test's own, so that the 5 s of quiet after
 * a timeout take no real time), and the choice of DVD Station's panel by
 * its "General Settings". */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/lcd.h"
#include "display/lcd_writer.h"
#include "display/name_source.h"
#include "display/now_playing.h"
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
        // Set before the imports are replaced: Ticks and Send are static and dereference active
        // from their first call on.
        active = this;
        ticks = ReplaceImport("kernel32.dll", "GetTickCount", (void *)Ticks);
        send = ReplaceImport("user32.dll", "SendMessageTimeoutA", (void *)Send);
    }
    ~PollClock()
    {
        // The real functions come back before active is cleared, so no product call can meet a
        // null pointer here.
        RestoreImport((void *)Ticks, ticks);
        RestoreImport((void *)Send, send);
        active = 0;
    }
    static DWORD WINAPI Ticks() { return active->now; }
    static LRESULT WINAPI Send(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT flags, UINT timeout,
                               PDWORD_PTR result)
    {
        // Only the WM_USER queries are recorded, by their lParam. Other messages still go through
        // the same call below.
        if (m == WM_USER)
            active->queries.push_back((long)lp);
        // The real function does the sending, so a hanging window costs a real timeout although
        // the product's clock stands still.
        return ((LRESULT(WINAPI *)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR))
                    active->send)(w, m, wp, lp, flags, timeout, result);
    }
    /* One poll at the test's time; its queries, and how long it took. */
    std::vector<long> poll(DWORD at, DWORD *took_ms)
    {
        // The product sees this one time during the whole poll. The performance counter measures
        // the real time beside it, which is how a wait inside SendMessageTimeoutA shows up in
        // took_ms.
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
        // The poll under test runs in this process and reads this global; the destructor sets it
        // back to 0 for the tests that follow.
        SelectedPlayer = PLAYER_WINAMP;
        std::string exe = InstallPlayerProgram(install_, dir_.file("winamp"), "WINAMP.EXE");
        // A child process gets its copy of the environment when it is created, so the variable has
        // to be set before StartProcess and can be removed right after it.
        SetEnvironmentVariableA(WINAMP_HANG_ENV, hangFile().c_str());
        process_ = StartProcess(exe, "\"" + dir_.file("winamp.log") + "\"");
        SetEnvironmentVariableA(WINAMP_HANG_ENV, 0);
        // A window that never appears leaves window_ null, which the test asserts before it uses
        // the handle.
        WaitFor([&] { return (window_ = FindWindowA("Winamp v1.x", 0)) != 0; }, 30000);
    }
    ~WinAmpPollTest() override
    {
        DeleteFileA(hangFile().c_str());
        // The process is ended and waited for here because dir_ and install_ are destroyed after
        // this body, and the program runs from that directory.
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
        // WM_NULL does nothing, but the call returns success only once the window's thread handles
        // messages again.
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

/* A port that takes every write and counts them. */
volatile LONG portWrites;
unsigned NoRead(unsigned) { return 0xFF; }
void CountWrite(unsigned, unsigned) { InterlockedIncrement(&portWrites); }
const PortApi countingPort = {NoRead, CountWrite};

std::string Name(int size = 300)
{
    std::vector<char> name((size_t)size);
    char time[NOW_PLAYING_TIME_SIZE];
    DisplayNowPlaying(name.data(), size, time, sizeof time);
    return name.data();
}

std::string Time()
{
    char time[NOW_PLAYING_TIME_SIZE];
    DisplayNowPlaying(0, 0, time, sizeof time);
    return time;
}

TEST_F(WinAmpPollTest, TheNameComesFromTheCaptionAlsoWhileWinAmpHangs)
{
    ASSERT_NE(nullptr, window_);
    char name[8], time[NOW_PLAYING_TIME_SIZE];
    NowPlayingReset();  /* as the display's start does */
    EXPECT_EQ(0, DisplayNowPlaying(name, sizeof name, time, sizeof time));
    SendMessageA(window_, STANDIN_SET_WINAMP_STATE, 3, 0);  /* paused */
    SetWindowTextA(window_, "5. ABBA - SOS - Winamp [Paused]");
    PollClock clock;
    DWORD took = 0;
    clock.poll(100000, &took);
    EXPECT_EQ("ABBA - SOS", Name());
    EXPECT_EQ(1, DisplayNowPlaying(name, sizeof name, time, sizeof time));
    EXPECT_STREQ("ABBA - ", name) << "cut to its buffer";
    EXPECT_STREQ("", time) << "no time told yet";

    SendMessageA(window_, STANDIN_SET_WINAMP_STATE, 1, 4);
    SendMessageA(window_, STANDIN_SET_WINAMP_TIME, 3723000, 0);
    clock.poll(100500, &took);
    EXPECT_EQ("01:02:03", Time());

    /* WinAmp hangs: one timeout, then quiet polls that still read the
     * caption without waiting. */
    SetWindowTextA(window_, "6. Kraftwerk - Autobahn - Winamp");
    hang("");
    clock.poll(101000, &took);
    EXPECT_EQ("Kraftwerk - Autobahn", Name());
    for (DWORD t = 1500; t < 4000; t += 500) {
        clock.poll(100000 + t, &took);
        EXPECT_LE(took, 200u);
        EXPECT_EQ("Kraftwerk - Autobahn", Name());
    }
    answerAgain();

    /* Binary and very long captions stay in their buffers. */
    std::string binary = "1. ";
    for (int i = 1; i < 0x20; ++i)
        binary += (char)i;
    binary += " - Winamp";
    SetWindowTextA(window_, binary.c_str());
    clock.poll(106000, &took);
    EXPECT_EQ(std::string(0x1F, '?'), Name()) << "control codes go no further";
    SetWindowTextA(window_, ("1. " + std::string(100000, 'x') + " - Winamp").c_str());
    clock.poll(106500, &took);
    EXPECT_EQ("", Name()) << "the caption was cut before its end: no name";
    /* No player window: no name. */
    SelectedPlayer = 0;
    PollPlayerStatus(0, 0, 0, 0);
    EXPECT_EQ("", Name());
}

/* The user-interface thread's time per poll with the HD44780's writer
 * thread running (on a port that counts), with a long name and without. */
TEST_F(WinAmpPollTest, TimePerPollWithTheNameOn)
{
    ASSERT_NE(nullptr, window_);
    SendMessageA(window_, STANDIN_SET_WINAMP_STATE, 1, 4);
    SendMessageA(window_, STANDIN_SET_WINAMP_TIME, 3723000, 0);
    Lcd.port = &countingPort;
    Lcd.clock = 0;
    LcdSetGeometry(1, 2);
    LcdTextBlank(&Lcd.text);
    ASSERT_TRUE(LcdWriterStart(3));
    Lcd.hand_over = LcdWriterHandOver;
    const struct {
        const char *what, *caption;
    } cases[] = {{"name on (scrolling)", "7. Björk & Sigur Rós - Ü" "ber die Straß" "e - Winamp"},
                 {"no name", "Winamp 2.91"}};
    for (const auto &c : cases) {
        SetWindowTextA(window_, c.caption);
        PollWinAmp();
        const int POLLS = 200;
        LARGE_INTEGER f, a, b;
        QueryPerformanceFrequency(&f);
        FILETIME created, ended, kernel0, user0, kernel1, user1;
        GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel0, &user0);
        QueryPerformanceCounter(&a);
        for (int i = 0; i < POLLS; ++i)
            PollWinAmp();
        QueryPerformanceCounter(&b);
        GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel1, &user1);
        auto ticks = [](const FILETIME &t) { return ((ULONGLONG)t.dwHighDateTime << 32) | t.dwLowDateTime; };
        double wall_us = (double)(b.QuadPart - a.QuadPart) * 1e6 / (double)f.QuadPart / POLLS;
        double cpu_us = (double)(ticks(kernel1) + ticks(user1) - ticks(kernel0) - ticks(user0)) / 10.0 / POLLS;
        printf("interface thread per WinAmp poll, %s: %.0f us (CPU %.0f us)\n", c.what, wall_us, cpu_us);
        EXPECT_LT(wall_us, 20000.0);
    }
    /* The writer scrolled meanwhile: port writes went on off this thread. */
    LONG before = portWrites;
    SetWindowTextA(window_, cases[0].caption);
    PollWinAmp();
    EXPECT_TRUE(WaitFor([&] { return portWrites > before; }, 3000));
    EXPECT_TRUE(LcdWriterStop(LCD_WRITER_STOP_LIMIT_MS));
    Lcd.hand_over = 0;
    Lcd.port = 0;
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
        // For a child window the menu argument carries the control ID.
        digits = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, window,
                               (HMENU)STATION_DIGITS_ID, GetModuleHandleA(0), 0);
    }
    ~Panel() { ShowClassWindow("", PanelProc, &window, false); }
};

// Both panels exist throughout, so only the registry value can decide between them. Docked needs a
// value that is neither empty nor longer than four bytes and has bit 0 of its first byte clear:
// 0xFE gives docked, 0xFF detached. Everything else falls back to detached.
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
            // The first byte is the low byte of a little-endian number, so four bytes starting
            // with 0xFE read as 0x000000FE.
            const unsigned char bytes[5] = {c.first, 0, 0, 0, 0};
            // Size 0 still creates the value, with no data, which is a different case from leaving
            // it out with -1.
            if (c.size >= 0)
                RegSetValueExA(key, STATION_SETTINGS_VALUE, 0, REG_BINARY, bytes, (DWORD)c.size);
            RegCloseKey(key);
        }
        EXPECT_EQ(c.docked ? docked.digits : detached.digits, FindStationDigits()) << c.what;
    }
}

}  // namespace
