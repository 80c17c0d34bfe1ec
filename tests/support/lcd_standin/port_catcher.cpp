/* Port instruction catcher: a library that a test's global hook brings into
 * mirabeam.exe. There a vectored exception handler takes every port
 * instruction the program executes ("in al, dx" and "out dx, al", which
 * fault in user mode before Wine would emulate them in Windows 98 mode) and
 * carries it out on the simulated displays of lcd_board.h, so the direct
 * port access path drives the same displays as the inpout32.dll stand-in.
 * In any other process the library does nothing. */
#include <windows.h>
#include <string.h>

#include "lcd_board.h"

enum { OUT_DX_AL = 0xEE, IN_AL_DX = 0xEC };

static LONG CALLBACK CatchPortInstruction(EXCEPTION_POINTERS *exception)
{
    DWORD code = exception->ExceptionRecord->ExceptionCode;
    if (code != EXCEPTION_PRIV_INSTRUCTION && code != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    CONTEXT *context = exception->ContextRecord;
    const unsigned char *instruction = (const unsigned char *)(ULONG_PTR)context->Eip;
    unsigned port = context->Edx & 0xFFFF;
    if (*instruction == OUT_DX_AL)
        LcdBoardWrite(port, context->Eax & 0xFF);
    else if (*instruction == IN_AL_DX)
        context->Eax = (context->Eax & ~0xFFul) | (LcdBoardRead(port) & 0xFF);
    else
        return EXCEPTION_CONTINUE_SEARCH;
    context->Eip += 1;
    return EXCEPTION_CONTINUE_EXECUTION;
}

static bool IsMirabeam(void)
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(0, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return false;
    const char *name = path;
    for (const char *p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return lstrcmpiA(name, "MIRABEAM.EXE") == 0;
}

extern "C" LRESULT CALLBACK PortCatcherHook(int code, WPARAM w, LPARAM l)
{
    return CallNextHookEx(0, code, w, l);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH && IsMirabeam())
        AddVectoredExceptionHandler(1, CatchPortInstruction);
    return TRUE;
}
