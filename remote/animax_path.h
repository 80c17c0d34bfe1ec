/* The path rule of the Animax files. Needs no <windows.h>. */
#ifndef MIRABEAM_ANIMAX_PATH_H
#define MIRABEAM_ANIMAX_PATH_H

#include <stddef.h>

/* path with the text after its last backslash replaced by name; a path
 * without a backslash is copied unchanged. Returns 1 when there was a
 * backslash, 0 when the path was copied unchanged, -1 (and an empty out)
 * when the result does not fit in size bytes. */
int AnimaxPath(const char *path, const char *name, char *out, size_t size);

#endif
