/* The status display on a serial module through the whole program:
 * mirabeam.exe writes to COMn, the stand-in module (support/matrix_module)
 * decodes what arrives at the far end of the cable, COMn+4. */
#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "display/status_item.h"
#include "lirc/lircd_server.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/matrix_module.h"
#include "support/msglog.h"
#include "support/null_modem.h"
#include "support/program_memory.h"
#include "support/player_standin/player_status.h"
#include "support/running_player.h"
#include "support/screenshot.h"
#include "webremote/http_client.h"

namespace {

enum { TABSHEET = 10, TAB_DISPLAY = 2, PORT_COMBO = 401, WIDTH_COMBO = 402, LINES_COMBO = 403,
       BAUD_COMBO = 404 };
/* Module commands (the byte after 0xFE): backlight on (the start), off (the stop). */
enum { MODULE_BACKLIGHT_ON = 0x42, MODULE_BACKLIGHT_OFF = 0x46 };
enum { REMOTE_KEY = 1213, PLAYER_STATUS = 1214, GET_SELECTION = 1028 };
/* lParam of REMOTE_KEY for a key-less packet: the key before it is let go. */
enum { REMOTE_KEY_LET_GO = 0x100 };
const unsigned WINAMP_PLAY = 40045;

// Glyph 0 is a NUL byte. The count-and-character constructor keeps it in the string, where a C
// string would end there.
std::string Sign(int glyph) { return std::string(1, (char)glyph); }

// Ends inside [Preferences], so a test can append further keys of that section directly. Any other
// section has to come after them.
const char WINAMP_SELECTED[] =
    "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n";

/* The module at the far end of cable COM<near>. */
struct ModuleEnd {
    NullModem cable;
    MatrixModule module;
    explicit ModuleEnd(int near_port) : cable(near_port) {}
    // Opens the far end only. The rate has to match the program's DisplayBaud, which the tests
    // leave out when they use the default 19200.
    bool open(unsigned baud = 19200) { return cable.open(baud, 8, 0); }
    /* Takes what has arrived. */
    void pump(int wait_ms = 30)
    {
        Bytes got = cable.receive(1 << 16, wait_ms);
        module.feed(got);
    }
    ::testing::AssertionResult shows(const std::vector<std::string> &lines, int timeout_ms = 10000)
    {
        // Compares each line only over the length of the expected string, so columns beyond it are
        // not checked.
        auto same = [&] {
            for (size_t i = 0; i < lines.size(); ++i)
                if (module.line((int)i, (int)lines[i].size()) != lines[i])
                    return false;
            return true;
        };
        // Pumping inside the condition is what lets the picture change while waiting; without it
        // the bytes would stay in the cable until the timeout.
        bool ok = WaitFor([&] { pump(); return same(); }, timeout_ms);
        if (ok)
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        for (size_t i = 0; i < lines.size(); ++i)
            failure << "\n line " << i << " expected [" << lines[i] << "] shows ["
                    << module.line((int)i, (int)lines[i].size()) << "]";
        failure << "\n log (last 20):";
        const std::vector<std::string> &log = module.log();
        // The size test keeps the unsigned subtraction from wrapping: 25 entries start at 5, 7
        // entries start at 0.
        for (size_t i = log.size() > 20 ? log.size() - 20 : 0; i < log.size(); ++i)
            failure << "\n  " << log[i];
        return failure;
    }
    void expectNoFault()
    {
        EXPECT_TRUE(module.faults().empty()) << module.dump();
    }
};

const std::string LABELS16 = "    CH   TIME   ";

TEST(SerialDisplay, WinAmpTicksCostFiveBytesIdleNoneAndExitSwitchesOff)
{
    ModuleEnd end(1);
    ASSERT_TRUE(end.open(57600)) << end.cable.error();
    Mirabeam program(std::string(WINAMP_SELECTED) +
                     "DisplayPort=4\r\nDisplayLines=1\r\nDisplayBaud=57600\r\n");
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 4, 3723000);
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(end.shows({LABELS16, "    05" + Sign(0) + "01:02:03 "}));
    EXPECT_TRUE(end.module.backlight());
    EXPECT_FALSE(end.module.wrap());
    EXPECT_FALSE(end.module.autoscroll());
    EXPECT_FALSE(end.module.cursorShown());

