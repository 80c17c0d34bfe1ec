/* Packet decoders of the serial IR receivers. Each takes the start of a
 * packet of its receiver's length and returns a key code >= 0, -1 (not a
 * packet at this position) or -2 (a valid packet without a key). None reads
 * past its packet length. */
#ifndef MIRABEAM_SERIAL_DECODERS_H
#define MIRABEAM_SERIAL_DECODERS_H

enum { DECODE_NOT_PACKET = -1, DECODE_NO_KEY = -2 };

enum {
    MIRO_PACKET = 4,
    SILITEK_PACKET = 3,
    INTERACT_PACKET = 6,
    LOGITECH_PACKET = 1,
    REALMAGIC_PACKET = 3,
    X10_NATIVE_PACKET = 3
};

int MiroDecode(const unsigned char *packet);
int SilitekDecode(const unsigned char *packet);
int InterActDecode(const unsigned char *packet);
int LogitechDecode(const unsigned char *packet);
int RealMagicDecode(const unsigned char *packet);
int X10NativeDecode(const unsigned char *packet);

/* The Silitek decoder remembers the mouse buttons of the last mouse packet;
 * this forgets them (both up), as at program start. */
void SilitekDecoderReset(void);

#endif
