/* What is playing, through the whole program: the WinAmp stand-in's caption
 * (set by the test) becomes the name line of the serial module at the far
 * end of a null-modem cable (support/matrix_module) and of the parallel
 * HD44780 in Windows 98 mode (direct port I/O, carried out by the port
 * catcher on the inpout32.dll stand-in's displays). */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/installers.h"
#include "support/lcd_standin/lcd_board_view.h"
#include "support/matrix_module.h"
#include "support/null_modem.h"
#include "support/player_standin/player_status.h"
#include "support/running_player.h"
#include "tests/display/port_catcher_hook.h"

namespace {

std::string Sign(int glyph) { return std::string(1, (char)glyph); }

const char WINAMP_SELECTED[] =
    "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n";

/* A Windows-1252 name longer than 20 characters, and what the HD44780 ROM
 * A00 shows for it (written out here, not computed). */
const char LONG_CAPTION[] =
    "7. Bj\xF6rk & Sigur R\xF3s - \xDC" "ber die Stra\xDF" "e, 25\xB0" "C, \xB5-Se\xF1or - Winamp";
const std::string LONG_SHOWN =
    "Bj\xEFrk & Sigur Ros - Uber die Stra\xE2" "e, 25\xDF" "C, \xE4-Se\xEEor";

const std::string BLANK20(20, ' ');
const std::string LABELS20 = "      CH   TIME     ";
const std::string LABELS16 = "    CH   TIME   ";

/* The marquee's frame after k steps: the name, three spaces, the name. */
std::string Frame(const std::string &name, int width, int k)
{
    std::string cycle = name + "   ";
    std::string out;
    for (int c = 0; c < width; ++c)
        out += cycle[(size_t)(k + c) % cycle.size()];
    return out;
}

/* Waits until line() shows one of the few marquee frames after frame
 * `after` (a test kept from running may miss a frame, which shows for
 * 250 ms, and a late read of the cable takes several steps at once): the
 * frame's number, or -1. */
template <class Line> int NextFrame(Line line, int after, int timeout_ms = 5000)
{
    int seen = -1;
    WaitFor([&] {
        std::string now = line();
        for (int j = after + 1; j <= after + 4 && seen < 0; ++j)
            if (now == Frame(LONG_SHOWN, 20, j))
                seen = j;
        return seen >= 0;
    }, timeout_ms);
    return seen;
}

struct ModuleEnd {
    NullModem cable;
    MatrixModule module;
    explicit ModuleEnd(int near_port) : cable(near_port) {}
    bool open() { return cable.open(19200, 8, 0); }
    void pump(int wait_ms = 10) { module.feed(cable.receive(1 << 16, wait_ms)); }
    bool same(const std::vector<std::string> &lines) const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (module.line((int)i, (int)lines[i].size()) != lines[i])
                return false;
        return true;
    }
    ::testing::AssertionResult shows(const std::vector<std::string> &lines, int timeout_ms = 10000)
    {
        if (WaitFor([&] { pump(); return same(lines); }, timeout_ms))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        for (size_t i = 0; i < lines.size(); ++i)
            failure << "\n line " << i << " expected [" << lines[i] << "] shows ["
                    << module.line((int)i, (int)lines[i].size()) << "]";
        const std::vector<std::string> &log = module.log();
        for (size_t i = log.size() > 20 ? log.size() - 20 : 0; i < log.size(); ++i)
            failure << "\n  " << log[i];
        return failure;
    }
    /* Bytes that arrive within ms. */
    size_t quiet(int ms)
    {
        size_t before = module.bytes();
        pump(ms);
        return module.bytes() - before;
    }
};

typedef WinAmpPlaying WinAmp;

