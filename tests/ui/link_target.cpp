/* Stand-in for a document opened by a hyperlink: writes the file named by
 * MIRABEAM_LINK_MARKER, with its own command line, and ends. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int)
{
    char marker[MAX_PATH];
    DWORD len = GetEnvironmentVariableA("MIRABEAM_LINK_MARKER", marker, sizeof marker);
    if (len == 0 || len >= sizeof marker)
        return 1;
    HANDLE file = CreateFileA(marker, GENERIC_WRITE, 0, 0, CREATE_ALWAYS, 0, 0);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written;
    WriteFile(file, command_line, lstrlenA(command_line), &written, 0);
    CloseHandle(file);
    return 0;
}
