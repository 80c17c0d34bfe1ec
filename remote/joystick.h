/* Joysticks as a remote: buttons and axis directions are keys, polled every
 * 50 ms on the user-interface thread; every poll that sees a key is handed
 * to RemoteHooks.key_sink (remote_slots.h) as a packet of it (a held key
 * repeats with each poll), the first poll without one as a release. The
 * multimedia functions it reads are in joystick_api.h. */
#ifndef MIRABEAM_JOYSTICK_H
#define MIRABEAM_JOYSTICK_H

#include "remote/remote_table.h"

enum {
    JOYSTICK_REMOTE_TYPE = 8,
    JOYSTICK_POLL_MS = 50,
    JOYSTICK_AXIS_COUNT = 6,
    JOYSTICK_BUTTON_CODES = 32,
    JOYSTICK_FIRST_AXIS_CODE = 32,
    JOYSTICK_CODE_COUNT = JOYSTICK_FIRST_AXIS_CODE + 2 * JOYSTICK_AXIS_COUNT,
    JOYSTICK_POSITION_SIZE = 52
};

/* Open callback (port index 0 or 1 is the joystick) and close callback. */
int JoystickOpen(RemoteHandle port_index);
void JoystickClose(RemoteHandle port_index);

/* One poll: reads the position and hands its key event on. */
void JoystickPollStep(void);

/* Name function: "Button %d", "Axis %c%c", or the empty text. */
const char *JoystickKeyName(int code);

/* Whether the poll timer runs. */
int JoystickPolling(void);

#endif