    /* One second later: one cursor command and one digit. */
    size_t before = end.module.bytes();
    winamp.set(1, 4, 3724000);
    EXPECT_TRUE(end.shows({LABELS16, "    05" + Sign(0) + "01:02:04 "}));
    end.pump(1100);  /* two more polls */
    EXPECT_EQ(5u, end.module.bytes() - before) << end.module.dump();

    /* A quiet second: the polls go on, nothing is sent. */
    size_t queries = 0;
    for (const LoggedMessage &m : ReadMessageLog(winamp.player.log))
        queries += m.message == WM_USER;
    before = end.module.bytes();
    end.pump(1000);
    EXPECT_EQ(0u, end.module.bytes() - before);
    size_t later = 0;
    for (const LoggedMessage &m : ReadMessageLog(winamp.player.log))
        later += m.message == WM_USER;
    EXPECT_GT(later, queries) << "WinAmp was polled meanwhile";
    end.expectNoFault();

    double exiting = NowMs();
    EXPECT_EQ(0, program.exitNormally());
    printf("whole program, Exit with the module on took %.0f ms\n", NowMs() - exiting);
    end.pump(100);
    EXPECT_FALSE(end.module.backlight()) << end.module.dump();
    EXPECT_EQ(std::string(40, ' '), end.module.line(1, 40));
    end.expectNoFault();

    /* The line was set to DisplayBaud: the port keeps it after the close. */
    HANDLE near_port = CreateFileA("COM1", GENERIC_READ | GENERIC_WRITE, 0, 0, OPEN_EXISTING, 0, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, near_port);
    DCB line;
    memset(&line, 0, sizeof line);
    line.DCBlength = sizeof line;
    EXPECT_TRUE(GetCommState(near_port, &line));
    CloseHandle(near_port);
    EXPECT_EQ(57600u, line.BaudRate);
    EXPECT_EQ(8, line.ByteSize);
    EXPECT_EQ(NOPARITY, line.Parity);
}

TEST(SerialDisplay, EncoreOn20x4AndNoStatusValueIsReadAsACommand)
{
    // DisplayPort=5 is COM2; width index 1 and lines index 2 together give 20x4.
    ModuleEnd end(2);
    ASSERT_TRUE(end.open()) << end.cable.error();
    Mirabeam program("[Preferences]\r\nDisplayPort=5\r\nDisplayWidth=1\r\nDisplayLines=2\r\n");
    TestInstall install;
    RunningPlayer encore;
    ASSERT_TRUE(encore.start(InstallPlayerProgram(install, program.dir().file("encore"), "CTDVDPLY.EXE"),
                             program.dir().file("encore.log"), 0, "Creative PC-DVD Player"));
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(WaitFor([&] {
        end.pump();
        return GetWindowLongA(program.window(), 4) && end.module.backlight();
    }));
    // Registering the same string gives the same message number in every process of the session,
    // so the program recognises the signal. It is posted to the player's window, not to the
    // program's.
    UINT signal = RegisterWindowMessageA("WM_DVDSCR_SIGNAL");
    PostMessageA(encore.window, signal, 7, 3);
    PostMessageA(encore.window, signal, 8, 12);
    // Signal 7 carries the title, 8 the chapter and 9 the time, one byte each for hours, minutes
    // and seconds: 0x01020300 is 01:02:03, with the low byte left over.
    PostMessageA(encore.window, signal, 9, 0x01020300);
    const std::string blank(20, ' ');
    EXPECT_TRUE(end.shows({blank, "   TI CH   TIME     ", "   03 12 01:02:03   ", blank}));

    /* Values holding the command byte and control bytes show as numbers. */
    PostMessageA(encore.window, signal, 7, 0xFE);
    PostMessageA(encore.window, signal, 8, 0x1B);
    // 0xFE is 254 and 0x1B is 27. The third digit of the title takes the blank column before the
    // chapter, hence 25427 without a gap.
    EXPECT_TRUE(end.shows({blank, "   TI CH   TIME     ", "   25427 01:02:03   ", blank}));
    end.expectNoFault();
    // These counts have to be taken before the exit, because stopping the module sends 0x58 and
    // 0x46 once more.
    const struct {
        unsigned char command;
        int count;
    } start_only[] = {{0x58, 1}, {0x42, 1}, {0x46, 0}, {0x4E, 2}, {0x48, 0}};
    for (const auto &c : start_only)
        EXPECT_EQ(c.count, end.module.count(c.command))
            << std::hex << (int)c.command << ": only the start sends it\n" << end.module.dump();
    EXPECT_EQ(0, program.exitNormally());
}

