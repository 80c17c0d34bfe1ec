/*
 * Two sticks held in file-level state answer the capability and position calls, which have the
 * signatures of the multimedia functions. A test calls Reset() first, since the zeroed statics
 * mean unplugged sticks, then adjusts them through SetRange() or Stick(). Both calls record their
 * arguments before checking them, so refused calls are seen too.
 */
#include "joystick_standin/scripted_joystick.h"

#include <string.h>

namespace ScriptedJoystick {
namespace {

ScriptedStick sticks[2];
int reads;
UINT lastPositionId, lastCapsId;
DWORD lastSize, lastFlags;

}  // namespace

void SetRange(UINT id, UINT min, UINT max, UINT has)
{
    JOYCAPSA &c = Stick(id).caps;
    c.wXmin = c.wYmin = c.wZmin = c.wRmin = c.wUmin = c.wVmin = min;
    c.wXmax = c.wYmax = c.wZmax = c.wRmax = c.wUmax = c.wVmax = max;
    c.wCaps = has;
    // X and Y always count: JOYCAPS_HASZ | JOYCAPS_HASR gives 4 axes.
    c.wNumAxes = 2 + ((has & JOYCAPS_HASZ) != 0) + ((has & JOYCAPS_HASR) != 0) +
                 ((has & JOYCAPS_HASU) != 0) + ((has & JOYCAPS_HASV) != 0);
    c.wNumButtons = 32;
    Centre(id);
}

void Centre(UINT id)
{
    ScriptedStick &s = Stick(id);
    // X's range serves all six axes because SetRange() gives them the same one. The division
    // rounds down: 0..65535 centres at 32767.
    for (DWORD &axis : s.axes)
        axis = (s.caps.wXmin + s.caps.wXmax) / 2;
    s.buttons = 0;
}

void Reset()
{
    memset(sticks, 0, sizeof sticks);
    for (UINT id = 0; id < 2; ++id) {
        sticks[id].plugged = true;
        SetRange(id, 0, 65535, 0);
    }
    reads = 0;
    // 99 matches neither stick, so a test can tell "not asked yet" from a call for stick 0.
    lastPositionId = lastCapsId = 99;
    lastSize = lastFlags = 0;
}

// The mask keeps the index inside the array by folding identifiers: 2 reaches stick 0.
ScriptedStick &Stick(UINT id) { return sticks[id & 1]; }

int PositionReads() { return reads; }
UINT LastPositionId() { return lastPositionId; }
DWORD LastPositionSize() { return lastSize; }
DWORD LastPositionFlags() { return lastFlags; }
UINT LastCapsId() { return lastCapsId; }

MMRESULT WINAPI GetDevCaps(UINT_PTR id, LPJOYCAPSA caps, UINT size)
{
    lastCapsId = (UINT)id;
    // The range test comes first so that sticks[id] is not indexed out of bounds.
    if (id > 1 || !sticks[id].plugged)
        return JOYERR_UNPLUGGED;
    if (size < sizeof(JOYCAPSA))
        return JOYERR_PARMS;
    *caps = sticks[id].caps;
    return JOYERR_NOERROR;
}

MMRESULT WINAPI GetPosEx(UINT id, LPJOYINFOEX position)
{
    ++reads;
    lastPositionId = id;
    lastSize = position->dwSize;
    lastFlags = position->dwFlags;
    if (id > 1 || !sticks[id].plugged || sticks[id].position_fails)
        return JOYERR_UNPLUGGED;
    const ScriptedStick &s = sticks[id];
    // All six axes are filled in whatever dwFlags asked for; the flags are only recorded.
    position->dwXpos = s.axes[0];
    position->dwYpos = s.axes[1];
    position->dwZpos = s.axes[2];
    position->dwRpos = s.axes[3];
    position->dwUpos = s.axes[4];
    position->dwVpos = s.axes[5];
    position->dwButtons = s.buttons;
    return JOYERR_NOERROR;
}

}  // namespace ScriptedJoystick
