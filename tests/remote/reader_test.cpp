/* OpenRemote, CloseRemote and the reader thread, over the virtual
 * null-modem cables: the test plays the receiver on the far port. */
#include <gtest/gtest.h>
#include <windows.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/settings.h"
#include "reader_fixture.h"
#include "remote/remote.h"
#include "remote/remote_reader.h"
#include "remote/remote_table.h"
#include "remote/serial_decoders.h"
#include "support/import_patch.h"
#include "support/null_modem.h"

namespace {

enum { TEKRAM = 0, MIRO = 1, SILITEK = 2, INTERACT = 7, LOGITECH = 9,
       REALMAGIC = 10, X10_NATIVE = 11 };

class Reader : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainWindow = keys.window();
        Port = 0;
        SilitekDecoderReset();
    }
    void TearDown() override
    {
        for (int t = 0; t < REMOTE_TYPE_COUNT; ++t)
            if (RemoteStates[t].thread)
                CloseRemote(t);
        mainWindow = 0;
    }

    /* Opens the far end of COM<n> with type's line settings, then the type on COM<n>. */
    bool Connect(NullModem &cable, int type, int n)
    {
        const RemoteEntry &row = RemoteTable[type];
        cable.drainNear();
        if (!cable.open(row.baud_rate, (int)row.byte_size, (int)row.parity)) {
            ADD_FAILURE() << cable.error();
            return false;
        }
        if (!OpenRemote(type, n)) {
            ADD_FAILURE() << "OpenRemote(" << type << ", " << n << ") failed";
            return false;
        }
        return true;
    }

    KeyWindow keys;
    BoxWatcher boxes;
};

struct Played {
    int type;
    std::vector<Bytes> packets;  /* each played at the line speed, 20 ms apart */
    std::vector<int> codes;
    int releases;                /* key-less packets after a key */
};

TEST_F(Reader, EveryReceiversPacketsBecomeKeys)
{
    /* A key-less packet after a key is one release. */
    const Played cases[] = {
        {TEKRAM, {{0x05}, {0x20}, {0xFF}, {0x05}}, {5, 32, 255, 5}, 0},
        {MIRO, {{0x13}, {0x40, 0, 0, 0x05}, {0x40, 0, 0, 0}, {0x40, 0, 0, 0x05}}, {5, 5}, 1},
        {SILITEK, {{0x3F, 0x4D, 0x72}, {0x31, 0x4D, 0x72}, {0x3F, 0x4D, 0x72}, {0x7F, 0, 0}},
         {13, 13, 32}, 1},
        {INTERACT, {{0x40, 0, 0, 0, 0x20, 0}, {0x40, 0, 0, 0, 0, 0}, {0x50, 0, 0, 0, 0, 0}},
         {1, 20}, 1},
        {LOGITECH, {{0x0F}, {0xFF}, {0x39}, {0xAA}, {0x39}}, {15, 36, 33, 33}, 1},
        {REALMAGIC, {{0x83, 0x8D, 0x8D}, {0x83, 0x1D, 0x1D}, {0x83, 0x8D, 0x8D}, {0x83, 0xAC, 0xAC}},
         {8, 8, 39}, 1},
        {X10_NATIVE, {{0x44, 0x0F, 0x3F}, {0x60, 0, 0}, {0x43, 0x3F, 0}}, {0, 38, 34}, 0},
    };
    NullModem cable(1);
    for (const Played &c : cases) {
        SCOPED_TRACE(RemoteTable[c.type].name);
        keys.clear();
        ASSERT_TRUE(Connect(cable, c.type, 1));
        for (const Bytes &packet : c.packets) {
            ASSERT_TRUE(cable.play(packet));
            keys.pump(20);
        }
        keys.waitKeys(c.codes.size(), 2000);
        keys.pump(100);  /* nothing more may come */
        EXPECT_EQ(c.codes, keys.codes());
        EXPECT_EQ(c.releases, keys.releases());
        CloseRemote(c.type);
        EXPECT_TRUE(RemoteStates[c.type].thread == 0);
    }
    EXPECT_TRUE(boxes.texts().empty());
}

