/*
 * Each function finds where a stretch of text starts and how long it is before anything is
 * written. CopyPart then checks the room for three of them, while ReplaceFileName joins two
 * stretches and checks for itself. A result that does not fit leaves out untouched.
 */
#include "players/player_paths.h"

#include <string.h>

/* Copies length characters of text and a terminating zero, if they fit. */
static int CopyPart(const char *text, size_t length, char *out, size_t size)
{
    if (length + 1 > size)
        return 0;
    memmove(out, text, length);
    out[length] = 0;
    return 1;
}

int CopyUpToSemicolon(const char *text, char *out, size_t size)
{
    // Without a semicolon strcspn stops at the terminating zero, so the whole text is copied.
    return CopyPart(text, strcspn(text, ";"), out, size);
}

int ReplaceFileName(const char *path, const char *name, char *out, size_t size)
{
    const char *slash = strrchr(path, '\\');
    // Counts the backslash too: "C:\A\b.exe" has its last one at index 4, so 5 characters stay.
    size_t folder = slash ? (size_t)(slash - path) + 1 : 0;
    size_t name_length = strlen(name);
    if (folder + name_length + 1 > size)
        return 0;
    memmove(out, path, folder);
    memcpy(out + folder, name, name_length + 1);
    return 1;
}

int CommandProgram(const char *command, char *out, size_t size)
{
    if (command[0] != '"')
        return CopyPart(command, strlen(command), out, size);
    const char *start = command + 1;
    return CopyPart(start, strcspn(start, "\""), out, size);
}

int UninstallFileOf(const char *command, char *out, size_t size)
{
    const char *p = command + strcspn(command, " ");
    // The tests stop at the first mismatch, so a command that ends early is not read past its
    // zero.
    if (p[0] != ' ' || p[1] != '-' || p[2] != 'f')
        return 0;
    p += 3;
    if (*p == '"') {
        ++p;
        return CopyPart(p, strcspn(p, "\""), out, size);
    }
    return CopyPart(p, strcspn(p, " "), out, size);
}
