/* The track's name in WinAmp's main window caption. WinAmp 2 writes
 * "<n>. <artist> - <title> - Winamp", with " [Stopped]" or " [Paused]" at
 * the end while it does not play; with nothing loaded it shows its own name.
 * Needs no <windows.h>. */
#ifndef MIRABEAM_WINAMP_CAPTION_H
#define MIRABEAM_WINAMP_CAPTION_H

/* Copies the name in caption (a C string, in the ANSI code page) into name,
 * cut to name_size - 1 characters and terminated; the list number, the
 * " - Winamp" and the state in brackets are left out, and so are spaces at
 * either end. Returns its length: 0 when the caption holds no name (empty,
 * only the program's name, or not WinAmp's form). A caption that WinAmp's
 * "scroll title in the taskbar" has turned round goes through
 * WinAmpUnscrollCaption first. */
int WinAmpCaptionName(const char *caption, char *name, int name_size);

/* WinAmp's "scroll title in the taskbar" rotates the caption one character
 * at a time, with " *** " between its end and its start:
 * "Title - Winamp *** 1. Artist - ". For a caption rotated so (one that
 * holds a run of three or more "*" and read from just after that run gives
 * a name), writes the caption it rotates into whole (terminated, without
 * spaces at either end) and returns 1. Otherwise, and when that caption
 * does not fit in whole_size, 0 and whole is empty. */
int WinAmpUnscrollCaption(const char *caption, char *whole, int whole_size);

/* 1 when caption holds WinAmp's " - Winamp" (read round from its end to its
 * start too) but does not end with it, the way a rotated caption does: the
 * name shown then stays as it is. */
int WinAmpCaptionRotated(const char *caption);

#endif