/* A remote repeating its packet every 100 ms while a key is held: every
 * packet is posted as it comes, named by the remote type (the key path
 * tells the repeats). */
TEST_F(Reader, HeldKeyPostsEveryPacketAsItComes)
{
    NullModem cable(2);
    ASSERT_TRUE(Connect(cable, TEKRAM, 2));
    double start = NowMs();
    for (int i = 0; i < 17; ++i) {
        keys.pump((int)(start + 100.0 * i - NowMs()));
        ASSERT_TRUE(cable.play({0x0D}));
    }
    keys.waitKeys(17, 1000);
    std::vector<PostedKey> held = keys.keys();
    ASSERT_EQ(17u, held.size());
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(13, held[i].code);
        EXPECT_EQ(TEKRAM + 1, held[i].sender);
        if (i > 0) {
            double gap = held[i].at_ms - held[i - 1].at_ms;
            EXPECT_GE(gap, 40.0) << "post " << i;
            EXPECT_LE(gap, 250.0) << "post " << i;
        }
    }
    EXPECT_EQ(0, keys.releases()) << "the Tekram sends no release";
    /* Another key goes through at once. */
    keys.clear();
    ASSERT_TRUE(cable.play({0x0E}));
    ASSERT_EQ(1u, keys.waitKeys(1, 1000).size());
    EXPECT_EQ(14, keys.keys()[0].code);
    EXPECT_LT(keys.keys()[0].at_ms - cable.lastByteMs(), 200.0);
}

struct CancelCase {
    const char *name;
    bool with_cancel_io;
};

TEST_F(Reader, CloseWhileAReadIsPending)
{
    const CancelCase cases[] = {{"CancelIo", true}, {"closing the port", false}};
    CancelIoProc system_cancel = readerCancelIo;
    NullModem cable(3);
    for (const CancelCase &c : cases) {
        SCOPED_TRACE(c.name);
        readerCancelIo = c.with_cancel_io ? system_cancel : 0;
        ASSERT_TRUE(Connect(cable, TEKRAM, 3));
        keys.pump(100);  /* the reader now waits in its read */
        HANDLE thread;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), RemoteStates[TEKRAM].thread,
                                    GetCurrentProcess(), &thread, SYNCHRONIZE, FALSE, 0));
        double before = NowMs();
        CloseRemote(TEKRAM);
        EXPECT_LT(NowMs() - before, 1000.0);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 0)) << "the thread still runs";
        CloseHandle(thread);
        EXPECT_TRUE(RemoteStates[TEKRAM].thread == 0 && RemoteStates[TEKRAM].stop_event == 0);
        /* The port was let go: it opens again and reads. */
        keys.clear();
        ASSERT_TRUE(OpenRemote(TEKRAM, 3));
        ASSERT_TRUE(cable.play({0x07}));
        ASSERT_EQ(1u, keys.waitKeys(1, 2000).size());
        EXPECT_EQ(7, keys.keys()[0].code);
        CloseRemote(TEKRAM);
    }
    readerCancelIo = system_cancel;
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(Reader, WaitsWithoutCpuWhileNoBytesCome)
{
    NullModem cable(4);
    ASSERT_TRUE(Connect(cable, SILITEK, 4));
    Sleep(100);
    double cpu = CpuWhileSleeping(1000);
    printf("CPU in a quiet second with the reader open: %.1f ms\n", cpu);
    /* The whole test process, its box watcher included, on a machine that may
     * be busy: a tenth of the time, as the other no-spin checks allow. */
    EXPECT_LT(cpu, 100.0) << "ms of CPU in a quiet second";
    CloseRemote(SILITEK);
}

/* The cable pulled out while the remote is open: every read now fails at
 * once. The reader retries slowly and still stops at once when closed. */
