#include "support/product_window.h"

#include <string.h>

#include "app/connections.h"
#include "app/main_window.h"
#include "app/selection.h"
#include "core/app.h"
#include "core/contract.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "players/catalogue.h"
#include "ui/page.h"

namespace {

const char kMainClass[] = "MirabeamTestMainWindow";
const char kSheetClass[] = "MirabeamTestTabSheet";
int refreshes;

LRESULT CALLBACK SheetProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == MSG_REFRESH) {
        ++refreshes;
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

// Classes stay registered for the life of the process, so further ProductWindow objects reuse
// them.
void RegisterClasses()
{
    static bool done;
    if (done)
        return;
    done = true;
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(0);
    // Reserves the per-window slots that code working on the main window expects; the sheet class
    // below needs none.
    wc.cbWndExtra = MAIN_WINDOW_EXTRA;
    wc.lpszClassName = kMainClass;
    RegisterClassA(&wc);
    wc.lpfnWndProc = SheetProc;
    wc.cbWndExtra = 0;
    wc.lpszClassName = kSheetClass;
    RegisterClassA(&wc);
}

}  // namespace

void PumpMessages(int ms)
{
    DWORD start = GetTickCount();
    // Runs at least once, so even 0 ms drains the queue. The unsigned subtraction survives the
    // tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    do {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(1);
    } while ((int)(GetTickCount() - start) < ms);
}

ProductWindow::ProductWindow()
{
    RegisterClasses();
    for (int i = 0; i < SETTINGS_COUNT; ++i) {
        // Values are saved in table order, and the destructor restores them by the same index.
        savedSettings_.push_back(*SettingsTable[i].variable);
        *SettingsTable[i].variable = SettingsTable[i].default_value;
    }
    memcpy(savedIni_, iniPath, sizeof savedIni_);
    lstrcpynA(iniPath, ini().c_str(), sizeof iniPath);
    HINSTANCE instance = GetModuleHandleA(0);
    window_ = CreateWindowExA(0, kMainClass, "Mirabeam test main window", WS_OVERLAPPEDWINDOW, 0, 0,
                              320, 340, 0, 0, instance, 0);
    CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, 70, 8, 229, 160,
                    window_, (HMENU)ID_DECODER_COMBO, instance, 0);
    CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, 70, 32, 229, 160,
                    window_, (HMENU)ID_PLAYER_COMBO, instance, 0);
    CreateWindowExA(0, kSheetClass, "", WS_CHILD, 0, 60, 310, 268, window_, (HMENU)ID_TABSHEET,
                    instance, 0);
    // Needs the combo box created above.
    FillDecoderCombo(window_);
    ConnectSubsystems();
    // Reset last, so refreshes caused by the set-up are not counted.
    refreshes = 0;
    mainWindow = window_;
}

ProductWindow::~ProductWindow()
{
    // The decoder is closed while the window and the test's settings still exist.
    CloseDecoder();
    SelectedPlayer = PLAYER_NONE;
    mainWindow = 0;
    DestroyWindow(window_);
    for (int i = 0; i < SETTINGS_COUNT; ++i)
        *SettingsTable[i].variable = savedSettings_[i];
    // All-null arguments make Windows flush its cached copy of the INI file. This must precede
    // restoring iniPath, which still names the test's file.
    WritePrivateProfileStringA(0, 0, 0, iniPath);
    memcpy(iniPath, savedIni_, sizeof savedIni_);
}

std::vector<std::string> ProductWindow::comboItems(int id) const
{
    std::vector<std::string> items;
    int count = (int)SendDlgItemMessageA(window_, id, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        SendDlgItemMessageA(window_, id, CB_GETLBTEXT, i, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

int ProductWindow::comboSelection(int id) const
{
    // Gives CB_ERR (-1) when nothing is selected.
    return (int)SendDlgItemMessageA(window_, id, CB_GETCURSEL, 0, 0);
}

int ProductWindow::refreshCount() const { return refreshes; }

// The thread starts in the initializer list and uses the other members at once, so thread_ must
// stay the last member declared.
BoxAnswerer::BoxAnswerer(int button, std::function<void(HWND)> before_answer)
    : button_(button), before_(before_answer), stop_(false), thread_([this] { run(); })
{
}

BoxAnswerer::~BoxAnswerer()
{
    // The flag is checked only between boxes, so the join may wait until the current box is dealt
    // with.
    stop_ = true;
    thread_.join();
}

void BoxAnswerer::run()
{
    DWORD pid = GetCurrentProcessId();
    HWND answered = 0;
    while (!stop_) {
        HWND box = FindMessageBox(pid);
        /* An answered box is hidden at once but may be destroyed only when
         * its thread next wakes. */
        if (!box || (box == answered && !IsWindowVisible(box))) {
            Sleep(10);
            continue;
        }
        std::string text;
        // A box can be found before its text is readable, so this waits up to about a second, then
        // records even an empty text.
        for (int i = 0; i < 100 && (text = MessageBoxText(box)).empty(); ++i)
            Sleep(10);
        // Runs on the watcher thread and outside the lock, so the callback may call texts().
        if (before_)
            before_(box);
        {
            std::lock_guard<std::mutex> hold(lock_);
            // Recorded before the answer, so the text is already there when the program's message
            // box call returns.
            texts_.push_back(text);
        }
        AnswerMessageBox(box, button_);
        answered = box;
        // Gives the box about two seconds to vanish. One still visible after that is answered and
        // recorded again.
        for (int i = 0; i < 200 && IsWindow(box) && IsWindowVisible(box); ++i)
            Sleep(10);
    }
}

std::vector<std::string> BoxAnswerer::texts()
{
    std::lock_guard<std::mutex> hold(lock_);
    return texts_;
}
