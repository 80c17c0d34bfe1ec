/* Text rules that turn installer registry values into program paths. No
 * window system needed; every result is bounded by its buffer. */
#ifndef MIRABEAM_PLAYER_PATHS_H
#define MIRABEAM_PLAYER_PATHS_H

#include <stddef.h>

/* Copies text to out and cuts it at its first ';'. 0 if it does not fit. */
int CopyUpToSemicolon(const char *text, char *out, size_t size);

/* The text up to and including its last backslash (nothing when it has none),
 * followed by name. 0 if it does not fit. */
int ReplaceFileName(const char *path, const char *name, char *out, size_t size);

/* An open command: the text between a leading double quote and the next one
 * (or the end); without a leading quote the whole text. 0 if it does not fit. */
int CommandProgram(const char *command, char *out, size_t size);

/* The file named after " -f" that follows the first space of an uninstall
 * command: quoted (up to the next quote or the end) or unquoted (up to the
 * next space or the end). 0 when the first space is not followed by "-f",
 * or the file name does not fit. */
int UninstallFileOf(const char *command, char *out, size_t size);

#endif
