/* What is playing, as the status sources last told the status display:
 * for the on-screen display. Thread-safe. Needs no <windows.h>. */
#ifndef MIRABEAM_NOW_PLAYING_H
#define MIRABEAM_NOW_PLAYING_H

/* Room for the playing time as "hh:mm:ss" and its terminator. */
enum { NOW_PLAYING_TIME_SIZE = 9 };

/* Copies the track's name (ANSI code page, control codes as "?", cut to
 * name_size - 1; "" for none) and the last playing time told, as "hh:mm:ss" ("" for none), both
 * terminated. Returns 1 when there is a name or a time. Either buffer may
 * be null with its size 0. Known only while the status display runs: its
 * start and stop forget both. */
int DisplayNowPlaying(char *name, int name_size, char *time, int time_size);

#endif