/* The program answers its window at once. */
bool Answers(const Mirabeam &program)
{
    DWORD_PTR result;
    return SendMessageTimeoutA(program.window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
}

TEST(NowPlayingSerial, LongNameScrollsOnTheBottomLineAtItsPaceForOneLineOfBytesPerStep)
{
    ModuleEnd end(1);
    ASSERT_TRUE(end.open()) << end.cable.error();
    Mirabeam program(std::string(WINAMP_SELECTED) +
                     "DisplayPort=4\r\nDisplayWidth=1\r\nDisplayLines=2\r\n");
    WinAmp winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 4, 3723000);
    winamp.caption(LONG_CAPTION);
    /* The caption scrolls in the taskbar all along: the name and its
     * marquee go on as if it stood. */
    winamp.scroll(60);
    ASSERT_TRUE(program.start());
    const std::string values = "      05" + Sign(0) + "01:02:03   ";
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, values, Frame(LONG_SHOWN, 20, 0)}));
    const size_t drawn = end.module.log().size();

    /* The next steps, with the time each frame was seen and the bytes so
     * far; a frame the test missed counts as a step of the next span. */
    const int STEPS = 10;
    auto bottom = [&] {
        end.pump();
        return end.module.line(3, 20);
    };
    std::vector<int> frame{0};
    std::vector<double> at{NowMs()};
    std::vector<size_t> bytes{end.module.bytes()};
    while (frame.back() < STEPS) {
        int seen = NextFrame(bottom, frame.back());
        ASSERT_GE(seen, 0) << "after frame " << frame.back() << " [" << bottom() << "]";
        EXPECT_TRUE(end.same({BLANK20, LABELS20, values}));
        frame.push_back(seen);
        at.push_back(NowMs());
        bytes.push_back(end.module.bytes());
    }
    /* The first frame stood 1.5 s (it was seen up to a poll after it came),
     * then one step each 250 ms. */
    const size_t spans = frame.size() - 1;
    double stood = at[1] - at[0] - (frame[1] - 1) * 250.0;
    double pace = spans > 1 ? (at[spans] - at[1]) / (frame[spans] - frame[1]) : 250.0;
    size_t most = 0;
    printf("whole program, serial 20x4: first frame stood at least %.0f ms, then a step each %.0f ms;"
           " bytes per step:", stood, pace);
    for (size_t i = 1; i <= spans; ++i) {
        size_t per_step = (bytes[i] - bytes[i - 1]) / (size_t)(frame[i] - frame[i - 1]);
        printf(" %zu", per_step);
        if (frame[i] - frame[i - 1] > 1)
            printf("(%d steps)", frame[i] - frame[i - 1]);
        most = per_step > most ? per_step : most;
    }
    printf("\n");
    EXPECT_GT(stood, 1000.0);
    EXPECT_LT(stood, 2000.0);
    EXPECT_GT(pace, 200.0);
    EXPECT_LT(pace, 320.0);
    /* A count read while the line shows step k may already hold the next
     * step's cursor command (sent before its characters change the line):
     * the bound per step is checked over all the steps, with one step's
     * bytes to spare at the end, and no step takes two steps' bytes. */
    const size_t step_bytes = 4 + 20;  /* one cursor command and the line */
    EXPECT_LE(bytes[spans] - bytes[0], step_bytes * (STEPS + 1))
        << "one cursor command and the line's characters per step";
    EXPECT_LT(most, 2 * step_bytes);
    EXPECT_EQ(0u, end.module.faults().size()) << end.module.dump();

    /* Back at its start after the name and three spaces: it stands again. */
    const int cycle = (int)LONG_SHOWN.size() + 3;
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, values, Frame(LONG_SHOWN, 20, 0)}, 3 * cycle * 250));
    double back = NowMs();
    int moved = NextFrame(bottom, 0);
    ASSERT_GE(moved, 1) << "[" << bottom() << "]";
    double again = NowMs() - back - (moved - 1) * 250.0;
    printf("whole program, serial 20x4: back at its start, stood %.0f ms\n", again);
    EXPECT_GT(again, 1200.0);
    /* The labels and the values were never written again once drawn:
     * every cursor command since went to row 4. */
    int elsewhere = 0, row4 = 0;
    const std::vector<std::string> &log = end.module.log();
    for (size_t i = drawn; i < log.size(); ++i) {
        if (log[i].rfind("FE 47 ", 0) != 0)
            continue;
        if (log[i].substr(log[i].size() - 2) == "04")
            ++row4;
        else
            ++elsewhere;
    }
    EXPECT_EQ(0, elsewhere) << end.module.dump();
    EXPECT_GT(row4, STEPS);
    EXPECT_EQ(0, program.exitNormally());
}

