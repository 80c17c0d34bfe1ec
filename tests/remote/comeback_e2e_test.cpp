/* The whole program keeps its remote through what happens to the computer:
 * the serial cable pulled out and put back (a USB adapter), the port kept
 * away for a while, and a sleep: suspend and resume messages sent to the
 * running program, with the IRMan handshake made again on resume. Each key
 * must reach the WinAmp stand-in. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>
#include <memory>
#include <string>
#include <vector>

#include "irman_standin/irman_standin.h"
#include "support/harness.h"
#include "support/installers.h"
#include "support/msglog.h"
#include "support/null_modem.h"
#include "support/standin_process.h"

namespace {

const unsigned WINAMP_PLAY = 40045, WINAMP_STOP = 40047;
/* WinAmp selected; Tekram keys 5 and 6 are Play and Stop. */
const char WINAMP_INI[] =
    "[Preferences]\r\nDetectDecoder=0\r\nPrefDecoder=0\r\nDetectPlayer=0\r\nPrefPlayer=2\r\n";

double ProcessCpuMs(HANDLE process)
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user))
        return -1;
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return (double)(k.QuadPart + u.QuadPart) / 10000.0;
}

void Power(const Mirabeam &program, WPARAM event)
{
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutA(program.window(), WM_POWERBROADCAST, event, 0,
                                    SMTO_ABORTIFHUNG, 10000, &result))
        << "the program did not answer the power message";
    EXPECT_EQ((DWORD_PTR)TRUE, result);
}

class Comeback : public ::testing::Test {
protected:
    /* Installs and starts the WinAmp stand-in, then the program. WinAmp is
     * found by its own process: a window of that class alone may be another
     * test's WinAmp still closing (in a server that tests share, another
     * executable's), whose log this test does not read. */
    bool Start(Mirabeam &program)
    {
        std::string exe = InstallPlayerProgram(install_, scratch_.file("winamp"), "WINAMP.EXE");
        RegisterAppPath(install_, "WINAMP.EXE", exe);
        /* A stand-in's first window can take long right after a test that
         * ended a Wine session; the wait only bounds a failure. */
        winamp_.reset(new StandInProcess(exe, scratch_.file("winamp.log"), "Winamp v1.x", "", 30000));
        return winamp_->window() && program.start();
    }
    std::vector<unsigned> Commands() { return winamp_->commands(); }
    /* Plays the key every 200 ms until WinAmp has one command more (bounded);
     * the time that took, or -1. */
    double KeyUntilCommand(NullModem &cable, unsigned char key, unsigned command, int limit_ms)
    {
        size_t had = Commands().size();
        double start = NowMs();
        while (NowMs() - start < limit_ms) {
            cable.play({key});
            bool came = WaitFor([&] { return Commands().size() > had; }, 200);
            if (came) {
                double took = NowMs() - start;
                EXPECT_EQ(command, Commands()[had]);
                return took;
            }
        }
        return -1;
    }

    ScratchDir scratch_;
    TestInstall install_;
    std::unique_ptr<StandInProcess> winamp_;
};

TEST_F(Comeback, CablePulledOutAndPutBackOrKeptAwayTekramKeysComeBack)
{
    NullModem cable(2);
    ASSERT_TRUE(cable.open(9600, 8, 0)) << cable.error();
    Mirabeam program(std::string(WINAMP_INI) + "RemoteType=0\r\nPort=2\r\n[WinAmp]\r\nPlay_1=5\r\nStop_1=6\r\n");
    ASSERT_TRUE(Start(program));
    ASSERT_GT(KeyUntilCommand(cable, 0x05, WINAMP_PLAY, 3000), 0.0) << "the remote works at start";

    /* Pulled out and put back at once. */
    double pulled = NowMs();
    ASSERT_TRUE(cable.unplug()) << cable.error();
    ASSERT_TRUE(cable.openFar(9600, 8, 0)) << cable.error();
    double wait = KeyUntilCommand(cable, 0x06, WINAMP_STOP, 6000);
    ASSERT_GT(wait, 0.0) << "no key reached WinAmp in 6 s after the cable was put back";
    double took = NowMs() - pulled;
    printf("whole program, cable pulled and put back: WinAmp had the key %.0f ms after the pull\n",
           took);
    EXPECT_LT(took, 5000.0);

    /* Kept away for a while: the retries cost next to nothing. */
    ASSERT_TRUE(cable.pullOut()) << cable.error();
    double cpu_before = ProcessCpuMs(program.process());
    Sleep(7000);
    double cpu = ProcessCpuMs(program.process()) - cpu_before;
    printf("whole program, 7 s with the port away: %.1f ms of CPU\n", cpu);
    EXPECT_LT(cpu, 700.0) << "a tenth of the time at most; a busy loop takes all of it";
    EXPECT_EQ(0, FindMessageBox(program.pid())) << "no message while it retries";
    double back = NowMs();
    ASSERT_TRUE(cable.plugIn()) << cable.error();
    ASSERT_TRUE(cable.openFar(9600, 8, 0)) << cable.error();
    wait = KeyUntilCommand(cable, 0x05, WINAMP_PLAY, 6000);
    ASSERT_GT(wait, 0.0) << "no key reached WinAmp in 6 s after the port came back";
    took = NowMs() - back;
    printf("whole program, port back after 7 s away: WinAmp had the key %.0f ms later\n", took);
    EXPECT_LT(took, 5000.0);

    /* Exit while the port is away ends the retries at once. */
    ASSERT_TRUE(cable.pullOut()) << cable.error();
    Sleep(1500);
    double before = NowMs();
    EXPECT_EQ(0, program.exitNormally());
    printf("whole program, Exit during the retries took %.0f ms\n", NowMs() - before);
    EXPECT_LT(NowMs() - before, 3000.0);
    ASSERT_TRUE(cable.plugIn()) << cable.error();
}

