/* Finding, selecting, starting and stopping the player programs. */
#ifndef MIRABEAM_PLAYER_CONTROL_H
#define MIRABEAM_PLAYER_CONTROL_H

/* row: position in the selected decoder's compatible players, -1 = detect.
 * Returns 1 when that (or a detected) player is installed, 0 when "None"
 * was taken instead. */
int SelectPlayer(int row);
void StartPlayer(void);
void StopPlayer(void);
void ShutdownComputer(void);

#endif
