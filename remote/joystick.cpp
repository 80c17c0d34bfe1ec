/*
 * Turns a joystick's state into remote key events by polling it on a timer. Opening stores the
 * device number, derives thresholds for the axes from the reported ranges and starts the timer.
 * Each tick reads the position, reduces it to one code with those thresholds, and compares that
 * with the previous code to tell a new key, a held key and a release apart before handing the
 * event to RemoteHooks.key_sink.
 */
#include "remote/joystick_api.h"

#include <stdio.h>

#include "core/settings.h"
#include "remote/remote_slots.h"

JoystickApi joystickApi = {joyGetDevCapsA, joyGetPosEx};

struct AxisThreshold {
    DWORD lower;
    DWORD upper;  /* 0: the joystick has no such axis */
};

static UINT joystickId;
static AxisThreshold thresholds[JOYSTICK_AXIS_COUNT];
static UINT_PTR pollTimer;
static int lastCode = -1;
static int pollsHeld;  /* polls that saw lastCode after the first */
static char nameBuffer[21];

static void SetThreshold(int axis, UINT min, UINT max, int present)
{
    // The rest band is the middle third of the range: 0 to 65535 gives 21845 and 43690. An absent
    // axis gets 0, which JoystickPositionCode skips.
    DWORD low = min, high = max;
    thresholds[axis].lower = present ? (2 * low + high) / 3 : 0;
    thresholds[axis].upper = present ? (2 * high + low) / 3 : 0;
}

static void CALLBACK PollTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    JoystickPollStep();
}

int JoystickOpen(RemoteHandle port_index)
{
    joystickId = (UINT)RemotePortIndex(port_index);
    JOYCAPSA caps;
    ZeroMemory(&caps, sizeof caps);
    if (joystickApi.get_dev_caps(joystickId, &caps, sizeof caps) != JOYERR_NOERROR)
        return pollTimer != 0;
    SetThreshold(0, caps.wXmin, caps.wXmax, 1);
    SetThreshold(1, caps.wYmin, caps.wYmax, 1);
    SetThreshold(2, caps.wZmin, caps.wZmax, (caps.wCaps & JOYCAPS_HASZ) != 0);
    SetThreshold(3, caps.wRmin, caps.wRmax, (caps.wCaps & JOYCAPS_HASR) != 0);
    SetThreshold(4, caps.wUmin, caps.wUmax, (caps.wCaps & JOYCAPS_HASU) != 0);
    SetThreshold(5, caps.wVmin, caps.wVmax, (caps.wCaps & JOYCAPS_HASV) != 0);
    // A second open without a close keeps the running timer; only the device and its thresholds
    // change.
    if (pollTimer)
        return 1;
    pollTimer = SetTimer(0, 0, JOYSTICK_POLL_MS, PollTimerProc);
    return pollTimer != 0;
}

void JoystickClose(RemoteHandle)
{
    if (!pollTimer)
        return;
    // The timer belongs to no window, so it is known only by the id SetTimer returned and must be
    // killed on the thread that set it.
    KillTimer(0, pollTimer);
    pollTimer = 0;
}

int JoystickPolling(void)
{
    return pollTimer != 0;
}

int JoystickPositionCode(const JOYINFOEX *position)
{
    if (position->dwButtons) {
        for (int b = 0; b < JOYSTICK_BUTTON_CODES; ++b)
            if (position->dwButtons & (1ul << b))
                return b;
    }
    // Same order as the letters in JoystickKeyName: index 1 gives codes 34 and 35, named "Axis Y-"
    // and "Axis Y+".
    const DWORD axes[JOYSTICK_AXIS_COUNT] = {position->dwXpos, position->dwYpos,
                                             position->dwZpos, position->dwRpos,
                                             position->dwUpos, position->dwVpos};
    for (int a = 0; a < JOYSTICK_AXIS_COUNT; ++a) {
        if (thresholds[a].upper == 0)
            continue;
        if (axes[a] < thresholds[a].lower)
            return JOYSTICK_FIRST_AXIS_CODE + 2 * a;
        if (axes[a] > thresholds[a].upper)
            return JOYSTICK_FIRST_AXIS_CODE + 2 * a + 1;
    }
    return -1;
}

void JoystickPollStep(void)
{
    JOYINFOEX position;
    ZeroMemory(&position, sizeof position);
    position.dwSize = JOYSTICK_POSITION_SIZE;
    position.dwFlags = JOY_RETURNALL;
    // A failed read sends nothing and leaves lastCode alone, so it does not release a held key.
    if (joystickApi.get_pos_ex(joystickId, &position) != JOYERR_NOERROR)
        return;
    int code = JoystickPositionCode(&position);
    /* Every poll that sees a key is a packet of it; the first poll without
     * one releases it. */
    KeyEvent event = {RemoteType + 1, code, 0, GetTickCount(), KEY_EVENT_COUNTED};
    if (code < 0) {
        if (lastCode < 0)
            return;
        lastCode = -1;
        event.code = -1;
        event.flags |= KEY_EVENT_RELEASE;
    } else if (code == lastCode) {
        event.repeat_count = ++pollsHeld;
    } else {
        // A change straight from one key to another restarts the count and sends no release in
        // between.
        lastCode = code;
        pollsHeld = 0;
    }
    if (RemoteHooks.key_sink)
        RemoteHooks.key_sink(&event);
}

const char *JoystickKeyName(int code)
{
    if (code >= 0 && code < JOYSTICK_BUTTON_CODES)
        snprintf(nameBuffer, sizeof nameBuffer, "Button %d", code + 1);
    else if (code >= JOYSTICK_FIRST_AXIS_CODE && code < JOYSTICK_CODE_COUNT)
        snprintf(nameBuffer, sizeof nameBuffer, "Axis %c%c",
                 "XYZRUV"[(code - JOYSTICK_FIRST_AXIS_CODE) / 2], (code & 1) ? '+' : '-');
    else
        nameBuffer[0] = 0;
    return nameBuffer;
}
