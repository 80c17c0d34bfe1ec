/* Fast Media attach and detach: which window is taken, slot 5, and the
 * key-release notice sent at attach. */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

#include "core/contract.h"
#include "remote/fast_media.h"
#include "remote/remote.h"
#include "remote/remote_table.h"
#include "support/product_window.h"

namespace {

// Creates windows of the Fast Media classes in this process, opens the remote through OpenRemote
// and checks which window was taken. The outcome shows in three places: the handle in the main
// window's slot, the notice that SoftwareProc logs in received, and the texts of the message
// boxes. The cases run in one process, so received is cleared and the windows are destroyed for
// each of them.
struct Received {
    HWND window;
    UINT message;
    WPARAM w;
    LPARAM l;
};
std::vector<Received> received;

LRESULT CALLBACK SoftwareProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == FAST_MEDIA_KEY_MESSAGE)
        received.push_back({w, m, wp, lp});
    return DefWindowProcA(w, m, wp, lp);
}

HWND MakeWindow(const char *window_class, const char *title)
{
    WNDCLASSA wc;
    // A class stays registered for the life of the process, so later cases find it here and skip a
    // second registration, which would fail.
    if (!GetClassInfoA(GetModuleHandleA(0), window_class, &wc)) {
        ZeroMemory(&wc, sizeof wc);
        wc.lpfnWndProc = SoftwareProc;
        wc.hInstance = GetModuleHandleA(0);
        wc.lpszClassName = window_class;
        RegisterClassA(&wc);
    }
    return CreateWindowA(window_class, title, WS_OVERLAPPED, 0, 0, 10, 10, 0, 0,
                         GetModuleHandleA(0), 0);
}

TEST(FastMedia, AttachTakesTheKeyWindowOrTheAppBarAndSendsTheReleaseNotice)
{
    const struct {
        const char *what;
        const char *key_title;   /* PBKeyWClass window with this title, null = none */
        bool appbar;             /* an "FMedia AppBar" window too */
        int taken;               /* 0 none, 1 the key window, 2 the app bar */
    } cases[] = {
        {"key window", "Fast Media", false, 1},
        {"key window before app bar", "Fast Media", true, 1},
        {"app bar, any title", nullptr, true, 2},
        {"key window of another title", "Fast Media 2", true, 2},
        {"nothing", "Other", false, 0},
    };
    for (const auto &c : cases) {
        ProductWindow main;
        HWND key = c.key_title ? MakeWindow(FAST_MEDIA_CLASS, c.key_title) : 0;
        HWND bar = c.appbar ? MakeWindow(FAST_MEDIA_APPBAR_CLASS, "any") : 0;
        HWND expected = c.taken == 1 ? key : c.taken == 2 ? bar : 0;
        received.clear();
        std::vector<std::string> texts;
        int opened;
        {
            BoxAnswerer boxes(IDOK);
            opened = OpenRemote(REMOTE_FAST_MEDIA, 1);
            texts = boxes.texts();
        }
        EXPECT_EQ(c.taken != 0, opened == 1) << c.what;
        // The slot holds a 32-bit LONG, so the handle is cut to the same width before the
        // comparison.
        EXPECT_EQ((LONG)(LONG_PTR)expected, GetWindowLongA(main.window(), SLOT_FAST_MEDIA)) << c.what;
        if (expected) {
            // Stops the test here if no notice came, since the next lines read received[0].
            ASSERT_EQ(1u, received.size()) << c.what;
            EXPECT_EQ(expected, received[0].window) << c.what;
            // An unsigned 32-bit value: where WPARAM has 64 bits, the upper half must be zero, so
            // a sign-extended -1 would not match.
            EXPECT_EQ((WPARAM)0xFFFFFFFF, received[0].w) << c.what;
            EXPECT_EQ(0, received[0].l) << c.what;
            EXPECT_TRUE(texts.empty()) << c.what;
        } else {
            EXPECT_TRUE(received.empty()) << c.what;
            EXPECT_EQ(std::vector<std::string>{"Unable to open remote Packard Bell Fast Media"},
                      texts)
                << c.what;
        }
        // Also called after a failed open, where the slot must still read 0.
        CloseRemote(REMOTE_FAST_MEDIA);
        EXPECT_EQ(0, GetWindowLongA(main.window(), SLOT_FAST_MEDIA)) << c.what;
        // A window left over would be found by the next case and change which one is taken.
        if (key)
            DestroyWindow(key);
        if (bar)
            DestroyWindow(bar);
    }
}

}  // namespace