TEST(NowPlayingSerial, StoppedShortNameAtOnceAndStillThenNoNameThenAHostileCaption)
{
    ModuleEnd end(2);
    ASSERT_TRUE(end.open()) << end.cable.error();
    Mirabeam program(std::string(WINAMP_SELECTED) +
                     "DisplayPort=5\r\nDisplayWidth=1\r\nDisplayLines=2\r\n");
    WinAmp winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(0, 0, 0);
    winamp.caption("Winamp 2.91");
    ASSERT_TRUE(program.start());
    const std::string stopped = "      00 00:00:00   ";
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, stopped, BLANK20}));

    /* A short name while stopped: shown within a poll, and then nothing. */
    double set = NowMs();
    winamp.caption("12. ABBA - SOS - Winamp [Stopped]");
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, stopped, "ABBA - SOS          "}));
    double took = NowMs() - set;
    printf("whole program, serial: a new name shown %.0f ms after the caption changed\n", took);
    EXPECT_LT(took, 1000.0);
    EXPECT_EQ(0u, end.quiet(2000)) << "a name that fits stands: nothing is sent";
    winamp.scroll(60);
    EXPECT_EQ(0u, end.quiet(2000)) << "a caption that scrolls in the taskbar changes nothing";
    EXPECT_TRUE(end.same({BLANK20, LABELS20, stopped, "ABBA - SOS          "}));
    winamp.scroll(0);

    /* A caption without a name clears the line; paused shows the name. */
    winamp.caption("Winamp 2.91");
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, stopped, BLANK20}));
    winamp.caption("3. Kraftwerk - Autobahn - Winamp [Paused]");
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, stopped, "Kraftwerk - Autobahn"}));

    /* Hostile: control bytes, the command byte, the ROM's empty half. */
    std::string binary = "1. ";
    for (int i = 0; i < 600; ++i)
        binary += (char)(1 + i % 0x1F);
    binary += "\xFE\xFE\x80\x9F - Winamp";
    winamp.caption(binary);
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, stopped, std::string(20, '?')}));
    end.pump(1000);
    EXPECT_TRUE(end.same({BLANK20, LABELS20, stopped}));
    EXPECT_EQ(0u, end.module.faults().size()) << "no byte was read as a command\n" << end.module.dump();
    EXPECT_TRUE(Answers(program));

    /* Very long (256 KB): no name, and the program goes on. */
    std::string huge(256 * 1024, 'x');
    huge = "1. " + huge + " - Winamp";
    winamp.caption(huge);
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, stopped, BLANK20}));
    /* Hostile answers: a state, a position and a time at the ends of their
     * ranges. The fields run over one another, never past the line. */
    winamp.set(0x7FFFFFFF, 0, 0);
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, stopped, BLANK20})) << "an unknown state is stopped";
    winamp.set(1, 0x7FFFFFFF, (int)0x80000000);
    ASSERT_TRUE(WaitFor([&] { end.pump(); return end.module.line(2, 20) != stopped; }));
    end.pump(1000);
    EXPECT_EQ(BLANK20, end.module.line(2, 40).substr(20)) << "nothing past the line";
    EXPECT_TRUE(end.same({BLANK20, LABELS20}));
    EXPECT_TRUE(Answers(program));
    /* Sane again: the fields repaint their own columns (what ran over
     * them may stay beyond, as after any value too wide for its field). */
    winamp.set(1, 1, 5000);
    EXPECT_TRUE(WaitFor([&] {
        end.pump();
        return end.module.line(2, 17) == "      02" + Sign(0) + "00:00:05";
    })) << end.module.line(2, 20);
    EXPECT_TRUE(end.same({BLANK20, LABELS20}));
    EXPECT_EQ(BLANK20, end.module.line(3, 20));
    EXPECT_TRUE(Answers(program));
    EXPECT_EQ(0u, end.module.faults().size()) << end.module.dump();
    EXPECT_EQ(0, program.exitNormally());
}

