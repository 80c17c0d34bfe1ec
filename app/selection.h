/* The decoder and player selection as the main window shows it: the Decoder
 * and Player combo boxes, filled and kept in step here only. */
#ifndef MIRABEAM_SELECTION_H
#define MIRABEAM_SELECTION_H

#include <windows.h>

/* Adds the decoder names to the Decoder combo box of window. */
void FillDecoderCombo(HWND window);

/* Opens decoder (a row, or -1 to detect) and selects it in the Decoder
 * combo box; fills the Player combo box with its players and selects one:
 * the first installed with DetectPlayer on, else position player_position
 * (0 when the decoder was replaced by "None, player only"). */
void SelectDecoder(int decoder, int player_position);

/* The user picked row of the Decoder or Player combo box. */
void DecoderPicked(int row);
void PlayerPicked(int row);

/* Answers for the player selection (PlayerHooks): the offered list, the
 * Player combo box's selection, the refresh of the shown page. */
const int *OfferedPlayerList(void);
void ShowPlayerSelection(int row);
void RefreshShownPage(void);

#endif