TEST_F(Comeback, SuspendClosesThePortAndResumeOpensItAgain)
{
    NullModem cable(2);
    ASSERT_TRUE(cable.open(9600, 8, 0)) << cable.error();
    Mirabeam program(std::string(WINAMP_INI) + "RemoteType=0\r\nPort=2\r\n[WinAmp]\r\nPlay_1=5\r\nStop_1=6\r\n");
    ASSERT_TRUE(Start(program));
    ASSERT_GT(KeyUntilCommand(cable, 0x05, WINAMP_PLAY, 3000), 0.0);

    /* Asleep, the program does not read the port: a key then does nothing. */
    Power(program, PBT_APMSUSPEND);
    Power(program, PBT_APMSUSPEND);
    size_t had = Commands().size();
    cable.play({0x06});
    Sleep(1500);
    EXPECT_EQ(had, Commands().size()) << "the port is still read while suspended";
    cable.drainNear();
    cable.prepareNear(0);

    const WPARAM resumes[] = {PBT_APMRESUMEAUTOMATIC, PBT_APMRESUMESUSPEND, PBT_APMRESUMECRITICAL};
    for (WPARAM resume : resumes) {
        SCOPED_TRACE(resume);
        Power(program, resume);
        double took = KeyUntilCommand(cable, 0x06, WINAMP_STOP, 4000);
        EXPECT_GT(took, 0.0) << "no key after the resume";
        /* A key played while the last one was on its way may still come. */
        Sleep(600);
        size_t had = Commands().size();
        cable.play({0x05});
        WaitFor([&] { return Commands().size() > had; }, 2000);
        Sleep(300);
        std::vector<unsigned> now = Commands();
        EXPECT_EQ(had + 1, now.size()) << "one key, one command: one reader";
    }
    /* Two resumes in a row leave it open once. */
    Power(program, PBT_APMRESUMEAUTOMATIC);
    Power(program, PBT_APMRESUMESUSPEND);
    EXPECT_GT(KeyUntilCommand(cable, 0x06, WINAMP_STOP, 4000), 0.0);
    EXPECT_EQ(0, FindMessageBox(program.pid()));
    double before = NowMs();
    EXPECT_EQ(0, program.exitNormally());
    printf("whole program, Exit with the remote reading took %.0f ms\n", NowMs() - before);
}

TEST_F(Comeback, IrmanHandshakeIsMadeAgainOnResume)
{
    IrmanStandIn receiver(1);
    ASSERT_TRUE(receiver.start(IrmanAnswer::Ok)) << receiver.error();
    Mirabeam program(std::string(WINAMP_INI) +
                     "RemoteType=6\r\nPort=1\r\n[WinAmp]\r\nPlay_7=0\r\n[IRMAN]\r\nKEY_0=1234\r\n");
    ASSERT_TRUE(Start(program));
    ASSERT_TRUE(WaitFor([&] { return receiver.handshakes() == 1; })) << receiver.received();

    Power(program, PBT_APMSUSPEND);
    Sleep(300);
    EXPECT_EQ(1, receiver.handshakes()) << "no handshake at suspend";
    Power(program, PBT_APMRESUMESUSPEND);
    ASSERT_TRUE(WaitFor([&] { return receiver.handshakes() == 2; })) << receiver.received();
    receiver.sendCode({0x12, 0x34, 0, 0, 0, 0});
    ASSERT_TRUE(WaitFor([&] { return !Commands().empty(); }));
    EXPECT_EQ(WINAMP_PLAY, Commands()[0]);

    /* A resume with the receiver open: closed, powered and greeted again. */
    Power(program, PBT_APMRESUMEAUTOMATIC);
    ASSERT_TRUE(WaitFor([&] { return receiver.handshakes() == 3; })) << receiver.received();
    receiver.sendCode({0x12, 0x34, 0, 0, 0, 0});
    EXPECT_TRUE(WaitFor([&] { return Commands().size() == 2; }));
    EXPECT_EQ("IRIRIR", receiver.received());
    EXPECT_EQ(0, FindMessageBox(program.pid()));
    EXPECT_EQ(0, program.exitNormally());
}

}  // namespace
