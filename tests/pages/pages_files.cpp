/*
 * Reads whole files, works out where the manual lies in the source tree and in the temporary
 * folder, and handles the Run value under HKEY_LOCAL_MACHINE. RunValueGuard ties the registry
 * helpers together: its constructor saves and removes the value, its destructor restores it or
 * removes what the test left.
 */
#include "tests/pages/pages_files.h"

#include <stdio.h>
#include <stdlib.h>

#include "support/harness.h"

std::string ReadWholeFile(const std::string &path, bool *found)
{
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (found)
        *found = f != 0;
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

bool FileExists(const std::string &path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string SourceManualPath()
{
    const char *source = getenv("MIRABEAM_SOURCE_DIR");
    std::string path = source ? source : "";
    // For example, /src/app becomes Z:\src\app\resources\manual.htm in the end.
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path + "\\resources\\manual.htm";
}

std::string TempManualPath()
{
    char temp[MAX_PATH];
    DWORD len = GetTempPathA(sizeof temp, temp);
    std::string path(temp, len);
    if (!path.empty() && path[path.size() - 1] != '\\')
        path += '\\';
    return path + "MIRABEAM.HTM";
}

std::string RunValue(bool *found)
{
    return GetRegString(HKEY_LOCAL_MACHINE, TEST_RUN_KEY, TEST_RUN_VALUE, found);
}

void DeleteRunValue()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, TEST_RUN_KEY, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, TEST_RUN_VALUE);
    RegCloseKey(key);
}

RunValueGuard::RunValueGuard() : had_(false)
{
    // Read before the removal: afterwards there is nothing left to restore from.
    old_ = RunValue(&had_);
    DeleteRunValue();
}

RunValueGuard::~RunValueGuard()
{
    if (had_)
        SetRegString(HKEY_LOCAL_MACHINE, TEST_RUN_KEY, TEST_RUN_VALUE, old_.c_str());
    else
        DeleteRunValue();
}

std::string ShortPath(const std::string &path)
{
    char out[MAX_PATH];
    DWORD len = GetShortPathNameA(path.c_str(), out, sizeof out);
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means out holds no path.
    if (len == 0 || len >= sizeof out)
        return "";
    return std::string(out, len);
}
