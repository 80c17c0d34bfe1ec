/* The multimedia joystick functions the joystick remote reads, as a table
 * that tests replace with a scripted joystick. */
#ifndef MIRABEAM_JOYSTICK_API_H
#define MIRABEAM_JOYSTICK_API_H

#include <windows.h>
#include <mmsystem.h>

#include "remote/joystick.h"

/* The two multimedia joystick functions, replaceable by tests. */
struct JoystickApi {
    MMRESULT(WINAPI *get_dev_caps)(UINT_PTR id, LPJOYCAPSA caps, UINT size);
    MMRESULT(WINAPI *get_pos_ex)(UINT id, LPJOYINFOEX position);
};
extern JoystickApi joystickApi;

/* The key a position shows (lowest button first, then the first axis out
 * of its rest band), or -1. Needs only the thresholds of the last open. */
int JoystickPositionCode(const JOYINFOEX *position);

#endif