TEST(SerialDisplay, AModuleThatNeverReadsDelaysNoKeyAndTheNewestTextWins)
{
    ModuleEnd end(1);
    ASSERT_TRUE(end.open()) << end.cable.error();
    /* Cursor-home commands, which change no screen. */
    size_t filled = end.cable.fillFromNear({0xFE, 0x48});
    ASSERT_GT(filled, 4096u) << "the cable took no data";
    end.cable.prepareNear(0);
    NullModem remote(2);
    ASSERT_TRUE(remote.open(9600, 8, 0)) << remote.error();
    Mirabeam program(std::string(WINAMP_SELECTED) +
                     "RemoteType=0\r\nPort=2\r\nDisplayPort=4\r\nDisplayLines=1\r\n"
                     "[WinAmp]\r\nPlay_1=5\r\n");
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 41, 3999000);
    ASSERT_TRUE(program.start());

    /* A key while the module takes nothing. */
    double pressed = NowMs();
    ASSERT_TRUE(remote.play({0x05}));
    ASSERT_TRUE(WaitFor([&] { return winamp.player.commands(WINAMP_PLAY) > 0; }, 5000))
        << "the key never reached WinAmp";
    double took = NowMs() - pressed;
    printf("whole program, display blocked: Play reached WinAmp %.0f ms after the key\n", took);
    EXPECT_LT(took, 1000.0);

    /* Floods of status items while nothing can be written. Wine's heap in
     * the program grows in steps of about 300 KB now and then (at any
     * flood, at one or split over two); texts that piled up (16 bytes and
     * more each) would grow it by at least 64 KB at every flood. So most
     * floods must grow nothing: the median stays small and at most two
     * floods take a heap step. */
    enum { FLOODS = 12 };
    size_t grown[FLOODS];
    for (int flood = 0; flood < FLOODS; ++flood) {
        size_t memory = ProgramMemory(program.process());
        size_t plays = winamp.player.commands(WINAMP_PLAY);
        for (int i = 0; i < 4000; ++i)
            PostMessageA(program.window(), PLAYER_STATUS, 2,
                         (LPARAM)PackStatusTime(0, (unsigned)i / 60, (unsigned)i % 60));
        /* Posted after the flood, so handled after it; let go first, so that
         * it is a new press and not the last flood's key held. */
        PostMessageA(program.window(), REMOTE_KEY, 0, REMOTE_KEY_LET_GO);
        PostMessageA(program.window(), REMOTE_KEY, 5, 0);
        ASSERT_TRUE(WaitFor([&] { return winamp.player.commands(WINAMP_PLAY) > plays; }, 20000));
        size_t now = ProgramMemory(program.process());
        grown[flood] = now > memory ? now - memory : 0;
    }
    size_t total = 0;
    int steps = 0;
    printf("whole program, %d x 4000 status items with the display blocked, bytes more memory:",
           (int)FLOODS);
    for (int flood = 0; flood < FLOODS; ++flood) {
        printf(" %zu", grown[flood]);
        total += grown[flood];
        if (grown[flood] >= (size_t)64 * 1024)
            ++steps;
    }
    printf("\n");
    std::sort(grown, grown + FLOODS);
    EXPECT_LT(grown[FLOODS / 2], (size_t)16 * 1024) << "most floods grew the program";
    EXPECT_LE(steps, 2) << "the floods kept growing the program";
    EXPECT_LT(total, (size_t)1024 * 1024);

    /* The module starts reading: after the old bytes it gets the start and
     * the newest text, not every text in between. */
    double draining = NowMs();
    EXPECT_TRUE(end.shows({LABELS16, "    42" + Sign(0) + "01:06:39 "}, 20000));
    printf("whole program, %zu bytes held in the cable drained in %.0f ms\n", end.module.bytes(),
           NowMs() - draining);
    end.expectNoFault();
    EXPECT_GE(end.module.bytes(), filled);
    EXPECT_LT(end.module.count(0x47), 200) << "the texts in between were not all sent";
    EXPECT_EQ(0, program.exitNormally());
}

