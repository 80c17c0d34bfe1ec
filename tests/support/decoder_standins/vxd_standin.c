/* Stand-in for a decoder board's VxD driver. Wine in Windows 98 mode loads a
 * DLL of the driver's file name for \\.\<name> and routes DeviceIoControl on
 * the handle to this export. This one only opens: every request succeeds
 * with zeroed output. */
#include <windows.h>
#include <string.h>

BOOL WINAPI VxdDeviceIoControl(DWORD code, LPVOID in, DWORD in_size, LPVOID out, DWORD out_size,
                               LPDWORD returned, LPOVERLAPPED overlapped)
{
    (void)code;
    (void)in;
    (void)in_size;
    (void)overlapped;
    if (out && out_size)
        memset(out, 0, out_size);
    if (returned)
        *returned = out ? out_size : 0;
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