TEST_F(Reader, PulledCableDoesNotMakeTheReaderSpin)
{
    NullModem cable(4);
    ASSERT_TRUE(Connect(cable, TEKRAM, 4));
    ASSERT_TRUE(cable.play({0x03}));
    ASSERT_EQ(1u, keys.waitKeys(1, 2000).size());
    ASSERT_TRUE(cable.unplug()) << cable.error();
    Sleep(300);
    double cpu = CpuWhileSleeping(1000);
    printf("CPU in a second with the cable pulled out: %.1f ms\n", cpu);
    EXPECT_LT(cpu, 100.0) << "ms of CPU in a second of failing reads";
    double before = NowMs();
    CloseRemote(TEKRAM);
    EXPECT_LT(NowMs() - before, 500.0);
    EXPECT_TRUE(boxes.texts().empty());
    /* The fresh cable works. */
    keys.clear();
    ASSERT_TRUE(Connect(cable, TEKRAM, 4));
    ASSERT_TRUE(cable.play({0x04}));
    ASSERT_EQ(1u, keys.waitKeys(1, 2000).size());
    CloseRemote(TEKRAM);
}

/* The times at which the product tries to open one port (CreateFileA calls
 * of this program for that name, from any thread). */
class PortOpens {
public:
    explicit PortOpens(const char *name)
    {
        lstrcpynA(name_, name, sizeof name_);
        count_ = 0;
        system_ = (CreateFileProc)ReplaceImport("kernel32.dll", "CreateFileA", (void *)Logged);
        EXPECT_TRUE(system_ != 0);
    }
    ~PortOpens() { RestoreImport((void *)Logged, (void *)system_); }
    std::vector<double> times() const
    {
        LONG n = count_ < MAX ? count_ : MAX;
        return std::vector<double>(at_, at_ + n);
    }

private:
    typedef HANDLE(WINAPI *CreateFileProc)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD,
                                           DWORD, HANDLE);
    static HANDLE WINAPI Logged(LPCSTR name, DWORD access, DWORD share,
                                LPSECURITY_ATTRIBUTES security, DWORD how, DWORD flags,
                                HANDLE model)
    {
        /* The product's opens are the overlapped ones; the cable's helpers
         * open the same names without. */
        if (name && lstrcmpiA(name, name_) == 0 && (flags & FILE_FLAG_OVERLAPPED)) {
            LONG i = InterlockedIncrement(&count_) - 1;
            if (i < MAX)
                at_[i] = NowMs();
        }
        return system_(name, access, share, security, how, flags, model);
    }
    enum { MAX = 64 };
    static char name_[16];
    static volatile LONG count_;
    static double at_[MAX];
    static CreateFileProc system_;
};
char PortOpens::name_[16];
volatile LONG PortOpens::count_;
double PortOpens::at_[PortOpens::MAX];
PortOpens::CreateFileProc PortOpens::system_;

/* Plays a key every 200 ms until one arrives (bounded); the time it came. */
double KeyAfterReconnect(KeyWindow &keys, NullModem &cable, unsigned char code, int limit_ms)
{
    keys.clear();
    double start = NowMs();
    while (keys.keys().empty() && NowMs() - start < limit_ms) {
        cable.play({code});
        keys.pump(200);
    }
    return keys.keys().empty() ? -1 : keys.keys()[0].at_ms;
}

/* A USB serial adapter pulled out and put back: the reader gives up the
 * dead port, opens the name again and keys flow, without any message. */
