/*
 * Picks one way to reach the I/O ports and hands it out as a pair of read and write functions.
 * Both getters look first at a port given by the caller, which hides the system's choice without
 * discarding it. Otherwise the first query runs Choose, and its result stays in static variables
 * for the rest of the run.
 */
#include <windows.h>

#include "display/port_access.h"

typedef short(WINAPI *Inp32Proc)(short port);
typedef void(WINAPI *Out32Proc)(short port, short value);

static Inp32Proc libraryIn;
static Out32Proc libraryOut;

static unsigned LibraryRead(unsigned address)
{
    // The cast keeps the low byte and stops a negative short from spreading its sign: -1 comes
    // back as 0xFF, not 0xFFFFFFFF.
    return (unsigned)(unsigned char)libraryIn((short)address);
}

static void LibraryWrite(unsigned address, unsigned value)
{
    libraryOut((short)address, (short)(value & 0xFF));
}

static const PortApi libraryPort = {LibraryRead, LibraryWrite};

/* Windows 95 and 98 let a program use the port instructions itself. */
static unsigned DirectRead(unsigned address)
{
    unsigned char value;
    __asm__ __volatile__("inb %w1, %b0" : "=a"(value) : "Nd"((unsigned short)address));
    return value;
}

static void DirectWrite(unsigned address, unsigned value)
{
    __asm__ __volatile__("outb %b0, %w1" : : "a"((unsigned char)value), "Nd"((unsigned short)address));
}

static const PortApi directPort = {DirectRead, DirectWrite};

static int chosen;
static PortAccessKind accessKind;
static const PortApi *givenPort;

static int IsWindows9x(void)
{
    OSVERSIONINFOA version;
    ZeroMemory(&version, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

static void Choose(void)
{
    // Set before the attempt, so that a failure is remembered too and later calls do not search
    // for the library again.
    chosen = 1;
    HMODULE library = LoadLibraryA(PORT_LIBRARY_NAME);
    if (library) {
        libraryIn = (Inp32Proc)GetProcAddress(library, "Inp32");
        libraryOut = (Out32Proc)GetProcAddress(library, "Out32");
        // One function alone is not enough: the library is then released and the system's version
        // decides.
        if (libraryIn && libraryOut) {
            accessKind = PORT_ACCESS_LIBRARY;
            return;  /* stays loaded for the whole run */
        }
        FreeLibrary(library);
    }
    accessKind = IsWindows9x() ? PORT_ACCESS_DIRECT : PORT_ACCESS_NONE;
}

void DisplayUsePortAccess(const PortApi *port)
{
    givenPort = port;
}

PortAccessKind DisplayPortAccessKind(void)
{
    if (givenPort)
        return PORT_ACCESS_LIBRARY;
    if (!chosen)
        Choose();
    return accessKind;
}

const PortApi *DisplayPortAccess(void)
{
    if (givenPort)
        return givenPort;
    switch (DisplayPortAccessKind()) {
    case PORT_ACCESS_LIBRARY:
        return &libraryPort;
    case PORT_ACCESS_DIRECT:
        return &directPort;
    default:
        return 0;
    }
}
