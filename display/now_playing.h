/* What is playing, as the status sources last told it: for the status
 * display, the on-screen display and a paired web page. Read on demand.
 * Needs no <windows.h>. */
#ifndef MIRABEAM_NOW_PLAYING_H
#define MIRABEAM_NOW_PLAYING_H

/* Room for the playing time as "hh:mm:ss" and its terminator. */
enum { NOW_PLAYING_TIME_SIZE = 9 };

/* Who shows what is playing: one bit per reader. */
enum NowPlayingReader {
    NOW_PLAYING_FOR_STATUS_DISPLAY = 1, /* the LCD, while it runs            */
    NOW_PLAYING_FOR_OSD = 2,            /* the on-screen display, while shown */
    NOW_PLAYING_FOR_WEB = 4             /* a paired web page that is open     */
};

/* The player's status is read (every DISPLAY_POLL_MS) while at least one
 * reader wants it, and not at all while none does. A reader says
 * NowPlayingWant(its bit, 1) when it starts to show it and
 * NowPlayingWant(its bit, 0) when it stops; saying it twice changes
 * nothing. When the first reader comes, what was known before is forgotten;
 * for the on-screen display and the web page the status is then read at
 * once (the status display's first read comes after its first period, once
 * its port is up). Call on the interface thread (the thread of the main
 * window): a server thread posts its wish there, as the remote readers post
 * their keys. */
void NowPlayingWant(unsigned reader, int on);
/* The readers that want it now, as bits. */
unsigned NowPlayingWanted(void);

/* Copies the track's name (ANSI code page, control codes as "?", cut to
 * name_size - 1; "" for none) and the last playing time told, as "hh:mm:ss" ("" for none, also once
 * the player was told stopped), both
 * terminated. Returns 1 when there is a name or a time. Either buffer may
 * be null with its size 0. Thread-safe. Known only while a reader wants
 * it; the status display's start and stop forget both. */
int DisplayNowPlaying(char *name, int name_size, char *time, int time_size);

#endif