TEST_F(Reader, PulledCableComesBackByItself)
{
    NullModem cable(4);
    ASSERT_TRUE(Connect(cable, TEKRAM, 4));
    ASSERT_TRUE(cable.play({0x03}));
    ASSERT_EQ(1u, keys.waitKeys(1, 2000).size());
    double pulled = NowMs();
    ASSERT_TRUE(cable.unplug()) << cable.error();
    ASSERT_TRUE(cable.openFar(9600, 8, 0)) << cable.error();
    double key = KeyAfterReconnect(keys, cable, 0x05, 6000);
    ASSERT_GT(key, 0.0) << "no key in 6 s after the cable was put back";
    printf("cable pulled and put back at once: keys again after %.0f ms\n", key - pulled);
    EXPECT_LT(key - pulled, 5000.0);
    EXPECT_EQ(5, keys.keys()[0].code);
    EXPECT_TRUE(RemoteStates[TEKRAM].thread != 0) << "still open";
    CloseRemote(TEKRAM);
    EXPECT_TRUE(boxes.texts().empty());
}

/* While the port stays away the reader tries again after about a second,
 * then every few seconds, with next to no CPU; the port's return within a
 * retry period brings the keys back; a close ends the retries at once. */
TEST_F(Reader, PortKeptAwayIsRetriedSlowlyAndCloseEndsTheRetries)
{
    NullModem cable(4);
    ASSERT_TRUE(Connect(cable, TEKRAM, 4));
    ASSERT_TRUE(cable.play({0x03}));
    ASSERT_EQ(1u, keys.waitKeys(1, 2000).size());
    {
        PortOpens opens("COM4");
        double pulled = NowMs();
        ASSERT_TRUE(cable.pullOut()) << cable.error();
        double cpu = CpuWhileSleeping(7500);
        printf("CPU in 7.5 s of retries with the port away: %.1f ms\n", cpu);
        /* The whole test process, its box watcher included: a tenth of the
         * time, as for the pulled cable above; a busy loop takes all of it. */
        EXPECT_LT(cpu, 750.0);
        std::vector<double> at = opens.times();
        ASSERT_GE(at.size(), 2u) << "the port was tried again";
        EXPECT_LE(at.size(), 3u) << "tried " << at.size() << " times in 7.5 s";
        printf("tries to open the port, ms after it was pulled:");
        for (double t : at)
            printf(" %.0f", t - pulled);
        printf("\n");
        EXPECT_GE(at[0] - pulled, 700.0) << "first try after about a second";
        EXPECT_LE(at[0] - pulled, 2500.0);
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_GE(at[i] - at[i - 1], (double)REOPEN_EVERY_MS - 200.0) << i;
            EXPECT_LE(at[i] - at[i - 1], (double)REOPEN_EVERY_MS + 1000.0) << i;
        }
        double back = NowMs();
        ASSERT_TRUE(cable.plugIn()) << cable.error();
        ASSERT_TRUE(cable.openFar(9600, 8, 0)) << cable.error();
        double key = KeyAfterReconnect(keys, cable, 0x06, 6000);
        ASSERT_GT(key, 0.0) << "no key in 6 s after the port came back";
        printf("port back after %.0f ms away: keys again %.0f ms later\n", back - pulled,
               key - back);
        EXPECT_LT(key - back, 5000.0);
    }

    /* Closed while it waits to try again. */
    ASSERT_TRUE(cable.pullOut()) << cable.error();
    Sleep(1800);
    double before = NowMs();
    CloseRemote(TEKRAM);
    double took = NowMs() - before;
    printf("close during the retries took %.0f ms\n", took);
    EXPECT_LT(took, 300.0);
    EXPECT_TRUE(RemoteStates[TEKRAM].thread == 0 && RemoteStates[TEKRAM].handle == 0);
    ASSERT_TRUE(cable.plugIn()) << cable.error();
    EXPECT_TRUE(boxes.texts().empty()) << "nothing shown while retrying";
    /* The port is free for the next open. */
    keys.clear();
    ASSERT_TRUE(Connect(cable, TEKRAM, 4));
    ASSERT_TRUE(cable.play({0x07}));
    /* Bytes played while the port was away may still come first: every
     * packet is a key now. */
    double until = NowMs() + 2000;
    while ((keys.keys().empty() || keys.keys().back().code != 7) && NowMs() < until)
        keys.pump(20);
    ASSERT_FALSE(keys.keys().empty());
    EXPECT_EQ(7, keys.keys().back().code);
    CloseRemote(TEKRAM);
}

