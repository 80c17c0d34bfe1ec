/* Whole-file helpers for tests, and Unix paths (from the environment) as
 * Windows paths. */
#ifndef MIRABEAM_TEST_FILES_H
#define MIRABEAM_TEST_FILES_H

#include <string>

/* The file's bytes ("" if it cannot be read; *found says whether it could). */
std::string ReadWholeFile(const std::string &path, bool *found = 0);
/* Writes the bytes as the whole file; true when all were written. */
bool WriteWholeFile(const std::string &path, const std::string &content);
bool FileExists(const std::string &path);
/* A Unix path as Wine's Z: path; any other path as it is ("" for null). */
std::string WindowsPath(const char *path);

#endif
