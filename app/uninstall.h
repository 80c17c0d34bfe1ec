/* "mirabeam.exe uninstall": puts back what the program changed in other
 * makers' settings, for every user whose kept originals can be read. */
#ifndef MIRABEAM_UNINSTALL_H
#define MIRABEAM_UNINSTALL_H

/* Exit code bits, which the setup script's uninstaller knows: originals of
 * other programs' settings are still kept; the Dxr2 could not be set back
 * to the disc's frame rate. */
enum { UNINSTALL_ORIGINALS_KEPT = 2, UNINSTALL_DXR2_FORCED = 4 };

/* Looks at the INI file beside the executable at module_path and, on the
 * NT family, at the one in every profile's application-data folder: X10
 * originals of the running user's files go back into the running user's
 * settings, those of another profile stay kept; every file's Animax
 * records go back, and the Animax files that no readable record names lose
 * the switch (none when some place could not be read). The Dxr2 frame
 * rate goes back to the disc's. The outcome goes to the standard output
 * when there is one and, unless quiet, into a message box. Returns the
 * exit code. */
int RunUninstall(const char *module_path, int quiet);

#endif
