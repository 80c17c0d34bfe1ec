/* Remote types: opening, closing and naming their keys. */
#ifndef MIRABEAM_REMOTE_H
#define MIRABEAM_REMOTE_H

enum { REMOTE_TYPE_COUNT = 13, REMOTE_FAST_MEDIA = 5 };

/* port: 0 disabled, n entry n-1 of the type's port list. 1 on success. */
int OpenRemote(int type, int port);
void CloseRemote(int type);
const char *RemoteKeyName(int type, int code);

/* Power events. The remotes that the program reads itself (serial
 * receivers, IRMan, joysticks) are closed before the computer sleeps and
 * opened again, on the same port and without messages, when it wakes; a
 * resume while the remote is open closes and reopens it. The remotes of
 * other makers' software are left to it. */
void SuspendRemote(int type);
void ResumeRemote(int type, int port);

#endif
