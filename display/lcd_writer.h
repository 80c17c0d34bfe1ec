/* The writer thread of the HD44780 on the parallel port: once the display
 * is started, it owns the port. The user-interface thread hands it the
 * newest wanted text (LcdDisplay.hand_over) and never waits for the
 * display; the thread also steps the name's marquee. */
#ifndef MIRABEAM_LCD_WRITER_H
#define MIRABEAM_LCD_WRITER_H

#include "display/text_model.h"

/* A stop waits for the thread at most this long. */
enum { LCD_WRITER_STOP_LIMIT_MS = 2000 };

/* Starts the thread for the display that Lcd describes (started and
 * cleared), with the name on line name_line (-1: none). 1 when it runs. */
int LcdWriterStart(int name_line);
void LcdWriterHandOver(const LcdText *text);
/* Asks the thread to end and waits for it at most wait_ms; 1 when it has
 * ended (or none runs) and the port is free again. A thread that has not
 * ended yet keeps the port and stays the writer: a later call waits for it
 * again, and no new thread starts before it has ended. */
int LcdWriterStop(unsigned wait_ms);

#endif
