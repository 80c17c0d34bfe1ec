/* The serial display's writer against a port whose driver finishes a read
 * late: on a system without CancelIo (Windows 95) a write fails while the
 * writer's read is pending, the read does not end within the writer's wait,
 * the writer opens the port again, and only then the old read completes.
 * That late completion must leave the new open's read alone. The port, its
 * reads and writes are the test's own (import-table seams); nothing else
 * runs in this program. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>
#include <vector>

#include "display/lcd.h"
#include "display/serial_display.h"
#include "support/harness.h"
#include "support/import_patch.h"

namespace {

struct FakePort {
    CRITICAL_SECTION lock;
    std::vector<HANDLE> handles;         /* one per open: an event stands in */
    std::vector<OVERLAPPED *> reads;     /* every read, pending until completed */
    volatile LONG opens = 0;
    volatile LONG fail_next_write = 0;
    void *create, *get_state, *set_state, *set_timeouts, *read, *write, *result, *proc;

    bool mine(HANDLE h)
    {
        EnterCriticalSection(&lock);
        bool found = false;
        for (HANDLE x : handles)
            found = found || x == h;
        LeaveCriticalSection(&lock);
        return found;
    }
};
FakePort *fake;

HANDLE WINAPI FakeCreateFile(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa,
                             DWORD disposition, DWORD flags, HANDLE tmpl)
{
    if (lstrcmpiA(name, "COM9") != 0)
        return ((HANDLE(WINAPI *)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE))
                    fake->create)(name, access, share, sa, disposition, flags, tmpl);
    HANDLE h = CreateEventA(0, TRUE, FALSE, 0);
    EnterCriticalSection(&fake->lock);
    fake->handles.push_back(h);
    LeaveCriticalSection(&fake->lock);
    InterlockedIncrement(&fake->opens);
    return h;
}

BOOL WINAPI FakeGetCommState(HANDLE h, LPDCB dcb)
{
    if (fake->mine(h))
        return TRUE;
    return ((BOOL(WINAPI *)(HANDLE, LPDCB))fake->get_state)(h, dcb);
}

BOOL WINAPI FakeSetCommState(HANDLE h, LPDCB dcb)
{
    if (fake->mine(h))
        return TRUE;
    return ((BOOL(WINAPI *)(HANDLE, LPDCB))fake->set_state)(h, dcb);
}

BOOL WINAPI FakeSetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS t)
{
    if (fake->mine(h))
        return TRUE;
    return ((BOOL(WINAPI *)(HANDLE, LPCOMMTIMEOUTS))fake->set_timeouts)(h, t);
}

BOOL WINAPI FakeReadFile(HANDLE h, LPVOID buffer, DWORD size, LPDWORD count, LPOVERLAPPED o)
{
    if (!fake->mine(h))
        return ((BOOL(WINAPI *)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED))fake->read)(h, buffer, size, count, o);
    o->Internal = STATUS_PENDING;
    EnterCriticalSection(&fake->lock);
    fake->reads.push_back(o);
    LeaveCriticalSection(&fake->lock);
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
}

BOOL WINAPI FakeWriteFile(HANDLE h, LPCVOID bytes, DWORD size, LPDWORD count, LPOVERLAPPED o)
{
    if (!fake->mine(h))
        return ((BOOL(WINAPI *)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED))fake->write)(h, bytes, size, count, o);
    if (InterlockedExchange(&fake->fail_next_write, 0)) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    *count = size;
    return TRUE;
}

BOOL WINAPI FakeOverlappedResult(HANDLE h, LPOVERLAPPED o, LPDWORD count, BOOL wait)
{
    if (!fake->mine(h))
        return ((BOOL(WINAPI *)(HANDLE, LPOVERLAPPED, LPDWORD, BOOL))fake->result)(h, o, count, wait);
    *count = (DWORD)o->InternalHigh;
    if (o->Internal == STATUS_PENDING) {
        SetLastError(ERROR_IO_INCOMPLETE);
        return FALSE;
    }
    return o->Internal == 0;
}

/* Windows 95 has no CancelIo. */
FARPROC WINAPI FakeGetProcAddress(HMODULE module, LPCSTR name)
{
    if ((ULONG_PTR)name > 0xFFFF && strcmp(name, "CancelIo") == 0)
        return 0;
    return ((FARPROC(WINAPI *)(HMODULE, LPCSTR))fake->proc)(module, name);
}

TEST(SerialDisplayReopen, AReadThatEndsAfterTheReopenLeavesTheNewReadAlone)
{
    FakePort port;
    InitializeCriticalSection(&port.lock);
    fake = &port;
    port.create = ReplaceImport("kernel32.dll", "CreateFileA", (void *)FakeCreateFile);
    port.get_state = ReplaceImport("kernel32.dll", "GetCommState", (void *)FakeGetCommState);
    port.set_state = ReplaceImport("kernel32.dll", "SetCommState", (void *)FakeSetCommState);
    port.set_timeouts = ReplaceImport("kernel32.dll", "SetCommTimeouts", (void *)FakeSetCommTimeouts);
    port.read = ReplaceImport("kernel32.dll", "ReadFile", (void *)FakeReadFile);
    port.write = ReplaceImport("kernel32.dll", "WriteFile", (void *)FakeWriteFile);
    port.result = ReplaceImport("kernel32.dll", "GetOverlappedResult", (void *)FakeOverlappedResult);
    port.proc = ReplaceImport("kernel32.dll", "GetProcAddress", (void *)FakeGetProcAddress);
    ASSERT_TRUE(port.create && port.get_state && port.set_state && port.set_timeouts && port.read &&
                port.write && port.result && port.proc);

    /* The first write fails while the first read is pending. */
    port.fail_next_write = 1;
    LcdSetGeometry(0, 1);
    LcdTextBlank(&Lcd.text);
    ASSERT_TRUE(SerialDisplayStart(9, 19200, &Lcd.text, -1));
    ASSERT_TRUE(WaitFor([&] { return port.opens == 2 && port.reads.size() == 2; }, 10000))
        << port.opens << " opens, " << port.reads.size() << " reads";

    /* Now the first read ends, cancelled, late. */
    EnterCriticalSection(&port.lock);
    OVERLAPPED *late = port.reads[0];
    LeaveCriticalSection(&port.lock);
    late->InternalHigh = 0;
    late->Internal = 0xC0000120;  /* STATUS_CANCELLED */
    SetEvent(late->hEvent);
    Sleep(2500);  /* a reopen would come 1 s after a dropped port */
    EXPECT_EQ(2, port.opens) << "the late completion ended the new open's read";
    EXPECT_EQ(2u, port.reads.size());

    SerialDisplayStop();
    RestoreImport((void *)FakeCreateFile, port.create);
    RestoreImport((void *)FakeGetCommState, port.get_state);
    RestoreImport((void *)FakeSetCommState, port.set_state);
    RestoreImport((void *)FakeSetCommTimeouts, port.set_timeouts);
    RestoreImport((void *)FakeReadFile, port.read);
    RestoreImport((void *)FakeWriteFile, port.write);
    RestoreImport((void *)FakeOverlappedResult, port.result);
    RestoreImport((void *)FakeGetProcAddress, port.proc);
    fake = 0;
}

}  // namespace
