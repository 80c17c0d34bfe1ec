/*
 * Both lengths are known before copying, so a result that is too long never leaves a cut path.
 */
#include "remote/animax_path.h"

#include <string.h>

int AnimaxPath(const char *path, const char *name, char *out, size_t size)
{
    const char *slash = strrchr(path, '\\');
    size_t keep = slash ? (size_t)(slash - path) + 1 : strlen(path);
    size_t add = slash ? strlen(name) : 0;
    if (size == 0)
        return -1;
    // The sum leaves out the terminating zero: 8 characters need size 9.
    if (keep + add >= size) {
        out[0] = 0;
        return -1;
    }
    memmove(out, path, keep);
    memcpy(out + keep, name, add);
    out[keep + add] = 0;
    return slash ? 1 : 0;
}
