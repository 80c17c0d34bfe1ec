/* File and registry helpers shared by the Program and About page tests. */
#ifndef MIRABEAM_TEST_PAGES_FILES_H
#define MIRABEAM_TEST_PAGES_FILES_H

#include <windows.h>
#include <string>

#include "support/files.h"

#define TEST_RUN_KEY "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"
#define TEST_RUN_VALUE "Mirabeam"

/* resources/manual.htm of the source tree (from MIRABEAM_SOURCE_DIR). */
std::string SourceManualPath();
/* The temporary folder's MIRABEAM.HTM, as the program names it. */
std::string TempManualPath();

/* The Run value "Mirabeam": read, and removed. */
std::string RunValue(bool *found);
void DeleteRunValue();

/* Keeps whatever Run value existed, starts the test without one, and puts
 * the old state back afterwards. */
class RunValueGuard {
public:
    RunValueGuard();
    ~RunValueGuard();

private:
    bool had_;
    std::string old_;
};

/* Short (8.3) form of a path, as the system gives it. */
std::string ShortPath(const std::string &path);

#endif