/* Resume opens the type again on its port without asking; suspend closes it. */
TEST_F(Reader, SuspendClosesAndResumeReopensTheSerialRemote)
{
    NullModem cable(3);
    ASSERT_TRUE(Connect(cable, TEKRAM, 3));
    SuspendRemote(TEKRAM);
    EXPECT_TRUE(RemoteStates[TEKRAM].thread == 0);
    SuspendRemote(TEKRAM);
    ResumeRemote(TEKRAM, 3);
    ResumeRemote(TEKRAM, 3);  /* a resume with the remote open reopens it */
    EXPECT_TRUE(RemoteStates[TEKRAM].thread != 0);
    double key = KeyAfterReconnect(keys, cable, 0x08, 3000);
    ASSERT_GT(key, 0.0);
    keys.pump(300);
    EXPECT_EQ(std::vector<int>{8}, keys.codes()) << "one reader: one key";
    /* A port that is not there at resume is waited for, without a box. */
    SuspendRemote(TEKRAM);
    ResumeRemote(TEKRAM, 4 + 26);
    EXPECT_TRUE(RemoteStates[TEKRAM].thread == 0) << "beyond the port list: nothing opened";
    static const char *const ports[] = {"COM30", 0};
    RemoteEntry tekram = RemoteTable[TEKRAM];
    tekram.ports = ports;
    RemoteState state = {};
    Port = 1;
    EXPECT_EQ(1, ReopenRemoteEntry(&tekram, &state, 1));
    EXPECT_TRUE(state.thread != 0) << "the reader waits for the port";
    keys.pump(300);
    CloseRemoteEntry(&tekram, &state);
    EXPECT_TRUE(state.thread == 0 && state.handle == 0);
    EXPECT_EQ(1, Port) << "the setting stays";
    EXPECT_TRUE(boxes.texts().empty());
}

/* A handle whose reads fail at once without ever pending: a pipe with no
 * writer left. */
TEST_F(Reader, ReadsFailingAtOnceDoNotSpin)
{
    HANDLE read_end, write_end;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, 0, 0));
    CloseHandle(write_end);
    static const char *const ports[] = {"pipe", 0};
    const RemoteEntry row = {.name = "Pipe", .baud_rate = 9600, .byte_size = 8, .packet_length = 1,
                             .ports = ports};
    RemoteState state = {};
    state.handle = read_end;
    state.stop_event = CreateEventA(0, FALSE, FALSE, 0);
    ASSERT_TRUE(StartRemoteReader(&row, &state, 0));
    Sleep(200);
    double cpu = CpuWhileSleeping(1000);
    printf("CPU in a second of reads failing at once: %.1f ms\n", cpu);
    EXPECT_LT(cpu, 100.0) << "ms of CPU in a second of failing reads";
    int status_failed = 1;
    double before = NowMs();
    EXPECT_EQ(1, StopRemoteReader(&state, &status_failed));
    EXPECT_LT(NowMs() - before, 500.0);
    EXPECT_EQ(0, status_failed);
    CloseHandle(read_end);
}

struct OpenFailure {
    int port;
    std::vector<std::string> messages;
};

