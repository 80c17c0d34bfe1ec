#include "remote/remote_table.h"

#include "remote/animax.h"
#include "remote/fast_media.h"
#include "remote/irman.h"
#include "remote/irman_codes.h"
#include "remote/joystick.h"
#include "remote/key_names.h"
#include "remote/serial_decoders.h"
#include "remote/x10_software.h"

const char *const SerialPorts[] = {"COM1", "COM2", "COM3", "COM4", 0};
static const char *const x10Modes[] = {"PC", "WEB", "PHONE", "DVD", "CD", 0};
static const char *const animaxPorts[] = {"AUX2", 0};
static const char *const fastMediaPorts[] = {"Enabled", 0};
static const char *const joystickPorts[] = {"Joystick 1", "Joystick 2", 0};

enum { NO_PARITY = 0, ODD_PARITY = 1, EVEN_PARITY = 2 };

/* One row per remote type, in RemoteType order. A null callback means there
 * is nothing to do: no set-up, no tear-down, or the first byte is the code. */
RemoteEntry RemoteTable[REMOTE_TYPE_COUNT] = {
    {"Tekram AV-100", 9600, 8, NO_PARITY, 1, 0, 0, 0,
     TEKRAM_KEY_COUNT, TekramKeyNames, 0, SerialPorts, 0, 0, 0, 0},
    {"Miro MediaRemote", 1200, 7, NO_PARITY, MIRO_PACKET, 0, 0, MiroDecode,
     MIRO_KEY_COUNT, MiroKeyNames, 0, SerialPorts, 0, 0, 0, 0},
    {"Silitek SM-1000", 1200, 7, ODD_PARITY, SILITEK_PACKET, 0, 0, SilitekDecode,
     SILITEK_KEY_COUNT, SilitekKeyNames, 0, SerialPorts, 0, 0, 0, 0},
    {"X10 MouseRemote", 0, 0, 0, 0, X10Setup, X10Restore, 0,
     X10_KEY_COUNT, X10KeyNames, 0, x10Modes, 0, 0, 0, 0},
    {"Animax Multimedia Magic", 0, 0, 0, 0, AnimaxSetup, 0, 0,
     ANIMAX_KEY_COUNT, AnimaxKeyNames, 0, animaxPorts, 0, 0, 0, 0},
    {"Packard Bell Fast Media", 0, 0, 0, 0, FastMediaAttach, FastMediaDetach, 0,
     FAST_MEDIA_KEY_COUNT, FastMediaKeyNames, 0, fastMediaPorts, 0, 0, 0, 0},
    {"Universal IR Receiver", 9600, 8, NO_PARITY, IRMAN_PACKET, IrmanOpen, IrmanClose, IrmanDecode,
     0, 0, IrmanKeyName, SerialPorts, 0, 0, 0, 0},
    {"InterAct Web Remote", 2400, 7, NO_PARITY, INTERACT_PACKET, 0, 0, InterActDecode,
     INTERACT_KEY_COUNT, InterActKeyNames, 0, SerialPorts, 0, 0, 0, 0},
    {"Joysticks", 0, 0, 0, 0, JoystickOpen, JoystickClose, 0,
     0, 0, JoystickKeyName, joystickPorts, 0, 0, 0, 0},
    {"Logitech AST Remote", 1200, 8, EVEN_PARITY, LOGITECH_PACKET, 0, 0, LogitechDecode,
     LOGITECH_KEY_COUNT, LogitechKeyNames, 0, SerialPorts, 0, 0, 0, 0},
    {"RealMagic Remote Control", 1200, 8, NO_PARITY, REALMAGIC_PACKET, 0, 0, RealMagicDecode,
     REALMAGIC_KEY_COUNT, RealMagicKeyNames, 0, SerialPorts, 0, 0, 0, 0},
    {"X10 MouseRemote (Native)", 1200, 7, NO_PARITY, X10_NATIVE_PACKET, 0, 0, X10NativeDecode,
     X10_NATIVE_KEY_COUNT, X10NativeKeyNames, 0, SerialPorts, 0, 0, 0, 0},
};

int RemotePortCount(const char *const *ports)
{
    int count = 0;
    while (ports && ports[count])
        ++count;
    return count;
}

RemoteEntry *RemoteRow(int type)
{
    return type >= 0 && type < REMOTE_TYPE_COUNT ? &RemoteTable[type] : 0;
}

const char *RemoteKeyName(int type, int code)
{
    const RemoteEntry *row = RemoteRow(type);
    if (!row)
        return "";
    if (row->key_count == 0) {
        const char *name = row->key_name ? row->key_name(code) : 0;
        return name ? name : "";
    }
    if (code < 0 || code >= row->key_count || !row->key_names)
        return "";
    return row->key_names[code];
}
