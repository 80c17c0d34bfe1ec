/* What mirabeam.exe and its hook library (mirabeam.dll) agree on.
 * Both sides include this header; it needs no <windows.h>. */
#ifndef MIRABEAM_CONTRACT_H
#define MIRABEAM_CONTRACT_H

/* Class of the main window; the hook library finds it by this name. */
#define MAIN_WINDOW_CLASS "Tabs"

/* Byte offsets of the main window's eight 32-bit slots (GetWindowLongA). */
enum {
    SLOT_PAGE_PROC      = 0,  /* page procedure of the main window      */
    SLOT_MSG_HOOK       = 4,  /* WH_GETMESSAGE hook handle               */
    SLOT_DVDSCR_SIGNAL  = 8,  /* registered "WM_DVDSCR_SIGNAL" number    */
    SLOT_KEYBOARD       = 12, /* copy of KeyboardEnable                  */
    SLOT_X10_REMOTE     = 16, /* registered "X10_REMOTE" number          */
    SLOT_FAST_MEDIA     = 20, /* Fast Media software window, 0 = none    */
    SLOT_PLAYER         = 24, /* selected PlayerEntry index, 0 = "None"  */
    SLOT_CALLWND_HOOK   = 28, /* WH_CALLWNDPROC hook handle              */
    MAIN_WINDOW_EXTRA   = 32
};

/* Private messages of the main window (all posted). */
enum {
    MSG_TRAY_NOTIFY   = 1210,
    MSG_KEYBOARD_KEY  = 1211,
    MSG_PLAYER_STATE  = 1212,
    MSG_REMOTE_KEY    = 1213,
    MSG_PLAYER_STATUS = 1214,
    MSG_REMOTE_STATE  = 1215,  /* the network remote's state changed */
    MSG_NETWORK_KEY   = 1220   /* keys of the network remote wait in its queue */
};

/* lParam of MSG_REMOTE_KEY: the sender's remote type + 1 in the low byte (0
 * from senders that do not tell it: the hook library, a second instance),
 * so that keys of a remote type no longer selected are dropped; and
 * REMOTE_KEY_RELEASE for a key-less or release packet. */
enum { REMOTE_KEY_TYPE_MASK = 0xFF, REMOTE_KEY_RELEASE = 0x100 };

/* Messages of other programs that the hook library recognises. */
enum {
    FAST_MEDIA_KEY_MESSAGE = 2054,
    PLAYCENTER_FIRST       = 0x2401,
    PLAYCENTER_CHAPTER     = 0x2401,
    PLAYCENTER_TIME        = 0x2402,
    PLAYCENTER_LAST        = 0x240F
};

#define DVDSCR_SIGNAL_NAME "WM_DVDSCR_SIGNAL"
#define X10_REMOTE_NAME    "X10_REMOTE"

/* High word of wParam of every WM_KEYDOWN/WM_KEYUP that Mirabeam posts to a
 * player. System key messages carry 0 there, so this must not be 0. */
#define KEY_MARKER 0x4D42u

/* Top-level windows of the players, by PlayerEntry index: X(class, title).
 * A null class or title matches any. The catalogue and the hook library are
 * both built from this list, so they cannot drift apart. */
#define PLAYER_WINDOW_LIST(X)                      \
    X(0, 0)                                        \
    X(0, "Creative PC-DVD Player")                 \
    X("Creative PC-DVD Encore", 0)                 \
    X("Winamp v1.x", 0)                            \
    X(0, "QI Remote Control")                      \
    X(0, "Creative PlayCenter")                    \
    X(0, "LuxSonor DVD player")                    \
    X(0, "PC-DVD Player")                          \
    X("Detached", 0)                               \
    X(0, "Entertainment Center")

enum { PLAYER_WINDOW_COUNT = 10, PLAYER_PLAYCENTER = 5 };

#endif
