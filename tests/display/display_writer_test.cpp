/* The parallel display's start and stop in-process, on a port of the test's
 * own with simulated HD44780s on LPT1 and LPT2: a port driver that holds
 * the writer thread in a write for longer than the stop waits. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

#include "core/settings.h"
#include "display/display.h"
#include "display/lcd.h"
#include "display/lcd_writer.h"
#include "display/port_access.h"
#include "players/catalogue.h"
#include "support/harness.h"
#include "support/lcd_standin/hd44780_model.h"
#include "support/null_modem.h"

namespace {

/* Two panels behind the port; a write may be held until the test lets go. */
struct HoldingPort {
    static HoldingPort *active;
    CRITICAL_SECTION lock;
    Hd44780 lpt1, lpt2;
    unsigned other_writes = 0;
    DWORD test_thread = GetCurrentThreadId();
    /* Writes made on the test's thread since `counting` was set. */
    volatile LONG counting = 0, test_thread_writes = 0;
    DWORD last_writer = 0;
    HANDLE held_event, release_event;
    volatile LONG hold_next = 0;

    HoldingPort()
    {
        active = this;
        InitializeCriticalSection(&lock);
        Hd44780Reset(&lpt1, 2, 16, 0);
        Hd44780Reset(&lpt2, 2, 16, 0);
        held_event = CreateEventA(0, TRUE, FALSE, 0);
        release_event = CreateEventA(0, TRUE, FALSE, 0);
        DisplayUsePortAccess(&api);
    }
    ~HoldingPort()
    {
        SetEvent(release_event);
        DisplayUsePortAccess(0);
        CloseHandle(held_event);
        CloseHandle(release_event);
        DeleteCriticalSection(&lock);
        active = 0;
    }
    static long long NowNs()
    {
        LARGE_INTEGER f, c;
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&c);
        return (long long)((double)c.QuadPart * 1e9 / (double)f.QuadPart);
    }
    Hd44780 *panel(unsigned address, unsigned *offset)
    {
        if (address - 0x378 <= 2) {
            *offset = address - 0x378;
            return &lpt1;
        }
        if (address - 0x278 <= 2) {
            *offset = address - 0x278;
            return &lpt2;
        }
        return 0;
    }
    static unsigned Read(unsigned address)
    {
        HoldingPort *p = active;
        EnterCriticalSection(&p->lock);
        unsigned offset;
        Hd44780 *lcd = p->panel(address, &offset);
        unsigned value = lcd ? Hd44780ReadPort(lcd, offset, NowNs()) : 0xFF;
        LeaveCriticalSection(&p->lock);
        return value;
    }
    static void Write(unsigned address, unsigned value)
    {
        HoldingPort *p = active;
        DWORD thread = GetCurrentThreadId();
        if (thread != p->test_thread && InterlockedExchange(&p->hold_next, 0)) {
            SetEvent(p->held_event);
            WaitForSingleObject(p->release_event, 20000);
        }
        EnterCriticalSection(&p->lock);
        if (thread == p->test_thread && p->counting)
            InterlockedIncrement(&p->test_thread_writes);
        p->last_writer = thread;
        unsigned offset;
        Hd44780 *lcd = p->panel(address, &offset);
        if (lcd)
            Hd44780WritePort(lcd, offset, value, NowNs());
        else
            ++p->other_writes;
        LeaveCriticalSection(&p->lock);
    }
    static const PortApi api;

    Hd44780 snapshot(int lpt)
    {
        EnterCriticalSection(&lock);
        Hd44780 copy = lpt == 1 ? lpt1 : lpt2;
        LeaveCriticalSection(&lock);
        return copy;
    }
    std::string line(int lpt, int line)
    {
        Hd44780 d = snapshot(lpt);
        char text[32];
        int n = Hd44780LineText(&d, line, text, sizeof text);
        return std::string(text, (size_t)n);
    }
    DWORD lastWriter()
    {
        EnterCriticalSection(&lock);
        DWORD thread = last_writer;
        LeaveCriticalSection(&lock);
        return thread;
    }
};
HoldingPort *HoldingPort::active;
const PortApi HoldingPort::api = {HoldingPort::Read, HoldingPort::Write};