TEST(SerialDisplay, PulledOutAndPutBackTheModuleIsDrawnInFull)
{
    ModuleEnd end(3);
    ASSERT_TRUE(end.open()) << end.cable.error();
    Mirabeam program(std::string(WINAMP_SELECTED) + "DisplayPort=6\r\nDisplayLines=1\r\n");
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 0, 61000);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(end.shows({LABELS16, "    01" + Sign(0) + "00:01:01 "}));

    ASSERT_TRUE(end.cable.pullOut()) << end.cable.error();
    Sleep(1500);
    EXPECT_EQ(0, FindMessageBox(program.pid())) << "no message while it retries";
    double back = NowMs();
    ASSERT_TRUE(end.cable.plugIn()) << end.cable.error();
    ASSERT_TRUE(end.cable.openFar(19200, 8, 0)) << end.cable.error();
    end.module.reset();  /* the module lost its power with the adapter */
    EXPECT_TRUE(end.shows({LABELS16, "    01" + Sign(0) + "00:01:01 "}, 10000));
    printf("whole program, module back and drawn in full %.0f ms after the cable\n", NowMs() - back);
    EXPECT_LT(NowMs() - back, 5000.0);
    EXPECT_TRUE(end.module.backlight());
    EXPECT_TRUE(end.module.glyphDefined(0) && end.module.glyphDefined(1));
    end.expectNoFault();

    /* Exit while the port is away ends the retries at once. */
    ASSERT_TRUE(end.cable.pullOut()) << end.cable.error();
    Sleep(1500);
    double before = NowMs();
    EXPECT_EQ(0, program.exitNormally());
    printf("whole program, Exit during the retries took %.0f ms\n", NowMs() - before);
    EXPECT_LT(NowMs() - before, 3000.0);
    ASSERT_TRUE(end.cable.plugIn()) << end.cable.error();
}

/* The web remote's pairing code stands on the bottom line while it is
 * open, the status values keep their other line, and the line shows the
 * newest values again once the code is used. */
TEST(SerialDisplay, PairingCodeHoldsTheBottomLineUntilItIsUsed)
{
    ModuleEnd end(3);
    ASSERT_TRUE(end.open()) << end.cable.error();
    unsigned web_port = FreeTcpPort();
    ASSERT_NE(0u, web_port);
    Mirabeam program(std::string(WINAMP_SELECTED) + "DisplayPort=6\r\nDisplayLines=1\r\n"
                     "[Web Remote]\r\nEnabled=1\r\nPort=" + std::to_string(web_port) +
                     "\r\nNetwork=0\r\n");
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 0, 61000);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(end.shows({LABELS16, "    01" + Sign(0) + "00:01:01 "}));
    ASSERT_TRUE(WaitFor([&] { return Exchange(web_port, Request(web_port, "GET", "/")).status == 200; }));

    HttpAnswer started = Exchange(web_port, Request(web_port, "POST", "/api/pair/start", "{}"));
    ASSERT_EQ(200, started.status) << started.body;
    std::string code;
    ASSERT_TRUE(WaitFor([&] {
        end.pump();
        std::string bottom = end.module.line(1, 16);
        if (bottom.compare(0, 7, "  Code ") != 0 || bottom.compare(13, 3, "   ") != 0)
            return false;
        code = bottom.substr(7, 6);
        return code.find_first_not_of("0123456789") == std::string::npos;
    })) << end.module.line(1, 16);
    EXPECT_EQ(LABELS16, end.module.line(0, 16));
    winamp.set(1, 0, 62000);
    end.pump(1100);  /* two polls: the time changes under the held line */
    EXPECT_EQ("  Code " + code + "   ", end.module.line(1, 16));

    HttpAnswer paired = Exchange(web_port, Request(web_port, "POST", "/api/pair",
                                                    "{\"pin\":\"" + code + "\"}"));
    EXPECT_EQ(200, paired.status) << paired.body;
    EXPECT_TRUE(end.shows({LABELS16, "    01" + Sign(0) + "00:01:02 "}));
    end.expectNoFault();
    EXPECT_EQ(0, program.exitNormally());
}

// CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is delivered by hand once the row is
// set. It is posted, not sent: a choice that opens a message box would otherwise hold the test up
// before it could answer.
void Choose(HWND page, int id, int row)
{
    HWND combo = GetDlgItem(page, id);
    SendToProgram(combo, CB_SETCURSEL, row, 0);
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
}

