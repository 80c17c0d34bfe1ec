/* A scripted joystick for in-process tests: the two multimedia functions
 * (joyGetDevCapsA, joyGetPosEx) answered from a script instead of a device.
 *
 * What it simulates: two joysticks (identifiers 0 and 1), each with its
 * capabilities (axis ranges, which of Z, R, U, V it has) and its current
 * position (six axes and the button mask); either can be unplugged, which
 * makes both functions fail for it. It counts the position reads and
 * records which joystick and which fields (size, flags) each read asked
 * for. */
#ifndef MIRABEAM_TEST_SCRIPTED_JOYSTICK_H
#define MIRABEAM_TEST_SCRIPTED_JOYSTICK_H

#include <windows.h>
#include <mmsystem.h>

struct ScriptedStick {
    bool plugged;
    bool position_fails;      /* only the position read fails */
    JOYCAPSA caps;
    DWORD axes[6];            /* X, Y, Z, R, U, V */
    DWORD buttons;
};

namespace ScriptedJoystick {

/* Both sticks plugged, X and Y only, ranges 0..65535, centred, no button. */
void Reset();
ScriptedStick &Stick(UINT id);

/* Axis ranges of one stick; has = JOYCAPS_HASZ | ... for the extra axes. */
void SetRange(UINT id, UINT min, UINT max, UINT has);
void Centre(UINT id);

int PositionReads();
UINT LastPositionId();
DWORD LastPositionSize();
DWORD LastPositionFlags();
UINT LastCapsId();

MMRESULT WINAPI GetDevCaps(UINT_PTR id, LPJOYCAPSA caps, UINT size);
MMRESULT WINAPI GetPosEx(UINT id, LPJOYINFOEX position);

}  // namespace ScriptedJoystick

#endif
