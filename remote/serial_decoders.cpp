/*
 * Each decoder checks the framing bytes at the given position, then turns the key byte or movement
 * into a small code that is an index into the receiver's list of key names. A failed check gives
 * DECODE_NOT_PACKET, while a well-formed packet that names no key gives DECODE_NO_KEY. Only the
 * Silitek decoder keeps state between calls, so its packets must be passed in order of arrival.
 */
#include "remote/serial_decoders.h"

/* Miro MediaRemote: 40 00 00 key; key 0 is the release packet. */
int MiroDecode(const unsigned char *p)
{
    if (p[0] != 0x40 || p[1] != 0 || p[2] != 0)
        return DECODE_NOT_PACKET;
    return p[3] ? (int)p[3] : (int)DECODE_NO_KEY;
}

/* Silitek SM-1000: key packets "?", "1" or "*" + key + check byte, and
 * serial-mouse style packets whose buttons and movement become keys. */
static unsigned silitekButtons;

void SilitekDecoderReset(void) { silitekButtons = 0; }

enum {
    SILITEK_L = 32, SILITEK_R = 33, SILITEK_LEFT = 34, SILITEK_RIGHT = 35,
    SILITEK_UP = 36, SILITEK_DOWN = 37
};

/* One axis as a 6-bit two's-complement count with a dead zone of -4..+4. */
static int SilitekAxis(unsigned value, int positive, int negative)
{
    // 5 to 0x1F is +5..+31 and 0x20 to 0x3B is -32..-5; for example 0x3B is 59 - 64 = -5. The
    // values 0x3C to 0x3F are -4..-1 and count as no movement.
    if (value >= 5 && value <= 0x1F)
        return positive;
    if (value >= 0x20 && value <= 0x3B)
        return negative;
    return 0;
}

int SilitekDecode(const unsigned char *p)
{
    unsigned b0 = p[0];
    if (b0 == 0x3F || b0 == 0x31 || b0 == 0x2A) {
        unsigned b1 = p[1], b2 = p[2];
        // The check byte is the key byte with its low six bits inverted, and both have bit 6 set:
        // 3F 41 7E passes because 0x41 ^ 0x7E is 0x3F, and gives key 1.
        if (!(b2 & 0x40) || (b1 ^ b2) != 0x3F)
            return DECODE_NOT_PACKET;
        return b0 == 0x3F ? (int)(b1 & 0x3F) : DECODE_NO_KEY;
    }
    if ((b0 & 0x7C) != 0x7C)
        return DECODE_NOT_PACKET;
    unsigned b1 = p[1], b2 = p[2];
    if ((b1 & 0x40) || (b2 & 0x40))
        return DECODE_NOT_PACKET;
    // Only a button that was up in the last mouse packet counts, so holding it gives one code and
    // later packets can report movement. The new state is stored before the returns below, or a
    // held button would repeat.
    unsigned pressed = b0 & 3 & ~silitekButtons;
    silitekButtons = b0 & 3;
    if (pressed & 2)
        return SILITEK_L;
    if (pressed & 1)
        return SILITEK_R;
    // Sideways movement wins; the vertical axis is read only when the first lies in the dead zone.
    int code = SilitekAxis(b1, SILITEK_RIGHT, SILITEK_LEFT);
    if (!code)
        code = SilitekAxis(b2, SILITEK_DOWN, SILITEK_UP);
    return code ? code : DECODE_NO_KEY;
}

/* InterAct Web Remote: one 6-byte pattern per key; pattern 0 is idle. */
static const unsigned char interActPatterns[][INTERACT_PACKET] = {
    {0x40, 0, 0, 0, 0, 0},    {0x40, 0, 0, 0, 0x20, 0}, {0x40, 0, 0, 0, 0x10, 0},
    {0x40, 0, 0, 0, 0x08, 0}, {0x40, 0, 0, 0, 0, 0x04}, {0x40, 0, 0, 0, 0, 0x02},
    {0x40, 0, 0, 0, 0, 0x01}, {0x40, 0, 0, 0, 0, 0x20}, {0x40, 0, 0, 0, 0, 0x10},
    {0x40, 0, 0, 0, 0, 0x08}, {0x40, 0, 0, 0x04, 0, 0}, {0x40, 0, 0, 0x02, 0, 0},
    {0x40, 0, 0, 0x01, 0, 0}, {0x40, 0, 0, 0x20, 0, 0}, {0x40, 0, 0, 0x10, 0, 0},
    {0x40, 0, 0, 0x08, 0, 0}, {0x40, 0, 0, 0, 0x04, 0}, {0x40, 0, 0, 0, 0x02, 0},
    {0x40, 0, 0, 0, 0x01, 0}, {0x60, 0, 0, 0, 0, 0},    {0x50, 0, 0, 0, 0, 0},
};

