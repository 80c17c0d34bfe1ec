/*
 * Reads and writes whole files in binary mode, so no line ends are translated, and converts Unix
 * paths for Windows calls.
 */
#include "support/files.h"

#include <windows.h>
#include <stdio.h>

std::string ReadWholeFile(const std::string &path, bool *found)
{
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (found)
        *found = f != 0;
    if (!f)
        return out;
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

bool WriteWholeFile(const std::string &path, const std::string &content)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(content.data(), 1, content.size(), f) == content.size();
    // fclose comes first in the test: it runs even after a short write, and it can itself fail
    // while flushing buffered bytes.
    return fclose(f) == 0 && ok;
}

bool FileExists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WindowsPath(const char *path)
{
    std::string out = path ? path : "";
    if (out.empty() || out[0] != '/')
        return out;
    // "/tmp/a" becomes "Z:\tmp\a".
    out = "Z:" + out;
    for (char &c : out)
        if (c == '/')
            c = '\\';
    return out;
}