/* As WaitFor, but takes no messages: no timer of the product runs. */
template <class F> bool WaitTakingNoMessages(F cond, int timeout_ms)
{
    for (int waited = 0; !cond(); waited += 5) {
        if (waited >= timeout_ms)
            return false;
        Sleep(5);
    }
    return true;
}

TEST(ParallelDisplayWriter, AWriterHeldInAWriteKeepsItsPortAndTheNextStartWaitsForIt)
{
    HoldingPort port;
    SelectedPlayer = PLAYER_NONE;
    DisplayPort = 1;
    DisplayWidth = 0;
    DisplayLines = 1;
    DisplayName = 0;
    DisplayStart();
    ShowStatusItem(STATUS_CHAPTER, 12);
    ASSERT_TRUE(WaitFor([&] { return port.line(1, 1) == "    12          "; }))
        << "[" << port.line(1, 1) << "]";
    EXPECT_NE(GetCurrentThreadId(), port.lastWriter()) << "the writer thread writes";

    /* The writer's next write is held: the stop gives up after its limit. */
    InterlockedExchange(&port.hold_next, 1);
    ShowStatusItem(STATUS_CHAPTER, 34);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(port.held_event, 5000));
    InterlockedExchange(&port.counting, 1);
    DisplayPort = 2;
    double stopping = NowMs();
    DisplayStop();
    double stop_ms = NowMs() - stopping;
    printf("in-process, stop with the writer held in a write: %.0f ms\n", stop_ms);
    const double limit = LCD_WRITER_STOP_LIMIT_MS;
    EXPECT_GE(stop_ms, limit - 100.0);
    EXPECT_LT(stop_ms, limit + 1500.0);
    /* The new start, and items meanwhile, write nothing while the old
     * writer may still write. */
    DisplayStart();
    ShowStatusItem(STATUS_CHAPTER, 56);
    WaitFor([] { return false; }, 600);
    EXPECT_EQ(0, port.test_thread_writes) << "written beside the held writer";
    EXPECT_EQ(0u, port.snapshot(2).counters.port_writes) << "LPT2 started beside the held writer";

    /* Let go: the old writer ends its flush on its own port, LPT1 (seen
     * before the start's timer can run). */
    SetEvent(port.release_event);
    ASSERT_TRUE(WaitTakingNoMessages([&] { return port.line(1, 1) == "    34          "; }, 5000))
        << "[" << port.line(1, 1) << "]";
    /* The start waited for it: LPT1 is switched off, LPT2 started, with a
     * writer thread of its own again. */
    ASSERT_TRUE(WaitFor([&] { return port.snapshot(2).display_on && !port.snapshot(1).display_on; }, 5000))
        << "LPT1 on " << port.snapshot(1).display_on << ", LPT2 on " << port.snapshot(2).display_on;
    EXPECT_EQ(std::string(16, ' '), port.line(1, 1)) << "LPT1 cleared";
    InterlockedExchange(&port.counting, 0);
    ShowStatusItem(STATUS_CHAPTER, 78);
    EXPECT_TRUE(WaitFor([&] { return port.line(2, 1) == "    78          "; }, 5000))
        << "[" << port.line(2, 1) << "]";
    EXPECT_NE(GetCurrentThreadId(), port.lastWriter()) << "a writer thread started again";
    for (int lpt : {1, 2})
        EXPECT_EQ(0u, port.snapshot(lpt).fault_flags) << "LPT" << lpt << ": " << port.snapshot(lpt).first_fault;
    EXPECT_EQ(0u, port.other_writes);

    DisplayStop();
    EXPECT_FALSE(port.snapshot(2).display_on);
    EXPECT_TRUE(LcdWriterStop(0)) << "no writer left";
}

}  // namespace