TEST_F(Reader, FailedOpenShowsWhyAndFallsBackToDisabled)
{
    /* The Tekram row on other ports: COM30 does not exist; COM9 opens but is
     * no serial line. */
    static const char *const ports[] = {"COM30", "COM9", 0};
    RemoteEntry tekram = RemoteTable[TEKRAM];
    tekram.ports = ports;
    RemoteState state = {};
    const OpenFailure cases[] = {
        {1, {"Unable to open communication port COM30", "Unable to open remote Tekram AV-100"}},
        {2, {"Unable to get commstate from port COM9", "Unable to open remote Tekram AV-100"}},
        {3, {"Unable to open remote Tekram AV-100"}},  /* beyond the port list */
    };
    int shown = 0;
    for (const OpenFailure &c : cases) {
        SCOPED_TRACE(c.port);
        Port = c.port;
        SendMessageA(keys.portCombo(), CB_SETCURSEL, 2, 0);
        EXPECT_EQ(0, OpenRemoteEntry(&tekram, &state, c.port));
        EXPECT_EQ(0, Port);
        EXPECT_EQ(0, SendMessageA(keys.portCombo(), CB_GETCURSEL, 0, 0));
        EXPECT_TRUE(state.thread == 0 && state.handle == 0);
        std::vector<std::string> texts = boxes.texts();
        ASSERT_EQ(shown + c.messages.size(), texts.size());
        EXPECT_EQ(c.messages, std::vector<std::string>(texts.begin() + shown, texts.end()));
        shown = (int)texts.size();
    }

    /* Port 0 opens nothing and succeeds. */
    Port = 0;
    EXPECT_EQ(1, OpenRemote(SILITEK, 0));
    EXPECT_TRUE(RemoteStates[SILITEK].thread == 0);
    EXPECT_EQ(shown, (int)boxes.texts().size());
}

static int openCalls, closeCalls;
static int RefusingOpen(RemoteHandle) { ++openCalls; return 0; }
static void CountingClose(RemoteHandle) { ++closeCalls; }

TEST_F(Reader, RefusedOpenCallbackClosesThePort)
{
    static const char *const ports[] = {"COM1", 0};
    const RemoteEntry row = {.name = "Refusing receiver", .baud_rate = 9600, .byte_size = 8,
                             .packet_length = 1, .open = RefusingOpen, .close = CountingClose,
                             .ports = ports};
    RemoteState state = {};
    openCalls = closeCalls = 0;
    Port = 1;
    EXPECT_EQ(0, OpenRemoteEntry(&row, &state, 1));
    EXPECT_EQ(1, openCalls);
    EXPECT_EQ(0, closeCalls);
    EXPECT_EQ(0, Port);
    EXPECT_EQ(std::vector<std::string>{"Unable to open remote Refusing receiver"}, boxes.texts());
    /* A remote that is not open still has its close called, with nothing to undo. */
    CloseRemoteEntry(&row, &state);
    EXPECT_EQ(1, closeCalls);
    /* The port is free again. */
    EXPECT_EQ(1, OpenRemote(TEKRAM, 1));
    CloseRemote(TEKRAM);
}

/* A remote that is not read from a serial port and whose row has no
 * callbacks: a null open has nothing to do, so the type opens (keeping the
 * port index) and closes. */
TEST_F(Reader, NullCallbacksHaveNothingToDo)
{
    static const char *const ports[] = {"First", "Second", 0};
    const RemoteEntry row = {.name = "Plain remote", .ports = ports};
    RemoteState state = {};
    Port = 2;
    EXPECT_EQ(1, OpenRemoteEntry(&row, &state, 2));
    EXPECT_EQ(1, RemotePortIndex(state.handle));
    EXPECT_TRUE(state.thread == 0);
    CloseRemoteEntry(&row, &state);
    EXPECT_EQ(2, Port);
    EXPECT_EQ(0, OpenRemoteEntry(&row, &state, 3));  /* beyond its port list */
    EXPECT_EQ(0, Port);
    EXPECT_EQ(std::vector<std::string>{"Unable to open remote Plain remote"}, boxes.texts());
}

