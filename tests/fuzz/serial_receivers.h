/* The seven serial receivers as the fuzz targets see them: packet length,
 * decoder (null: the first byte is the code) and the codes a decoder may
 * give, from each receiver's packet format. */
#ifndef MIRABEAM_FUZZ_SERIAL_RECEIVERS_H
#define MIRABEAM_FUZZ_SERIAL_RECEIVERS_H

#include "remote/remote_table.h"
#include "remote/serial_decoders.h"

struct SerialReceiver {
    const char *name;
    int packet_length;
    RemoteDecodeProc decode;
    int lowest, highest;  /* key codes */
    int never;            /* a code in between that never occurs, or -1 */
};

static const SerialReceiver SerialReceivers[] = {
    {"Tekram", 1, 0, 0, 255, -1},
    {"Miro", MIRO_PACKET, MiroDecode, 1, 255, -1},  /* 0 is the release: no key */
    {"Silitek", SILITEK_PACKET, SilitekDecode, 0, 63, -1},
    {"InterAct", INTERACT_PACKET, InterActDecode, 1, 20, -1},  /* pattern 0 is idle */
    {"Logitech", LOGITECH_PACKET, LogitechDecode, 0, 39, 32},
    {"RealMagic", REALMAGIC_PACKET, RealMagicDecode, 0, 39, 4},
    {"X10 native", X10_NATIVE_PACKET, X10NativeDecode, 0, 39, -1},
};
enum { SERIAL_RECEIVER_COUNT = sizeof SerialReceivers / sizeof SerialReceivers[0] };

inline bool CodeInRange(const SerialReceiver &r, int code)
{
    return code >= r.lowest && code <= r.highest && code != r.never;
}

#endif
