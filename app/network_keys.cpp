#include <windows.h>

#include "app/network_keys.h"
#include "core/key_event.h"
#include "core/settings.h"
#include "keys/key_map.h"
#include "keys/lirc_default_keys.h"
#include "remote/lirc_codes.h"
#include "remote/lirc_key_queue.h"

void TakeNetworkKeys(void)
{
    LircQueuedKey key;
    while (LircQueueTake(&key)) {
        /* Keys queued before a change of the remote type are dropped. */
        if (RemoteType != LIRC_REMOTE_TYPE)
            continue;
        int learned = 0;
        int code = LircKeyCode(key.key, &learned);
        if (code < 0)
            continue;
        int repeat = key.repeat > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)key.repeat;
        KeyEvent event = {LIRC_KEY_SOURCE, code, repeat, key.time_ms, KEY_EVENT_COUNTED};
        if (learned) {
            event.flags |= KEY_EVENT_LEARNED;
            /* A button being assigned by hand gets no defaults. */
            if (!FindAssignKeyWindow())
                AssignLircDefaultKeys(code);
        }
        HandleKeyEvent(&event);
    }
}