TEST_F(Reader, OpenCloseCyclesWhileBytesStreamLeakNothing)
{
    NullModem cable(2);
    ASSERT_TRUE(Connect(cable, TEKRAM, 2));
    CloseRemote(TEKRAM);
    struct Streamer {
        NullModem *cable;
        volatile LONG stop;
        static DWORD WINAPI Run(LPVOID self)
        {
            Streamer *s = (Streamer *)self;
            unsigned char b = 0;
            while (!s->stop) {
                s->cable->send({b++});
                Sleep(1);
            }
            return 0;
        }
    } streamer = {&cable, 0};
    DWORD id;
    HANDLE writer = CreateThread(0, 0, Streamer::Run, &streamer, 0, &id);
    ASSERT_TRUE(writer != 0);
    /* One cycle first, so that what is made once per process is made. */
    ASSERT_TRUE(OpenRemote(TEKRAM, 2));
    keys.pump(5);
    CloseRemote(TEKRAM);
    int threads = ProcessThreadCount();
    int handles = ProcessHandleCount();
    for (int cycle = 0; cycle < 200; ++cycle) {
        ASSERT_EQ(1, OpenRemote(TEKRAM, 2)) << "cycle " << cycle;
        keys.pump(cycle % 3);
        CloseRemote(TEKRAM);
    }
    EXPECT_GT(keys.keys().size(), 0u) << "bytes were read";
    EXPECT_EQ(threads, ProcessThreadCount());
    if (handles >= 0)
        EXPECT_EQ(handles, ProcessHandleCount());
    streamer.stop = 1;
    WaitForSingleObject(writer, 2000);
    CloseHandle(writer);
    EXPECT_TRUE(boxes.texts().empty());
}

/* A reader that does not end within the close's wait (its decoder hangs):
 * the close reports it and goes on, the port stays with the thread, and the
 * thread closes it when it finally ends. */
static HANDLE decoderEntered, decoderRelease;
static int HangingDecode(const unsigned char *packet)
{
    SetEvent(decoderEntered);
    WaitForSingleObject(decoderRelease, 20000);
    return packet[0];
}

TEST_F(Reader, ReaderEndingLateClosesTheHandlesItself)
{
    decoderEntered = CreateEventA(0, FALSE, FALSE, 0);
    decoderRelease = CreateEventA(0, TRUE, FALSE, 0);
    static const char *const ports[] = {"COM3", 0};
    const RemoteEntry row = {.name = "Hanging receiver", .baud_rate = 9600, .byte_size = 8,
                             .packet_length = 1, .close = CountingClose, .decode = HangingDecode,
                             .ports = ports};
    RemoteState state = {};
    closeCalls = 0;
    NullModem cable(3);
    cable.drainNear();
    ASSERT_TRUE(cable.open(9600, 8, 0));
    int threads = ProcessThreadCount();
    int handles = ProcessHandleCount();
    ASSERT_EQ(1, OpenRemoteEntry(&row, &state, 1));
    ASSERT_TRUE(cable.play({0x09}));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(decoderEntered, 2000));
    HANDLE thread;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), state.thread, GetCurrentProcess(), &thread,
                                SYNCHRONIZE, FALSE, 0));
    double before = NowMs();
    CloseRemoteEntry(&row, &state);
    double took = NowMs() - before;
    EXPECT_GE(took, (double)READER_STOP_LIMIT_MS - 100.0);
    EXPECT_LT(took, (double)READER_STOP_LIMIT_MS + 2000.0);
    EXPECT_EQ(std::vector<std::string>{"Unable to close remote thread!"}, boxes.texts());
    EXPECT_EQ(1, closeCalls);
    EXPECT_TRUE(state.thread == 0 && state.stop_event == 0 && state.handle == 0);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(thread, 0));

    SetEvent(decoderRelease);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 2000));
    CloseHandle(thread);
    keys.pump(50);
    EXPECT_EQ(threads, ProcessThreadCount());
    if (handles >= 0)
        EXPECT_EQ(handles, ProcessHandleCount());
    /* The port was closed by the thread: it opens again. */
    keys.clear();
    ASSERT_EQ(1, OpenRemote(TEKRAM, 3));
    ASSERT_TRUE(cable.play({0x0A}));
    ASSERT_EQ(1u, keys.waitKeys(1, 2000).size());
    EXPECT_EQ(10, keys.keys()[0].code);
    CloseRemote(TEKRAM);
    CloseHandle(decoderEntered);
    CloseHandle(decoderRelease);
}

}  // namespace