TEST(NowPlayingSerial, TwoLinesShowTheNameInPlaceOfTheLabelsAndOffIsTodaysLayout)
{
    ModuleEnd end(3);
    ASSERT_TRUE(end.open()) << end.cable.error();
    {
        Mirabeam program(std::string(WINAMP_SELECTED) + "DisplayPort=6\r\nDisplayLines=1\r\n");
        WinAmp winamp;
        ASSERT_TRUE(winamp.start(program));
        winamp.set(1, 0, 61000);
        ASSERT_TRUE(program.start());
        const std::string values = "    01" + Sign(0) + "00:01:01 ";
        ASSERT_TRUE(end.shows({LABELS16, values}));
        winamp.caption("1. Kraftwerk - Autobahn - Winamp");
        ASSERT_TRUE(end.shows({"Kraftwerk - Auto", values}));
        ASSERT_TRUE(end.shows({"raftwerk - Autob", values}, 3000)) << "it scrolls";
        winamp.caption("1. Kraftwerk - Winamp");
        ASSERT_TRUE(end.shows({"Kraftwerk       ", values}));
        winamp.caption("Winamp 2.91");
        ASSERT_TRUE(end.shows({LABELS16, values})) << "the labels come back";
        winamp.caption("1. Kraftwerk - Winamp");
        ASSERT_TRUE(end.shows({"Kraftwerk       ", values}));

        /* The Display tab: the baud rate and the new box sit in "Settings",
         * the info names both displays, the port driver and the name. */
        ASSERT_TRUE(ShowTab(program, 2));
        HWND page = program.page();
        ASSERT_TRUE(page);
        HWND settings = FindWindowExA(page, 0, "Button", "Settings");
        HWND info = FindWindowExA(page, 0, "Button", "Info");
        ASSERT_TRUE(settings && info);
        RECT group, other;
        GetWindowRect(settings, &group);
        GetWindowRect(info, &other);
        for (int id : {404, 405, 406}) {
            RECT r;
            ASSERT_TRUE(GetWindowRect(GetDlgItem(page, id), &r)) << id;
            EXPECT_TRUE(r.left >= group.left && r.right <= group.right && r.top >= group.top &&
                        r.bottom <= group.bottom) << id << " lies outside Settings";
            EXPECT_TRUE(r.bottom <= other.top) << id << " reaches into Info";
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, id))) << id;
        }
        char text[1024] = "";
        for (HWND child = FindWindowExA(page, 0, "Static", 0); child;
             child = FindWindowExA(page, child, "Static", 0)) {
            GetWindowTextA(child, text, sizeof text);
            if (strstr(text, "HD44780"))
                break;
        }
        for (const char *words : {"HD44780", "parallel port", "serial module", "COM port",
                                  "Windows NT and 2000", "inpout32.dll", "what is playing"})
            EXPECT_NE(nullptr, strstr(text, words)) << words << " in [" << text << "]";
        EXPECT_EQ(nullptr, strstr(text, "Only works with Windows 95 and 98"));
        HWND box = GetDlgItem(page, 406);
        EXPECT_EQ(BST_CHECKED, SendToProgram(box, BM_GETCHECK, 0, 0));
        char label[64];
        GetWindowTextA(box, label, sizeof label);
        EXPECT_STREQ("&Show what is playing", label);
        /* Cleared as the user does: the labels are back at once. */
        SendToProgram(box, BM_SETCHECK, BST_UNCHECKED, 0);
        SendToProgram(page, WM_COMMAND, MAKEWPARAM(406, BN_CLICKED), (LPARAM)box);
        ASSERT_TRUE(end.shows({LABELS16, values}));
        EXPECT_EQ(0u, end.quiet(1500)) << "nothing more";
        EXPECT_EQ(0u, end.module.faults().size()) << end.module.dump();
        EXPECT_EQ(0, program.exitNormally());
        char value[8];
        GetPrivateProfileStringA("Preferences", "DisplayName", "", value, sizeof value,
                                 program.iniPath().c_str());
        EXPECT_STREQ("0", value);
    }

    /* The setting off on 20 x 4: exactly the layout without names. */
    end.module.reset();
    end.cable.prepareNear(0);
    Mirabeam program(std::string(WINAMP_SELECTED) +
                     "DisplayPort=6\r\nDisplayWidth=1\r\nDisplayLines=2\r\nDisplayName=0\r\n");
    WinAmp winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 0, 61000);
    winamp.caption(LONG_CAPTION);
    ASSERT_TRUE(program.start());
    const std::string values = "      01" + Sign(0) + "00:01:01   ";
    ASSERT_TRUE(end.shows({BLANK20, LABELS20, values, BLANK20}));
    EXPECT_EQ(0u, end.quiet(2500)) << "nothing scrolls";
    EXPECT_TRUE(end.same({BLANK20, LABELS20, values, BLANK20}));
    /* What the program wrote: the start, then each field's characters once
     * (fields next to one another may go in one run), and nothing else. */
    EXPECT_EQ(0u, end.module.faults().size()) << end.module.dump();
    const std::vector<std::string> &log = end.module.log();
    size_t from = log.size();
    while (from > 0 && log[from - 1] != "FE 58")
        --from;
    ASSERT_GT(from, 0u) << "no start\n" << end.module.dump();
    int writes[MatrixModule::ROWS][MatrixModule::COLUMNS] = {};
    int row = 0, column = 0, runs = 0;
    for (size_t i = from; i < log.size(); ++i) {
        unsigned c, r;
        if (sscanf(log[i].c_str(), "FE 47 %x %x", &c, &r) == 2) {
            column = (int)c - 1;
            row = (int)r - 1;
            ++runs;
        } else if (log[i].rfind("text '", 0) == 0) {
            for (size_t k = 6; k + 1 < log[i].size(); ++k)
                if (row >= 0 && row < MatrixModule::ROWS && column >= 0 && column < MatrixModule::COLUMNS)
                    ++writes[row][column++];
        } else {
            ADD_FAILURE() << "after the start: " << log[i];
        }
    }
    const std::string fields[] = {BLANK20, "      CH   TIME     ", "      ccsTTTTTTTT   ", BLANK20};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 20; ++c)
            EXPECT_EQ(fields[r][(size_t)c] == ' ' ? 0 : 1, writes[r][c])
                << "line " << r << " column " << c << "\n" << end.module.dump();
    EXPECT_GE(runs, 2);
    EXPECT_LE(runs, 5) << "one run per field: CH, TIME, chapter, sign, time";
    EXPECT_EQ(0, program.exitNormally());
    char value[8];
    GetPrivateProfileStringA("Preferences", "DisplayName", "", value, sizeof value,
                             program.iniPath().c_str());
    EXPECT_STREQ("0", value);
}

