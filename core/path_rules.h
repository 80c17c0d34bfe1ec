/* Path and command-line rules that need no window system. */
#ifndef MIRABEAM_PATH_RULES_H
#define MIRABEAM_PATH_RULES_H

#include <stddef.h>

/* Appends a backslash (unless text already ends with one) and then name to
 * the text in buf. Returns 0 and leaves buf unchanged if it would not fit in
 * size bytes with its terminating zero. */
int AppendPathName(char *buf, size_t size, const char *name);

/* Builds the INI path from the executable's path: the last three characters
 * replaced by "INI". Returns 0 if the path is shorter than three characters
 * or does not fit. */
int IniPathFromModule(const char *module_path, char *out, size_t size);

/* Length of the folder part of a path (before its last backslash), or -1
 * when it has no backslash. */
int FolderLength(const char *path);

/* The argument of a command line: after the program name (quotes respected)
 * and the spaces that follow it. */
const char *CommandLineArgument(const char *command_line);

/* The Run value that starts program at logon: the path in double quotes
 * (it may hold spaces where the system keeps no short names), then
 * argument with a space before it. 0, and an empty out, when it does not
 * fit in size bytes. */
int BuildRunValue(const char *program, const char *argument, char *out, size_t size);

/* The program of a Run value that runs it with argument: the quoted form
 * that BuildRunValue writes, or the older unquoted one ("<path> <argument>").
 * The path goes to program (size bytes); 0 for any other value. */
int RunValueProgram(const char *value, const char *argument, char *program, size_t size);

/* The number of a second start's argument: n = n * 10 + (ch - '0') for every
 * character, in wrapping 32-bit unsigned arithmetic. */
unsigned int ArgumentNumber(const char *argument);

#endif
