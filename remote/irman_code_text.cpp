/*
 * Writes every digit, then cuts the text after the last nonzero one.
 */
#include "remote/irman_code_text.h"

int IrmanCodeText(const unsigned char *packet, char text[IRMAN_CODE_TEXT_SIZE])
{
    static const char hex[] = "0123456789ABCDEF";
    int length = 0;
    for (int i = 0; i < IRMAN_CODE_DIGITS; ++i) {
        unsigned digit = (i & 1) ? packet[i / 2] & 0x0F : packet[i / 2] >> 4;
        text[i] = hex[digit];
        // Inner zeros survive: 10 20 00 00 00 00 gives "102".
        if (digit != 0)
            length = i + 1;
    }
    text[length] = 0;
    return length;
}
