/* A global hook whose library (port_catcher.dll), once in mirabeam.exe,
 * carries the program's own port instructions out on the simulated
 * displays of the inpout32.dll stand-in. */
#ifndef MIRABEAM_TEST_PORT_CATCHER_HOOK_H
#define MIRABEAM_TEST_PORT_CATCHER_HOOK_H

#include <windows.h>

#include "support/harness.h"

class PortCatcher {
public:
    PortCatcher() : library_(LoadLibraryA((SupportDir() + "\\port_catcher.dll").c_str())), hook_(0)
    {
        HOOKPROC proc = library_ ? (HOOKPROC)GetProcAddress(library_, "PortCatcherHook") : 0;
        if (proc)
            hook_ = SetWindowsHookExA(WH_CALLWNDPROC, proc, library_, 0);
    }
    ~PortCatcher()
    {
        if (hook_)
            UnhookWindowsHookEx(hook_);
        if (library_)
            FreeLibrary(library_);
    }
    PortCatcher(const PortCatcher &) = delete;
    PortCatcher &operator=(const PortCatcher &) = delete;
    bool set() const { return hook_ != 0; }

private:
    HMODULE library_;
    HHOOK hook_;
};

#endif
