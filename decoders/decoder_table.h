/* The decoder boards: detection, selection and the players they drive. */
#ifndef MIRABEAM_DECODER_TABLE_H
#define MIRABEAM_DECODER_TABLE_H

enum { DECODER_COUNT = 7 };

/* Name of decoder row i (0..DECODER_COUNT-1), as the Decoder combo box shows it. */
const char *DecoderName(int row);

/* decoder: row, or -1 to take the first that opens. */
void SelectDecoder(int decoder, int player_position);
void CloseDecoder(void);

#endif
