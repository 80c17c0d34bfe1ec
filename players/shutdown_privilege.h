/* The shutdown privilege that the NT family requires of ExitWindowsEx. */
#ifndef MIRABEAM_SHUTDOWN_PRIVILEGE_H
#define MIRABEAM_SHUTDOWN_PRIVILEGE_H

/* On the NT family enables SE_SHUTDOWN_NAME in the process's token; on
 * Windows 9x, which has no privileges, does nothing. 1 when the shutdown
 * may go ahead with the privilege in force (or none is needed), 0 when it
 * could not be enabled. */
int EnableShutdownPrivilege(void);

#endif
