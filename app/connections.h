/* The slots through which the lower subsystems call up into the ones above
 * them, filled in once at start-up. */
#ifndef MIRABEAM_CONNECTIONS_H
#define MIRABEAM_CONNECTIONS_H

/* Sets every slot; safe to run again. Runs before the main window exists. */
void ConnectSubsystems(void);

#endif