TEST(NowPlayingParallel, Windows98LongNameOnTheBottomLineOneAddressCommandPerStep)
{
    LcdBoardView lcd;
    ASSERT_TRUE(lcd.loaded()) << "inpout32.dll stand-in not found";
    lcd.configure(1, 4, 20, false);  /* reads 0xFF: the program paces by delays */
    TestInstall install;
    UseWindows98For(install, "MIRABEAM.EXE");
    PortCatcher catcher;
    ASSERT_TRUE(catcher.set());
    Mirabeam program(std::string(WINAMP_SELECTED) +
                     "DisplayPort=1\r\nDisplayWidth=1\r\nDisplayLines=2\r\n");
    WinAmp winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 4, 3723000);  /* the time stands: only the name moves */
    winamp.caption(LONG_CAPTION);
    ASSERT_TRUE(program.start());
    auto shows = [&](int k, int timeout_ms) {
        return WaitFor([&] { return lcd.line(1, 3) == Frame(LONG_SHOWN, 20, k); }, timeout_ms);
    };
    ASSERT_TRUE(shows(0, 10000)) << "[" << lcd.line(1, 3) << "]";
    const std::string values = "      05" + Sign(0) + "01:02:03   ";
    ASSERT_TRUE(WaitFor([&] { return lcd.line(1, 2) == values; })) << "[" << lcd.line(1, 2) << "]";
    /* While the first frame stands, nothing goes to the port: sampled
     * until the frame moves, the last sample that still shows it has no
     * character more than the first, and at most the next step's address
     * command. The frame stood about 1.5 s (it was seen up to a sample
     * after it came). */
    const double seen = NowMs();
    const Hd44780Counters first_seen = lcd.display(1).counters;
    Hd44780Counters standing = first_seen;
    int moved = -1;
    WaitFor([&] {
        Hd44780 d = lcd.display(1);
        char text[32];
        std::string now(text, (size_t)Hd44780LineText(&d, 3, text, sizeof text));
        if (now == Frame(LONG_SHOWN, 20, 0))
            standing = d.counters;
        for (int j = 1; j <= 4 && moved < 0; ++j)
            if (now == Frame(LONG_SHOWN, 20, j))
                moved = j;
        return moved >= 0;
    }, 5000);
    ASSERT_GE(moved, 1) << "[" << lcd.line(1, 3) << "]";
    double stood = NowMs() - seen - (moved - 1) * 250.0;
    printf("whole program, HD44780 20x4 in Windows 98 mode: first frame stood at least %.0f ms, "
           "%u port writes meanwhile\n", stood, standing.port_writes - first_seen.port_writes);
    EXPECT_GT(stood, 1000.0);
    EXPECT_LT(stood, 2000.0);
    EXPECT_EQ(first_seen.characters, standing.characters) << "sent while standing";
    EXPECT_LE(standing.instructions, first_seen.instructions + 1) << "sent while standing";
    /* The steps as the test sees them; a frame it missed counts as a step
     * of the next span. */
    auto bottom = [&] { return lcd.line(1, 3); };
    std::vector<int> frame{moved};
    const int STEPS = 8;
    std::vector<Hd44780Counters> c{lcd.display(1).counters};
    double first = NowMs();
    while (frame.back() < frame[0] + STEPS) {
        int seen = NextFrame(bottom, frame.back());
        ASSERT_GE(seen, 0) << "after frame " << frame.back() << " [" << bottom() << "]";
        frame.push_back(seen);
        c.push_back(lcd.display(1).counters);
    }
    const size_t spans = frame.size() - 1;
    const int steps = frame[spans] - frame[0];
    double pace = (NowMs() - first) / steps;
    printf("whole program, HD44780 20x4 in Windows 98 mode: a step each %.0f ms; instructions + "
           "characters per step:", pace);
    for (size_t i = 1; i <= spans; ++i) {
        unsigned instructions = c[i].instructions - c[i - 1].instructions;
        unsigned characters = c[i].characters - c[i - 1].characters;
        printf(" %u+%u", instructions, characters);
        if (frame[i] - frame[i - 1] > 1)
            printf("(%d steps)", frame[i] - frame[i - 1]);
        EXPECT_LE(instructions, 2u * (unsigned)(frame[i] - frame[i - 1])) << "span " << i;
    }
    printf("\n");
    /* A count read while the line already shows a step may hold the next
     * step's address command (sent before its first character changes the
     * line), so that one step shows 2 and the next 0: one command a step is
     * checked over all the steps, one either way at the two ends. */
    unsigned instructions = c[spans].instructions - c[0].instructions;
    unsigned characters = c[spans].characters - c[0].characters;
    EXPECT_GE(instructions, (unsigned)spans - 1) << "an address command for each frame seen";
    EXPECT_LE(instructions, (unsigned)steps + 1) << "one address command per step";
    EXPECT_GE(characters, (unsigned)spans - 1);
    EXPECT_LE(characters, 20u * (steps + 1)) << "at most the line's characters per step";
    EXPECT_GT(pace, 200.0);
    EXPECT_LT(pace, 320.0);
    EXPECT_EQ(0u, lcd.display(1).fault_flags) << lcd.display(1).first_fault;
    EXPECT_EQ(LABELS20, lcd.line(1, 1));
    EXPECT_EQ(0, program.exitNormally());
    EXPECT_FALSE(lcd.display(1).display_on);
}

}  // namespace
