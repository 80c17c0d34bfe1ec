/* The places where a user's settings may be: the INI file beside the
 * program and, on the NT family, one in each profile's application-data
 * folder. Needs no <windows.h>. */
#ifndef MIRABEAM_INI_PLACES_H
#define MIRABEAM_INI_PLACES_H

#include <stddef.h>

#define INI_PLACE_FOLDER "Mirabeam"
/* The application-data folder below a profile on NT 4, 2000 and XP. */
#define INI_PLACE_OLD_APPDATA "Application Data"

enum { INI_PLACE_PATH_SIZE = 260, INI_PLACES_MAX = 64 };

/* The part of path below folder: 1 and the rest in out (size bytes) when
 * path is folder, a backslash and a name or more (letters compared without
 * case, a backslash ending folder allowed); else 0 and out empty. */
int PathBelowFolder(const char *folder, const char *path, char *out, size_t size);

/* "<profile>\<appdata>\Mirabeam\<ini name>" into out; 0 (out empty) when
 * a part is empty or it does not fit. */
int ProfileIniPath(const char *profile, const char *appdata, const char *ini_name, char *out,
                   size_t size);

/* Paths in the order found, each once (compared without case). */
struct IniPlaces {
    int count;
    int missed;  /* paths that did not fit: some place was not looked at */
    char paths[INI_PLACES_MAX][INI_PLACE_PATH_SIZE];
};

/* Adds path unless the set holds it. 1 added, 0 held already, -1 when it
 * is empty, too long or the set is full (counted in missed). */
int AddIniPlace(IniPlaces *places, const char *path);

#endif
