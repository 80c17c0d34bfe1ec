/* The track's name in WinAmp's main window caption. WinAmp 2 writes
 * "<n>. <artist> - <title> - Winamp", with " [Stopped]" or " [Paused]" at
 * the end while it does not play; with nothing loaded it shows its own name.
 * Needs no <windows.h>. */
#ifndef MIRABEAM_WINAMP_CAPTION_H
#define MIRABEAM_WINAMP_CAPTION_H

/* Longest caption read for a turned ("scrolled") name. */
enum { WINAMP_CAPTION_MAX = 1024 };

/* Copies the name in caption (a C string, in the ANSI code page) into name,
 * cut to name_size - 1 characters and terminated; the list number, the
 * " - Winamp" and the state in brackets are left out, and so are spaces at
 * either end. Returns its length: 0 when the caption holds no name (empty,
 * only the program's name, or not WinAmp's form). A caption that WinAmp's
 * "scroll title in the taskbar" has turned round (the start moved to the
 * end behind a gap of spaces and "*", as "SOS - Winamp *** 5. ABBA - ")
 * gives the same whole name at every step, for captions up to
 * WINAMP_CAPTION_MAX characters. */
int WinAmpCaptionName(const char *caption, char *name, int name_size);

#endif