TEST(SerialDisplay, TheRemotesPortIsRefusedAndDisabledSwitchesTheModuleOff)
{
    ModuleEnd end(3);
    ASSERT_TRUE(end.open()) << end.cable.error();
    Mirabeam program(std::string(WINAMP_SELECTED) +
                     "RemoteType=0\r\nPort=1\r\nDisplayPort=6\r\nDisplayLines=1\r\n");
    WinAmpPlaying winamp;
    ASSERT_TRUE(winamp.start(program));
    winamp.set(1, 0, 61000);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(end.shows({LABELS16, "    01" + Sign(0) + "00:01:01 "}));
    ASSERT_TRUE(ShowTab(program, TAB_DISPLAY));
    HWND page = GetDlgItem(GetDlgItem(program.window(), TABSHEET), TAB_DISPLAY);
    ASSERT_TRUE(page);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, BAUD_COMBO))) << "shown for a COM entry";
    EXPECT_EQ(1, SendToProgram(GetDlgItem(page, BAUD_COMBO), CB_GETCURSEL, 0, 0)) << "19200";
    EXPECT_TRUE(SaveWindowPng(program.window(), "display_tab_serial.png"));

    /* COM1 is the Tekram receiver's. */
    Choose(page, PORT_COMBO, 4);
    std::string text = ExpectMessageBox(program.pid(), IDOK, 10000);
    EXPECT_NE(std::string::npos, text.find("COM1")) << text;
    EXPECT_NE(std::string::npos, text.find("Tekram")) << text;
    EXPECT_TRUE(WaitFor([&] { return SendToProgram(GetDlgItem(page, PORT_COMBO), CB_GETCURSEL, 0, 0) == 6; }));
    winamp.set(1, 0, 62000);
    EXPECT_TRUE(end.shows({LABELS16, "    01" + Sign(0) + "00:01:02 "})) << "still on COM3";

    /* Lists that open and close, boxes that take and lose the focus, with
     * no setting changed: the module receives nothing. */
    end.pump(100);
    const size_t quiet_from = end.module.bytes();
    HWND width = GetDlgItem(page, WIDTH_COMBO);
    SendToProgram(width, CB_SHOWDROPDOWN, TRUE, 0);
    SendToProgram(width, CB_SHOWDROPDOWN, FALSE, 0);
    for (int id : {PORT_COMBO, WIDTH_COMBO, LINES_COMBO, BAUD_COMBO})
        for (int code : {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELENDCANCEL,
                         CBN_CLOSEUP, CBN_KILLFOCUS})
            SendToProgram(page, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(page, id));
    end.pump(1000);
    EXPECT_EQ(quiet_from, end.module.bytes()) << "restarted for nothing\n" << end.module.dump();
    /* A choice, told as a list tells it: one restart, on 20 columns. */
    const int stops = end.module.count(MODULE_BACKLIGHT_OFF);
    const int starts = end.module.count(MODULE_BACKLIGHT_ON);
    SendToProgram(width, CB_SETCURSEL, 1, 0);
    for (int code : {CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP, CBN_KILLFOCUS})
        SendToProgram(page, WM_COMMAND, MAKEWPARAM(WIDTH_COMBO, code), (LPARAM)width);
    EXPECT_TRUE(end.shows({"      CH   TIME     ", "      01" + Sign(0) + "00:01:02   "}));
    end.pump(1000);
    EXPECT_EQ(stops + 1, end.module.count(MODULE_BACKLIGHT_OFF)) << end.module.dump();
    EXPECT_EQ(starts + 1, end.module.count(MODULE_BACKLIGHT_ON)) << end.module.dump();

    /* Disabled: cleared, backlight off, nothing more. */
    Choose(page, PORT_COMBO, 0);
    EXPECT_TRUE(WaitFor([&] { end.pump(); return !end.module.backlight(); })) << end.module.dump();
    EXPECT_EQ(std::string(16, ' '), end.module.line(1, 16));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, BAUD_COMBO)));
    size_t bytes = end.module.bytes();
    winamp.set(1, 0, 63000);
    end.pump(1100);
    EXPECT_EQ(bytes, end.module.bytes());
    end.expectNoFault();
    EXPECT_EQ(0, program.exitNormally());
    char value[16];
    GetPrivateProfileStringA("Preferences", "DisplayPort", "", value, sizeof value,
                             program.iniPath().c_str());
    EXPECT_STREQ("0", value);
}

}  // namespace
