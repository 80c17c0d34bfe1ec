/* Where the INI file lives: beside the executable, or, on Windows NT and
 * 2000 when the program's folder takes no new files (a normal user under
 * Program Files), in the user's own application-data folder. */
#ifndef MIRABEAM_INI_LOCATION_H
#define MIRABEAM_INI_LOCATION_H

#include <stddef.h>

/* 1 when a new file can be created in folder (tried with a temporary file
 * that is removed again). */
int FolderTakesFiles(const char *folder);

/* Builds the INI path for the executable at module_path into out. Windows
 * 9x, or a program folder that takes files: beside the executable. NT family
 * otherwise: "<application data>\Mirabeam\<name>.INI", the folder made when
 * missing and the file started as a copy of the one beside the executable
 * when that exists and the user's does not. Falls back to the path beside
 * the executable when the user's folder cannot be used. 0 when no path
 * fits. */
int ChooseIniPath(const char *module_path, int folder_takes_files, char *out, size_t size);

/* "<application data>\Mirabeam\<name>.INI" of the running user for the
 * executable at module_path, whether or not it exists; nothing is made.
 * 0 when there is no such folder or the path does not fit. */
int UserIniPath(const char *module_path, char *out, size_t size);

/* The running user's application-data folder; 0 when there is none. */
int AppDataFolder(char *out, size_t size);

#endif
