/*
 * Builds a repeatable fake driver folder: the fixed-seed generator makes the same filler bytes on
 * every run, and known patterns or marks are laid over or between them. The constructor fills the
 * folder and the registry through the TestInstall it keeps a reference to, which must therefore
 * outlive the object. Later changes and reads work on the same path.
 */
#include "support/encore_driver_folder.h"

#include <windows.h>

#include "support/harness.h"

// Each row is exactly full, with no terminating zero, so it must be copied with an explicit length
// of 10.
static const char kPatterns[3][10] = {
    {'\x66', '\x89', '\x41', '\x20', '\x83', '\xEC', '\x10', '\x83', '\xF8', '\x01'},
    {'\x66', '\x89', '\x41', '\x18', '\x83', '\xEC', '\x10', '\x83', '\xF8', '\x01'},
    {'\x66', '\x89', '\x41', '\x16', '\x83', '\xEC', '\x10', '\x83', '\xF8', '\x01'},
};

/* Filler that can never hold a pattern: no byte 0x66. */
static std::string Filler(size_t n, unsigned seed)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps, and bits 16 to 23 are taken because the low bits of such a
        // generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        char c = (char)(seed >> 16);
        out += c == '\x66' ? '\x67' : c;
    }
    return out;
}

std::string CreativeLibraryImage(int pattern, const std::string &after, size_t lead, size_t trail)
{
    // With the default lead of 4096 the pattern starts at offset 4098, after "MZ" and the filler,
    // and the variant bytes at 4108. With pattern -1 those bytes still follow the lead.
    std::string out = "MZ" + Filler(lead, 7);
    if (pattern >= 0 && pattern < 3)
        out.append(kPatterns[pattern], 10);
    return out + after + Filler(trail, 11);
}

std::string BoardMicrocode()
{
    return "board microcode stand-in\r\n" + Filler(5000, 3);
}

bool LooksLikeMicrocodeImage(const std::string &bytes)
{
    // The size is tested first because compare() throws when the offset lies past the end of the
    // string.
    return bytes.size() == TEST_MICROCODE_SIZE &&
           bytes.compare(TEST_MICROCODE_VERSION_OFFSET, 20, "30Sep98/16312.21CUBE") == 0;
}

std::string TestMicrocodeImage()
{
    std::string out;
    unsigned seed = 1;
    while (out.size() < TEST_MICROCODE_SIZE) {
        seed = seed * 1103515245u + 12345u;
        out += (char)((seed >> 16) & 0xFF);
    }
    static const char mark[] = "Mirabeam test microcode image: not for a decoder board\r\n";
    // Both replacements put in as many bytes as they take out, so the size stays at
    // TEST_MICROCODE_SIZE and the version mark at its offset.
    out.replace(0, sizeof mark - 1, mark);
    out.replace(TEST_MICROCODE_VERSION_OFFSET, 20, "30Sep98/16312.21CUBE");
    return out;
}

EncoreDriverFolder::EncoreDriverFolder(TestInstall &install, const std::string &path,
                                       const std::string &library)
    : install_(install), path_(path)
{
    InstallCreativeDriverSet(install, "Encore", path, true);
    write("DVD1.UX", BoardMicrocode());
    write("CTMPGHAL.DLL", library);
    /* Files the program may leave behind, removed with the install. */
    install.writeFile(file("FIRMWARE.OLD"), "");
    remove("FIRMWARE.OLD");
    setCroppings("0 0 720 480", "0 0 720 576");
}

std::string EncoreDriverFolder::read(const char *name, bool *exists) const
{
    HANDLE f = CreateFileA(file(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                           OPEN_EXISTING, 0, 0);
    // Any failure to open counts as absent, including a file that another process holds without
    // sharing.
    if (exists)
        *exists = f != INVALID_HANDLE_VALUE;
    if (f == INVALID_HANDLE_VALUE)
        return "";
    std::string out;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, 0) && got)
        out.append(buf, got);
    CloseHandle(f);
    return out;
}

void EncoreDriverFolder::write(const char *name, const std::string &bytes)
{
    install_.writeFile(file(name), bytes);
}

void EncoreDriverFolder::remove(const char *name)
{
    DeleteFileA(file(name).c_str());
}

void EncoreDriverFolder::setCroppings(const std::string &ntsc, const std::string &pal)
{
    install_.setString(HKEY_LOCAL_MACHINE, TEST_CROPPINGS_KEY, "MPEG_NTSC", ntsc);
    install_.setString(HKEY_LOCAL_MACHINE, TEST_CROPPINGS_KEY, "MPEG_PAL", pal);
}

std::string EncoreDriverFolder::cropping(const char *name) const
{
    // A missing key, a missing value and an empty value all give "".
    return GetRegString(HKEY_LOCAL_MACHINE, TEST_CROPPINGS_KEY, name);
}

void EncoreDriverFolder::removeCroppings()
{
    DeleteRegTree(HKEY_LOCAL_MACHINE, TEST_CROPPINGS_KEY);
}
