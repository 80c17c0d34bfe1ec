/*
 * Describes each remote type as a row of data, so that shared code can open it, read it and name
 * its keys. The type number indexes both RemoteTable and RemoteStates: the row is constant, while
 * the state holds what changes as the remote is opened and closed. RemoteRow and RemoteRowState
 * check that number and give null outside the table. RemoteKeyName takes its text from the row's
 * list or from its callback.
 */
#include "remote/remote_table.h"

#include "remote/animax.h"
#include "remote/fast_media.h"
#include "remote/irman.h"
#include "remote/irman_codes.h"
#include "remote/joystick.h"
#include "remote/key_names.h"
#include "remote/lirc_codes.h"
#include "remote/lirc_remote.h"
#include "remote/serial_decoders.h"
#include "remote/x10_software.h"

// The null ends the list for RemotePortCount. Order matters, since a port number is the position
// plus one: "COM3" is port 3. For serial rows the text is also the device name given to
// CreateFileA.
const char *const SerialPorts[] = {"COM1", "COM2", "COM3", "COM4", 0};
static const char *const x10Modes[] = {"PC", "WEB", "PHONE", "DVD", "CD", 0};
static const char *const animaxPorts[] = {"AUX2", 0};
static const char *const fastMediaPorts[] = {"Enabled", 0};
static const char *const joystickPorts[] = {"Joystick 1", "Joystick 2", 0};
/* The network remote's one port is its server, shown by its address. */
static const char *const lircPorts[] = {LircServerText, 0};

// These equal NOPARITY, ODDPARITY and EVENPARITY of Windows, and must, because OpenSerialRemote
// copies them into the DCB unchanged.
enum { NO_PARITY = 0, ODD_PARITY = 1, EVEN_PARITY = 2 };

/* One row per remote type, in RemoteType order. A null callback means there
 * is nothing to do: no set-up, no tear-down, or the first byte is the code.
 * A remote without line settings (baud_rate 0) is not read from a serial port. */
const RemoteEntry RemoteTable[REMOTE_TYPE_COUNT] = {
    {.name = "Tekram AV-100", .baud_rate = 9600, .byte_size = 8, .parity = NO_PARITY,
     .packet_length = 1, .key_count = TEKRAM_KEY_COUNT, .key_names = TekramKeyNames,
     .ports = SerialPorts},
    {.name = "Miro MediaRemote", .baud_rate = 1200, .byte_size = 7, .parity = NO_PARITY,
     .packet_length = MIRO_PACKET, .decode = MiroDecode, .key_count = MIRO_KEY_COUNT,
     .key_names = MiroKeyNames, .ports = SerialPorts},
    {.name = "Silitek SM-1000", .baud_rate = 1200, .byte_size = 7, .parity = ODD_PARITY,
     .packet_length = SILITEK_PACKET, .decode = SilitekDecode, .key_count = SILITEK_KEY_COUNT,
     .key_names = SilitekKeyNames, .ports = SerialPorts},
    {.name = "X10 MouseRemote", .open = X10Setup, .close = X10Restore, .key_count = X10_KEY_COUNT,
     .key_names = X10KeyNames, .ports = x10Modes},
    {.name = "Animax Multimedia Magic", .open = AnimaxSetup, .key_count = ANIMAX_KEY_COUNT,
     .key_names = AnimaxKeyNames, .ports = animaxPorts},
    {.name = "Packard Bell Fast Media", .open = FastMediaAttach, .close = FastMediaDetach,
     .key_count = FAST_MEDIA_KEY_COUNT, .key_names = FastMediaKeyNames, .ports = fastMediaPorts},
    {.name = "Universal IR Receiver", .baud_rate = 9600, .byte_size = 8, .parity = NO_PARITY,
     .packet_length = IRMAN_PACKET, .open = IrmanOpen, .close = IrmanClose, .decode = IrmanDecode,
     .key_name = IrmanKeyName, .ports = SerialPorts},
    {.name = "InterAct Web Remote", .baud_rate = 2400, .byte_size = 7, .parity = NO_PARITY,
     .packet_length = INTERACT_PACKET, .decode = InterActDecode, .key_count = INTERACT_KEY_COUNT,
     .key_names = InterActKeyNames, .ports = SerialPorts},
    {.name = "Joysticks", .open = JoystickOpen, .close = JoystickClose, .key_name = JoystickKeyName,
     .ports = joystickPorts},
    {.name = "Logitech AST Remote", .baud_rate = 1200, .byte_size = 8, .parity = EVEN_PARITY,
     .packet_length = LOGITECH_PACKET, .decode = LogitechDecode, .key_count = LOGITECH_KEY_COUNT,
     .key_names = LogitechKeyNames, .ports = SerialPorts},
    {.name = "RealMagic Remote Control", .baud_rate = 1200, .byte_size = 8, .parity = NO_PARITY,
     .packet_length = REALMAGIC_PACKET, .decode = RealMagicDecode, .key_count = REALMAGIC_KEY_COUNT,
     .key_names = RealMagicKeyNames, .ports = SerialPorts},
    {.name = "X10 MouseRemote (Native)", .baud_rate = 1200, .byte_size = 7, .parity = NO_PARITY,
     .packet_length = X10_NATIVE_PACKET, .decode = X10NativeDecode,
     .key_count = X10_NATIVE_KEY_COUNT, .key_names = X10NativeKeyNames, .ports = SerialPorts},
    {.name = "LIRC network (lircd, WinLIRC)", .open = LircOpen, .close = LircClose,
     .key_name = LircKeyName, .ports = lircPorts},
};

// Zeroed at program start, so each row begins without a thread, which CloseRemoteEntry takes to
// mean that no reader runs.
RemoteState RemoteStates[REMOTE_TYPE_COUNT];

// Counts up to the null, so SerialPorts gives 4 and ports 1 to 4 are accepted. A null list counts
// as 0, which makes OpenRemoteEntry refuse every port but 0.
int RemotePortCount(const char *const *ports)
{
    int count = 0;
    while (ports && ports[count])
        ++count;
    return count;
}

// Null for a type outside the table: with 13 rows, 12 is the last valid type and 13 gives null.
const RemoteEntry *RemoteRow(int type)
{
    return type >= 0 && type < REMOTE_TYPE_COUNT ? &RemoteTable[type] : 0;
}

// Has the same range as RemoteRow. OpenRemote and CloseRemote test only the row and rely on the
// state being there too.
RemoteState *RemoteRowState(int type)
{
    return type >= 0 && type < REMOTE_TYPE_COUNT ? &RemoteStates[type] : 0;
}

// The result is "" for an unknown type or a code outside the row's list, so callers can show it
// without a test for those cases.
const char *RemoteKeyName(int type, int code)
{
    const RemoteEntry *row = RemoteRow(type);
    if (!row)
        return "";
    // A key_count of 0 marks a row without a fixed list, such as the joysticks. The code goes to
    // the callback unchecked, negative values included, so the callback has to judge the range
    // itself.
    if (row->key_count == 0) {
        const char *name = row->key_name ? row->key_name(code) : 0;
        return name ? name : "";
    }
    // The count bounds the index into key_names: a row with 10 keys accepts codes 0 to 9. A row
    // must therefore not state more keys than its list holds.
    if (code < 0 || code >= row->key_count || !row->key_names)
        return "";
    return row->key_names[code];
}
