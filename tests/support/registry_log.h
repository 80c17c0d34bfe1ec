/* A log of the registry keys that the code under test opens or creates in
 * this process, with the access it asks for: how tests see that a key that
 * is only read is not opened for writing (the user's rights cannot be
 * lowered under Wine, so the refusal itself cannot be shown). */
#ifndef MIRABEAM_TEST_REGISTRY_LOG_H
#define MIRABEAM_TEST_REGISTRY_LOG_H

#include <windows.h>
#include <string>
#include <vector>

struct RegistryOpen {
    std::string key;  /* "HKLM\SOFTWARE\...", the full path also for subkeys of open keys */
    REGSAM access;
    bool create;      /* RegCreateKeyExA rather than RegOpenKeyExA */
    bool opened;
};

/* Logs from construction to destruction (one at a time). */
class RegistryLog {
public:
    RegistryLog();
    ~RegistryLog();
    const std::vector<RegistryOpen> &opens() const;
    /* The opens of keys whose full path starts with prefix (case-insensitive). */
    std::vector<RegistryOpen> opensUnder(const std::string &prefix) const;
    void clear();
};

/* "KEY_READ", "KEY_ALL_ACCESS", ... or the number, for messages. */
std::string AccessName(REGSAM access);

#endif
