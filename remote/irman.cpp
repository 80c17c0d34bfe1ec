#include <windows.h>

#include "remote/irman.h"
#include "remote/irman_codes.h"
#include "remote/remote_reader.h"

/* How long one handshake byte may take to leave, how long bytes already in
 * the driver's queue may take to be handed over, and how long a cancelled
 * read may take to end. */
enum { WRITE_LIMIT_MS = 1000, QUEUED_READ_MS = 50, CANCEL_LIMIT_MS = 1000 };

/* Only the user-interface thread opens the receiver. The transfer records
 * are static, so that a transfer that never ends cannot write into a
 * finished stack frame. */
static OVERLAPPED transfer;
static unsigned char answer[2];
static HANDLE transferEvent;

static void PowerDown(HANDLE port)
{
    EscapeCommFunction(port, CLRDTR);
    EscapeCommFunction(port, CLRRTS);
}

/* Ends a pending transfer: CancelIo where the system has it, else the
 * purge that aborts every transfer on the port. */
static void EndTransfer(HANDLE port)
{
    if (!readerCancelIo || !readerCancelIo(port))
        PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT);
    if (WaitForSingleObject(transferEvent, CANCEL_LIMIT_MS) == WAIT_OBJECT_0) {
        DWORD count;
        GetOverlappedResult(port, &transfer, &count, FALSE);
    }
}

static void StartTransfer(void)
{
    ResetEvent(transferEvent);
    ZeroMemory(&transfer, sizeof transfer);
    transfer.hEvent = transferEvent;
}

/* One byte with an overlapped write waited for to its end, then 10 ms. */
static void SendByte(HANDLE port, unsigned char byte)
{
    static unsigned char out;
    out = byte;
    StartTransfer();
    DWORD count = 0;
    if (!WriteFile(port, &out, 1, &count, &transfer) && GetLastError() == ERROR_IO_PENDING) {
        if (WaitForSingleObject(transferEvent, WRITE_LIMIT_MS) == WAIT_OBJECT_0)
            GetOverlappedResult(port, &transfer, &count, FALSE);
        else
            EndTransfer(port);
    }
    Sleep(IRMAN_AFTER_BYTE_MS);
}

/* Two bytes, counted only if both are there at once; a read that would have
 * to wait for them is cancelled. Returns the bytes read. */
static DWORD ReadAnswer(HANDLE port)
{
    DWORD errors;
    COMSTAT status;
    ZeroMemory(&status, sizeof status);
    int queued = ClearCommError(port, &errors, &status) && status.cbInQue >= sizeof answer;
    answer[0] = answer[1] = 0;
    StartTransfer();
    DWORD count = 0;
    if (ReadFile(port, answer, sizeof answer, &count, &transfer))
        return count;
    if (GetLastError() != ERROR_IO_PENDING)
        return 0;
    /* Some systems complete even a read of bytes already queued through
     * the event; that read has its bytes and is not kept waiting. */
    if (WaitForSingleObject(transferEvent, queued ? QUEUED_READ_MS : 0) == WAIT_OBJECT_0) {
        if (GetOverlappedResult(port, &transfer, &count, FALSE))
            return count;
        return 0;
    }
    EndTransfer(port);
    return 0;
}

int IrmanOpen(RemoteHandle handle)
{
    HANDLE port = (HANDLE)handle;
    if (!transferEvent)
        transferEvent = CreateEventA(0, TRUE, FALSE, 0);
    if (!transferEvent) {
        PowerDown(port);
        return 0;
    }
    PowerDown(port);
    Sleep(IRMAN_POWER_OFF_MS);
    EscapeCommFunction(port, SETDTR);
    EscapeCommFunction(port, SETRTS);
    Sleep(IRMAN_POWER_ON_MS);
    PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    Sleep(IRMAN_PURGE_PAUSE_MS);
    SendByte(port, 'I');
    Sleep(IRMAN_BETWEEN_BYTES_MS);
    SendByte(port, 'R');
    Sleep(IRMAN_ANSWER_WAIT_MS);
    if (ReadAnswer(port) == sizeof answer && answer[0] == 'O' && answer[1] == 'K') {
        ForgetUnassignedCodes();
        return 1;
    }
    PowerDown(port);
    return 0;
}

void IrmanClose(RemoteHandle handle)
{
    HANDLE port = (HANDLE)handle;
    if (port)
        PowerDown(port);
    ForgetUnassignedCodes();
}
