/* The text of an infrared code as the universal IR receiver reports it.
 * Needs no <windows.h>. */
#ifndef MIRABEAM_IRMAN_CODE_TEXT_H
#define MIRABEAM_IRMAN_CODE_TEXT_H

enum {
    IRMAN_PACKET = 6,
    IRMAN_CODE_DIGITS = 2 * IRMAN_PACKET,
    IRMAN_CODE_TEXT_SIZE = IRMAN_CODE_DIGITS + 1
};

/* Twelve hexadecimal digits, high nibble of each byte first, upper case,
 * trailing zero digits dropped. Returns the number of digits written (0 for
 * a packet of zero bytes, whose text is empty). */
int IrmanCodeText(const unsigned char *packet, char text[IRMAN_CODE_TEXT_SIZE]);

#endif
