/* The few Windows Sockets functions of the web remote beyond the key
 * server's table, looked up at run time in the same library. */
#ifndef MIRABEAM_WEB_WINSOCK_H
#define MIRABEAM_WEB_WINSOCK_H

#include <windows.h>
#include <winsock.h>

/* Ends the sending half of a connection; 1 when done. */
int WebShutdownSending(SOCKET socket);

/* This computer's host name into name (terminated; "" when unknown) and
 * its IPv4 addresses as dotted text, at most max of them; returns their
 * number. Windows Sockets must have been started. */
int WebLocalAddresses(char *name, int name_size, char addresses[][16], int max);

#endif
