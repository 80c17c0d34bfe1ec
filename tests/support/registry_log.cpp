/*
 * Records registry opens and creates by putting logging functions in place of two advapi32 imports
 * while a RegistryLog exists. Each replacement calls the system function first, then stores the
 * path, access and outcome, and returns the result unchanged. Paths of opened handles are
 * remembered so that later opens relative to them can be written in full. The records are shared
 * file-wide, and constructing a RegistryLog empties them.
 */
#include "support/registry_log.h"

#include <stdio.h>
#include <string.h>

#include <map>

#include "support/import_patch.h"

typedef LONG(WINAPI *OpenProc)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
typedef LONG(WINAPI *CreateProc)(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM,
                                 LPSECURITY_ATTRIBUTES, PHKEY, LPDWORD);

static OpenProc systemOpen;
static CreateProc systemCreate;
static std::vector<RegistryOpen> logged;
static std::map<HKEY, std::string> openedPaths;

// Builds a readable path from a root and subkey. After "Software" is opened under HKLM, opening
// "Test" through that handle gives "HKLM\Software\Test". A handle not seen before shows as
// "<key>", and a null or empty subkey adds nothing.
static std::string PathOf(HKEY root, LPCSTR subkey)
{
    std::string path;
    if (root == HKEY_LOCAL_MACHINE)
        path = "HKLM";
    else if (root == HKEY_CURRENT_USER)
        path = "HKCU";
    else if (root == HKEY_CLASSES_ROOT)
        path = "HKCR";
    else if (root == HKEY_USERS)
        path = "HKU";
    else {
        std::map<HKEY, std::string>::iterator known = openedPaths.find(root);
        path = known != openedPaths.end() ? known->second : "<key>";
    }
    if (subkey && *subkey)
        path += std::string("\\") + subkey;
    return path;
}

static LONG WINAPI LoggedOpen(HKEY root, LPCSTR subkey, DWORD options, REGSAM access, PHKEY out)
{
    LONG rc = systemOpen(root, subkey, options, access, out);
    std::string path = PathOf(root, subkey);
    logged.push_back({path, access, false, rc == ERROR_SUCCESS});
    // Only a successful open yields a handle to remember. Windows may reuse the value of a closed
    // handle, and the assignment then replaces the old path.
    if (rc == ERROR_SUCCESS)
        openedPaths[*out] = path;
    return rc;
}

static LONG WINAPI LoggedCreate(HKEY root, LPCSTR subkey, DWORD reserved, LPSTR klass,
                                DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                                PHKEY out, LPDWORD disposition)
{
    LONG rc = systemCreate(root, subkey, reserved, klass, options, access, security, out,
                           disposition);
    std::string path = PathOf(root, subkey);
    // The true marks a create call, even when the key already existed and was only opened.
    logged.push_back({path, access, true, rc == ERROR_SUCCESS});
    if (rc == ERROR_SUCCESS)
        openedPaths[*out] = path;
    return rc;
}

RegistryLog::RegistryLog()
{
    logged.clear();
    openedPaths.clear();
    // The returned pointer is needed twice: to forward calls and to restore the import later.
    systemOpen = (OpenProc)ReplaceImport("advapi32.dll", "RegOpenKeyExA", (void *)LoggedOpen);
    systemCreate =
        (CreateProc)ReplaceImport("advapi32.dll", "RegCreateKeyExA", (void *)LoggedCreate);
}

RegistryLog::~RegistryLog()
{
    RestoreImport((void *)LoggedOpen, (void *)systemOpen);
    RestoreImport((void *)LoggedCreate, (void *)systemCreate);
}

const std::vector<RegistryOpen> &RegistryLog::opens() const { return logged; }

// Compares text without regard to case, not whole key names: "hklm\soft" also finds
// "HKLM\Software".
std::vector<RegistryOpen> RegistryLog::opensUnder(const std::string &prefix) const
{
    std::vector<RegistryOpen> found;
    for (const RegistryOpen &open : logged)
        if (open.key.size() >= prefix.size() &&
            _strnicmp(open.key.c_str(), prefix.c_str(), prefix.size()) == 0)
            found.push_back(open);
    return found;
}

// Keeps the handle paths, so keys opened before the clear still give full paths afterwards.
void RegistryLog::clear() { logged.clear(); }

std::string AccessName(REGSAM access)
{
    // Only exact masks get a name. KEY_READ combined with another flag, such as 0x100, falls
    // through and prints as "0x20119".
    switch (access) {
    case KEY_READ: return "KEY_READ";
    case KEY_QUERY_VALUE: return "KEY_QUERY_VALUE";
    case KEY_ALL_ACCESS: return "KEY_ALL_ACCESS";
    case KEY_WRITE: return "KEY_WRITE";
    case KEY_SET_VALUE: return "KEY_SET_VALUE";
    }
    char text[16];
    snprintf(text, sizeof text, "0x%lx", (unsigned long)access);
    return text;
}
