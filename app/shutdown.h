/* The end of the program. */
#ifndef MIRABEAM_SHUTDOWN_H
#define MIRABEAM_SHUTDOWN_H

/* The shutdown sequence; runs once, later calls do nothing. */
void QuitProgram(void);

#endif
