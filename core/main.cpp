/*
 * Ends the process with RunMirabeam's result, passing the whole command line, program name
 * included.
 */
#include <windows.h>

#include "core/app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    ExitProcess((UINT)RunMirabeam(instance, GetCommandLineA()));
}
