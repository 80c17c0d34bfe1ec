/*
 * String work on the caller's own memory: the two builders check the size before they write, and
 * the parsers return a position inside the text, a length or a number.
 */
#include "core/path_rules.h"

#include <string.h>

int AppendPathName(char *buf, size_t size, const char *name)
{
    size_t len = strlen(buf);
    size_t name_len = strlen(name);
    int need_slash = (len == 0 || buf[len - 1] != '\\');
    // "C:\TEMP" and "A.DLL" need 7 + 1 + 5 + 1 = 14 bytes.
    if (len + (size_t)need_slash + name_len + 1 > size)
        return 0;
    if (need_slash)
        buf[len++] = '\\';
    memcpy(buf + len, name, name_len + 1);
    return 1;
}

int IniPathFromModule(const char *module_path, char *out, size_t size)
{
    size_t len = strlen(module_path);
    if (len < 3 || len + 1 > size)
        return 0;
    memcpy(out, module_path, len - 3);
    // Four bytes, so the terminating zero comes along.
    memcpy(out + len - 3, "INI", 4);
    return 1;
}

int FolderLength(const char *path)
{
    const char *slash = strrchr(path, '\\');
    return slash ? (int)(slash - path) : -1;
}

const char *CommandLineArgument(const char *command_line)
{
    const char *p = command_line;
    int in_quotes = 0;
    for (; *p; ++p) {
        // A space inside quotes does not end the program name. Without an argument the result
        // points at the terminating zero, not null.
        if (*p == '"')
            in_quotes = !in_quotes;
        else if (*p == ' ' && !in_quotes)
            break;
    }
    while (*p == ' ')
        ++p;
    return p;
}

unsigned int ArgumentNumber(const char *argument)
{
    unsigned int number = 0;
    // "12" gives 1, then 12; an empty argument gives 0.
    for (const unsigned char *p = (const unsigned char *)argument; *p; ++p)
        number = number * 10u + ((unsigned int)*p - (unsigned int)'0');
    return number;
}
