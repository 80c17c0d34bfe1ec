/*
 * Finds the manual's source and temporary copies and wraps the machine-wide Run value, which the
 * guard saves and clears on construction and puts back on destruction.
 */
#include "tests/pages/pages_files.h"

#include <stdio.h>
#include <stdlib.h>

#include "support/harness.h"

std::string SourceManualPath()
{
    return WindowsPath(getenv("MIRABEAM_SOURCE_DIR")) + "\\resources\\manual.htm";
}

std::string TempManualPath()
{
    char temp[MAX_PATH];
    DWORD len = GetTempPathA(sizeof temp, temp);
    std::string path(temp, len);
    // A failed GetTempPathA gives length 0, and the empty path then yields the bare file name.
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
    // Read before deleting, or the old value is lost; had_ tells a missing value from an empty
    // one.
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
    // A buffer too small returns the needed size, terminator included, so len >= sizeof out means
    // no usable path.
    if (len == 0 || len >= sizeof out)
        return "";
    return std::string(out, len);
}
