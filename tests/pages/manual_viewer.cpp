/* Stand-in for the user's web browser: registered as the program that opens
 * .htm files. It opens the document it is given, keeps it open for reading
 * (denying writers, as a program showing a file may), logs "<path>|<size>"
 * to the file named by MIRABEAM_VIEWER_LOG, and stays until it is closed. */
#include <windows.h>

static LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY || (message == WM_TIMER && wparam == 1)) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static void AppendLog(const char *log, const char *text)
{
    HANDLE file = CreateFileA(log, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
    if (file == INVALID_HANDLE_VALUE)
        return;
    SetFilePointer(file, 0, 0, FILE_END);
    DWORD written;
    WriteFile(file, text, lstrlenA(text), &written, 0);
    CloseHandle(file);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    char log[MAX_PATH];
    DWORD len = GetEnvironmentVariableA("MIRABEAM_VIEWER_LOG", log, sizeof log);
    if (len == 0 || len >= sizeof log)
        return 1;

    /* The document: the command line without its surrounding quotes. */
    char path[MAX_PATH];
    const char *from = command_line;
    while (*from == ' ')
        ++from;
    int quoted = *from == '"';
    if (quoted)
        ++from;
    int n = 0;
    while (from[n] && n < MAX_PATH - 1 && !(quoted ? from[n] == '"' : 0))
        path[n] = from[n], ++n;
    while (!quoted && n > 0 && path[n - 1] == ' ')
        --n;
    path[n] = 0;

    HANDLE document = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, 0);
    DWORD size = document == INVALID_HANDLE_VALUE ? 0xFFFFFFFF : GetFileSize(document, 0);

    char line[MAX_PATH + 32];
    wsprintfA(line, "%s|%ld\n", path, (long)(int)size);
    AppendLog(log, line);

    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = ViewerProc;
    wc.hInstance = instance;
    wc.lpszClassName = "MirabeamManualViewer";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("MirabeamManualViewer", path, WS_OVERLAPPED, 0, 0, 100, 100, 0, 0,
                                instance, 0);
    if (window)
        SetTimer(window, 1, 60000, 0);  /* never outlive a broken test run */
    MSG msg;
    while (window && GetMessageA(&msg, 0, 0, 0) > 0)
        DispatchMessageA(&msg);
    if (document != INVALID_HANDLE_VALUE)
        CloseHandle(document);
    return 0;
}
