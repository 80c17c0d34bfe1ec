#include "support/screenshot.h"

#include <stdio.h>
#include <stdlib.h>

#include "support/harness.h"

namespace {

unsigned long Crc(const unsigned char *data, size_t size, unsigned long crc = 0xFFFFFFFFul)
{
    static unsigned long table[256];
    if (!table[1])
        for (unsigned long n = 0; n < 256; ++n) {
            unsigned long c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320ul ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void PutBig32(std::string &out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += (char)((value >> shift) & 0xFF);
}

void Chunk(std::string &png, const char *type, const std::string &data)
{
    PutBig32(png, (unsigned long)data.size());
    std::string body = std::string(type, 4) + data;
    png += body;
    PutBig32(png, Crc((const unsigned char *)body.data(), body.size()) ^ 0xFFFFFFFFul);
}

/* zlib stream of stored (uncompressed) deflate blocks. */
std::string Zlib(const std::string &raw)
{
    std::string out = "\x78\x01";
    size_t at = 0;
    do {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + n == raw.size();
        out += (char)(last ? 1 : 0);
        out += (char)(n & 0xFF);
        out += (char)(n >> 8);
        out += (char)(~n & 0xFF);
        out += (char)((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    unsigned long a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<unsigned char> &rgb)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBig32(header, (unsigned long)width);
    PutBig32(header, (unsigned long)height);
    header += std::string("\x08\x02\x00\x00\x00", 5);  /* 8 bits, RGB, no interlace */
    Chunk(png, "IHDR", header);
    std::string raw;
    raw.reserve((size_t)(width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw += '\0';  /* filter: none */
        raw.append((const char *)&rgb[(size_t)y * width * 3], (size_t)width * 3);
    }
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", "");
    return png;
}

std::string ArtifactPath(const char *name)
{
    const char *dir = getenv("MIRABEAM_ARTIFACT_DIR");
    if (!dir || !*dir)
        return "";
    std::string path = dir[0] == '/' ? "Z:" : "";
    for (const char *p = dir; *p; ++p)
        path += *p == '/' ? '\\' : *p;
    return path + "\\" + name;
}

namespace {

/* More white than this and the picture is not a painted page: the pages are
 * grey, and the Remote tab's key list, the largest white area, is about half
 * of the window. */
const int MAX_WHITE_PERCENT = 70;

bool FileExists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

/* The X server's own picture of the screen rectangle r, taken by ImageMagick's
 * import (a Unix program, which Wine starts like any other), as RGB rows top
 * to bottom. Reading the screen through GDI from a second Wine process can
 * show a window's parts before their last repaint, which import does not.
 * The picture is written as a binary PPM under a temporary name and renamed
 * when complete. */
bool ImportScreen(const RECT &r, std::vector<unsigned char> &rgb)
{
    const char *dir = getenv("MIRABEAM_ARTIFACT_DIR");
    if (!dir || dir[0] != '/' || !FileExists("Z:\\usr\\bin\\import") || !FileExists("Z:\\bin\\sh"))
        return false;
    static int serial;
    char file_name[64];
    snprintf(file_name, sizeof file_name, "capture-%lu-%d.ppm", GetCurrentProcessId(), ++serial);
    std::string unix_final = std::string(dir) + "/" + file_name;
    std::string unix_partial = unix_final + ".part";
    std::string final_path = ArtifactPath(file_name);
    char geometry[64];
    snprintf(geometry, sizeof geometry, "%ldx%ld+%ld+%ld", r.right - r.left, r.bottom - r.top,
             r.left, r.top);
    std::string command = "Z:\\bin\\sh -c \"/usr/bin/import -window root -crop " + std::string(geometry) +
                          " +repage 'ppm:" + unix_partial + "' && /bin/mv '" + unix_partial + "' '" +
                          unix_final + "'\"";
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    if (!CreateProcessA(0, line.data(), 0, 0, FALSE, 0, 0, 0, &startup, &process))
        return false;
    /* Wine gives no waitable handle for a Unix process: the file tells. */
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!WaitFor([&] { return FileExists(final_path); }, 10000))
        return false;
    FILE *file = fopen(final_path.c_str(), "rb");
    if (!file)
        return false;
    int width = 0, height = 0, maximum = 0;
    bool read = fscanf(file, "P6 %d %d %d", &width, &height, &maximum) == 3 && fgetc(file) != EOF &&
                width == r.right - r.left && height == r.bottom - r.top && maximum == 255;
    if (read) {
        rgb.assign((size_t)width * height * 3, 0);
        read = fread(rgb.data(), 1, rgb.size(), file) == rgb.size();
    }
    fclose(file);
    DeleteFileA(final_path.c_str());
    return read;
}

/* The screen's pixels in rectangle r through GDI, as RGB rows top to bottom. */
bool CaptureScreen(const RECT &r, std::vector<unsigned char> &rgb)
{
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(0);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);

    BITMAPINFOHEADER info;
    ZeroMemory(&info, sizeof info);
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = -h;  /* top-down rows */
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    int stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> bits((size_t)stride * h);
    int rows = GetDIBits(memory, picture, 0, h, bits.data(), (BITMAPINFO *)&info, DIB_RGB_COLORS);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(0, screen);
    if (rows != h)
        return false;
    rgb.assign((size_t)w * h * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char *bgr = &bits[(size_t)y * stride + x * 3];
            unsigned char *out = &rgb[((size_t)y * w + x) * 3];
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    return true;
}

/* Has the window's program paint the whole window now and hand the drawing
 * to the display. With RDW_UPDATENOW the program's thread paints (WM_NCPAINT,
 * WM_ERASEBKGND, WM_PAINT, every child) before RedrawWindow returns; Wine
 * passes that drawing on to the X server when the thread next waits for
 * messages, which two round trips through its queue make sure of. */
bool PaintNow(HWND window)
{
    if (!RedrawWindow(window, 0, 0,
                      RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW))
        return false;
    for (int trip = 0; trip < 2; ++trip) {
        DWORD_PTR ignored;
        if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored))
            return false;
    }
    return true;
}

/* Share of pure white pixels, in percent. */
int WhitePercent(const std::vector<unsigned char> &rgb)
{
    size_t white = 0, pixels = rgb.size() / 3;
    for (size_t i = 0; i < pixels; ++i)
        if (rgb[i * 3] == 255 && rgb[i * 3 + 1] == 255 && rgb[i * 3 + 2] == 255)
            ++white;
    return pixels ? (int)(white * 100 / pixels) : 100;
}

bool CaptureSteadyPng(HWND window, const RECT &r, const std::string &path, const char *name);

}  // namespace

bool SaveWindowPng(HWND window, const char *name)
{
    std::string path = ArtifactPath(name);
    if (path.empty())
        return false;
    RECT r;
    if (!GetWindowRect(window, &r) || r.right <= r.left || r.bottom <= r.top)
        return false;
    /* Above every other window, and clear of the tray, which sits in a
     * corner of the virtual screen; put back afterwards. */
    RECT moved = r, tray, overlap;
    HWND tray_window = FindWindowA("Shell_TrayWnd", 0);
    if (tray_window && GetWindowRect(tray_window, &tray) && IntersectRect(&overlap, &r, &tray))
        OffsetRect(&moved, 100 - r.left, 100 - r.top);
    bool was_topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    SetWindowPos(window, HWND_TOPMOST, moved.left, moved.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    bool saved = CaptureSteadyPng(window, moved, path, name);
    SetWindowPos(window, was_topmost ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    return saved;
}

namespace {

bool CaptureSteadyPng(HWND window, const RECT &r, const std::string &path, const char *name)
{
    /* A picture counts once two captures, each after a full repaint that
     * the program has finished, show the same pixels: a page still being
     * drawn, or drawn but not yet on the display, differs between them. */
    bool use_import = true;
    std::vector<unsigned char> last, rgb;
    bool steady = false;
    for (int attempt = 0; attempt < 8 && !steady; ++attempt) {
        if (!PaintNow(window))
            return false;
        if (!use_import || !ImportScreen(r, rgb)) {
            use_import = false;
            if (!CaptureScreen(r, rgb))
                return false;
        }
        steady = !last.empty() && rgb == last;
        last.swap(rgb);
    }
    if (!steady) {
        fprintf(stderr, "screenshot %s: the window kept changing between captures\n", name);
        return false;
    }
    /* Every page of the settings window is mostly grey; a mostly white
     * picture is one taken before the page painted. */
    int white = WhitePercent(last);
    if (white > MAX_WHITE_PERCENT) {
        fprintf(stderr, "screenshot %s: %d%% of it is white\n", name, white);
        return false;
    }
    std::string png = EncodePng(r.right - r.left, r.bottom - r.top, last);
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    return fclose(file) == 0 && written;
}

}  // namespace

bool SaveScreenPng(const RECT &r, const char *name)
{
    std::string path = ArtifactPath(name);
    if (path.empty() || r.right <= r.left || r.bottom <= r.top)
        return false;
    bool use_import = true;
    std::vector<unsigned char> last, rgb;
    bool steady = false;
    for (int attempt = 0; attempt < 8 && !steady; ++attempt) {
        if (attempt)
            Sleep(50);
        if (!use_import || !ImportScreen(r, rgb)) {
            use_import = false;
            if (!CaptureScreen(r, rgb))
                return false;
        }
        steady = !last.empty() && rgb == last;
        last.swap(rgb);
    }
    if (!steady) {
        fprintf(stderr, "screenshot %s: the screen kept changing between captures\n", name);
        return false;
    }
    std::string png = EncodePng(r.right - r.left, r.bottom - r.top, last);
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    return fclose(file) == 0 && written;
}
