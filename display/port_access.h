/* Reaching the parallel port's I/O registers: two operations, chosen once.
 * Needs no <windows.h>; the choice itself lives in port_access.cpp. */
#ifndef MIRABEAM_PORT_ACCESS_H
#define MIRABEAM_PORT_ACCESS_H

struct PortApi {
    unsigned (*read)(unsigned address);                 /* one byte from an I/O address */
    void (*write)(unsigned address, unsigned value);    /* one byte to an I/O address   */
};

/* How the port is reached on this system. */
enum PortAccessKind {
    PORT_ACCESS_NONE = 0,     /* NT family without a port driver library */
    PORT_ACCESS_LIBRARY = 1,  /* inpout32.dll: Inp32 / Out32             */
    PORT_ACCESS_DIRECT = 2    /* in / out instructions (Windows 95, 98)  */
};

#define PORT_LIBRARY_NAME "inpout32.dll"

/* The port operations of this system, chosen at the first call: the port
 * driver library if it loads, else direct instructions on Windows 95 and 98,
 * else none (null). A port instruction is never executed on the NT family. */
const PortApi *DisplayPortAccess(void);
PortAccessKind DisplayPortAccessKind(void);
/* From now on the port operations are port (a port of the caller's own,
 * counted as a library), or the system's choice again for null. */
void DisplayUsePortAccess(const PortApi *port);

#endif