int InterActDecode(const unsigned char *p)
{
    const int count = sizeof interActPatterns / sizeof interActPatterns[0];
    // The row number is the key code. All six bytes must match, so two key bits set together, as
    // in 40 00 00 00 30 00, are not a packet.
    for (int code = 0; code < count; ++code) {
        int i = 0;
        while (i < INTERACT_PACKET && p[i] == interActPatterns[code][i])
            ++i;
        if (i == INTERACT_PACKET)
            return code == 0 ? DECODE_NO_KEY : code;
    }
    return DECODE_NOT_PACKET;
}

/* Logitech AST Remote: one byte per event. */
int LogitechDecode(const unsigned char *p)
{
    unsigned b0 = p[0];
    if (b0 == 0x39 || b0 == 0x3A)
        return (int)b0 - 0x18;
    // Adding 1 before dropping two bits centres each direction on its nibble: F, 0, 1 and 2 give
    // 36 (Up), 3 to 6 give 37 (Right). So 0x43 becomes 0x44, then 4 >> 2 = 1, code 37.
    if (b0 & 0x40)
        return 36 + (int)(((b0 + 1) & 0x0F) >> 2);
    if (b0 == 0x38 || b0 == 0xA0 || b0 == 0xAA)
        return DECODE_NO_KEY;
    if (b0 < 0x20 || b0 == 0x23)
        return (int)b0;
    return DECODE_NOT_PACKET;
}

/* RealMagic Remote Control: 83 key key. */
int RealMagicDecode(const unsigned char *p)
{
    unsigned b1 = p[1];
    if (p[0] != 0x83 || b1 != p[2])
        return DECODE_NOT_PACKET;
    switch (b1) {
    case 0x0D: case 0x11: case 0x15: case 0x19: case 0x21: case 0x25:
        // These bytes lie on a grid of step 4 from 0x0D, so 0x21 gives 20 >> 2 = 5. The range
        // further down continues at 8, for 0x8D.
        return (int)(b1 - 0x0D) >> 2;
    case 0xBE:
        return 7;
    }
    if (b1 >= 0x8D && b1 <= 0xAC)
        return (int)b1 - 0x85;
    return DECODE_NO_KEY;
}

/* X10 MouseRemote read directly: serial-mouse framing; Y = 0x7F marks a key
 * whose byte is X. */
static const unsigned char x10KeyBytes[] = {
    0x0F, 0x2B, 0xAB, 0x8B, 0xCB, 0x4B, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4A, 0x6B, 0x06, 0x07, 0x02, 0x03, 0x05, 0x5D,
    0x5C, 0x0D, 0x0E, 0x1C, 0x1D, 0x93, 0x6D, 0xFF, 0x4E, 0x4F,
};

enum {
    X10_LEFT = 34, X10_RIGHT = 35, X10_UP = 36, X10_DOWN = 37,
    X10_LEFT_BUTTON = 38, X10_RIGHT_BUTTON = 39
};

int X10NativeDecode(const unsigned char *p)
{
    unsigned b0 = p[0], b1 = p[1], b2 = p[2];
    if (!(b0 & 0x40) || (b1 & 0x40) || (b2 & 0x40))
        return DECODE_NOT_PACKET;
    signed char x = (signed char)(unsigned char)(((b0 & 0x03) << 6) + b1);
    signed char y = (signed char)(unsigned char)(((b0 & 0x0C) << 4) + b2);
    // This test must precede buttons and movement: 44 0F 3F gives x = 0x0F and y = 0x7F, which is
    // key 0, but would otherwise read as a move to the right.
    if (y == 0x7F) {
        for (unsigned i = 0; i < sizeof x10KeyBytes; ++i)
            if (x10KeyBytes[i] == (unsigned char)x)
                return (int)i;
        return DECODE_NO_KEY;
    }
    if (b0 & 0x20)
        return X10_LEFT_BUTTON;
    if (b0 & 0x10)
        return X10_RIGHT_BUTTON;
    if (x < 0)
        return X10_LEFT;
    if (x > 0)
        return X10_RIGHT;
    if (y < 0)
        return X10_UP;
    if (y > 0)
        return X10_DOWN;
    return DECODE_NO_KEY;
}
