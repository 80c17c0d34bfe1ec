/* The two hook procedures that the system runs inside every process with a
 * message queue. They keep no state: the main window is found by its class
 * on every call and everything else is read from its slots. They only post. */
#include <windows.h>

#include "core/contract.h"

struct PlayerWindow {
    const char *window_class;
    const char *window_title;
};

#define PLAYER_WINDOW_ROW(window_class, window_title) {window_class, window_title},
static const PlayerWindow PlayerWindowTable[] = {PLAYER_WINDOW_LIST(PLAYER_WINDOW_ROW)};
#undef PLAYER_WINDOW_ROW

static_assert(sizeof PlayerWindowTable / sizeof PlayerWindowTable[0] == PLAYER_WINDOW_COUNT,
              "one window row per player");

/* Registered window messages always lie in this range. */
enum { REGISTERED_MESSAGE_FIRST = 0xC000, REGISTERED_MESSAGE_LAST = 0xFFFF };

static HWND FindPlayerWindow(LONG index)
{
    const PlayerWindow *row = &PlayerWindowTable[index];
    return FindWindowA(row->window_class, row->window_title);
}

static LONG Slot(HWND main_window, int offset)
{
    return GetWindowLongA(main_window, offset);
}

/* Time in seconds as hours, minutes and seconds, one byte each, lowest byte 0. */
static LPARAM PackTime(LONG seconds)
{
    LONG hours = seconds / 3600;
    LONG minutes = (seconds / 60) % 60;
    LONG rest = seconds % 60;
    return (LPARAM)(((DWORD)hours & 0xFF) << 24 | ((DWORD)minutes & 0xFF) << 16 |
                    ((DWORD)rest & 0xFF) << 8);
}

static void OnKey(HWND main_window, WPARAM removal, MSG *msg)
{
    if (HIWORD(msg->wParam) == KEY_MARKER) {
        msg->wParam &= 0xFFFF;
        return;
    }
    if (msg->message == WM_KEYDOWN && removal == PM_REMOVE)
        PostMessageA(main_window, MSG_KEYBOARD_KEY, msg->wParam, msg->lParam);
    if (Slot(main_window, SLOT_KEYBOARD) == 0)
        return;
    LONG player = Slot(main_window, SLOT_PLAYER);
    if (player <= 0 || player >= PLAYER_WINDOW_COUNT)
        return;
    if (!FindPlayerWindow(player))
        return;
    msg->wParam = 0;
    msg->lParam = 0;
}

static void OnCreativeSignal(HWND main_window, const MSG *msg)
{
    WPARAM signal = msg->wParam;
    if (signal >= 7 && signal <= 9)
        PostMessageA(main_window, MSG_PLAYER_STATUS, signal - 7, msg->lParam);
    else if (signal < 0x12 || signal > 0x14)
        PostMessageA(main_window, MSG_PLAYER_STATE, 0, 0);
}

/* Signals and remote keys count when a thread takes them from its queue:
 * many message loops peek at each message before they remove it, and a
 * remote key forwarded twice would run its function twice. */
static void OnQueuedMessage(HWND main_window, WPARAM removal, MSG *msg)
{
    UINT message = msg->message;
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
        OnKey(main_window, removal, msg);
        return;
    }
    if (message == FAST_MEDIA_KEY_MESSAGE) {
        LONG fast_media = Slot(main_window, SLOT_FAST_MEDIA);
        if (fast_media != 0 && msg->hwnd == (HWND)fast_media) {
            if (removal == PM_REMOVE)
                PostMessageA(main_window, MSG_REMOTE_KEY, LOWORD(msg->wParam), 0);
            msg->wParam |= 0xFFFF;
        }
        return;
    }
    if (removal != PM_REMOVE)
        return;
    if (message < REGISTERED_MESSAGE_FIRST || message > REGISTERED_MESSAGE_LAST)
        return;
    if (message == (UINT)Slot(main_window, SLOT_DVDSCR_SIGNAL))
        OnCreativeSignal(main_window, msg);
    else if (message == (UINT)Slot(main_window, SLOT_X10_REMOTE))
        PostMessageA(main_window, MSG_REMOTE_KEY, msg->wParam, 0);
}

static void OnSentMessage(HWND main_window, const CWPSTRUCT *cwp)
{
    if (cwp->message < PLAYCENTER_FIRST || cwp->message > PLAYCENTER_LAST)
        return;
    HWND playcenter = FindPlayerWindow(PLAYER_PLAYCENTER);
    if (!playcenter || playcenter != cwp->hwnd)
        return;
    if (cwp->message == PLAYCENTER_CHAPTER)
        PostMessageA(main_window, MSG_PLAYER_STATUS, 1, (LPARAM)cwp->wParam);
    else if (cwp->message == PLAYCENTER_TIME)
        PostMessageA(main_window, MSG_PLAYER_STATUS, 2, PackTime((LONG)cwp->lParam));
    else
        PostMessageA(main_window, MSG_PLAYER_STATE, 0, 0);
}

extern "C" LRESULT CALLBACK GetMsgProc(int code, WPARAM removal, LPARAM lparam)
{
    HWND main_window = FindWindowA(MAIN_WINDOW_CLASS, 0);
    if (!main_window)
        return 0;
    if (code == HC_ACTION)
        OnQueuedMessage(main_window, removal, (MSG *)lparam);
    return CallNextHookEx((HHOOK)Slot(main_window, SLOT_MSG_HOOK), code, removal, lparam);
}

extern "C" LRESULT CALLBACK CallWndProc(int code, WPARAM sent, LPARAM lparam)
{
    HWND main_window = FindWindowA(MAIN_WINDOW_CLASS, 0);
    if (!main_window)
        return 0;
    if (code == HC_ACTION)
        OnSentMessage(main_window, (const CWPSTRUCT *)lparam);
    return CallNextHookEx((HHOOK)Slot(main_window, SLOT_CALLWND_HOOK), code, sent, lparam);
}

/* The library needs no set-up and no clean-up. */
extern "C" BOOL WINAPI HookLibraryEntry(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
