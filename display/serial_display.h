/* The status text on a serial character module (Matrix Orbital command
 * set) on COM1..COM4. A writer thread of its own owns the port: the user-
 * interface thread only hands it the newest wanted text and never waits for
 * the port. A lost port (a USB adapter pulled out) is opened again after
 * about a second and then every few seconds, without a word, and the module
 * is started and drawn in full once it is back. */
#ifndef MIRABEAM_SERIAL_DISPLAY_H
#define MIRABEAM_SERIAL_DISPLAY_H

#include "display/text_model.h"

/* After a lost port: the first try to open it again, then the others. */
enum { SERIAL_REOPEN_FIRST_MS = 1000, SERIAL_REOPEN_EVERY_MS = 3000 };
/* A stop gives a pending write and the module's clear and backlight-off
 * this long, and waits for the thread at most the limit. */
enum { SERIAL_STOP_WRITE_MS = 300, SERIAL_STOP_LIMIT_MS = 2000 };

/* Starts the writer for COM<com> (1..4) at baud with the geometry of text,
 * showing the track's name on line name_line (-1: none, display/marquee.h);
 * the port is opened by the thread. 1 when the thread runs. */
int SerialDisplayStart(int com, unsigned baud, const LcdText *text, int name_line);
/* Hands the wanted text of text to the writer (LcdDisplay.hand_over). The
 * newest text wins: texts handed over while a write is under way replace
 * one another. */
void SerialDisplayHandOver(const LcdText *text);
/* Clears the module and switches its backlight off (bounded), ends the
 * retries and closes the port. */
void SerialDisplayStop(void);

#endif
