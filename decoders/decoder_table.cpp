/*
 * Ties each decoder row to its player list and its operations, and holds the current selection as
 * a pointer into that table. The row order must match the DECODER_ constants, since they index the
 * table. The table is writable because opening the Dxr2 changes that row's player list.
 */
#include "decoders/decoder_opens.h"
#include "decoders/decoder_table.h"
#include "decoders/dxr2_frame_rate.h"
#include "decoders/dxr2_registers.h"
#include "decoders/dxr3_tv_mode.h"
#include "decoders/luxsonor.h"

static const int noDecoderPlayers[] = {0, 5, 3, -1};
// Visible outside, unlike the other lists, because OpenDxr2 puts one of these two into the Dxr2
// row.
const int Dxr2NewerPlayers[] = {0, 1, 5, -1};
const int Dxr2OlderPlayers[] = {0, 2, -1};
static const int dxr3Players[] = {0, 1, 5, -1};
static const int luxSonorPlayers[] = {0, 5, 6, 7, -1};
static const int hollywoodPlayers[] = {0, 8, -1};
static const int cineMasterPlayers[] = {0, 4, -1};
static const int mpact2Players[] = {0, 9, -1};

/* A null operation does nothing. */
DecoderEntry DecoderTable[DECODER_COUNT] = {
    {"None, player only", noDecoderPlayers, OpenNoDecoder, 0, 0, 0, 0},
    {"Creative Encore Dxr2 (CT7120/CT7220)", Dxr2NewerPlayers, OpenDxr2, CloseDxr2,
     Dxr2ReadRegister, Dxr2WriteRegister, SetDxr2FrameRate},
    {"Creative Encore Dxr3 (CT7230/CT7240)", dxr3Players, OpenDxr3, 0, 0, 0, SetDxr3FrameRate},
    {"LuxSonor LS-220 (CT7160)", luxSonorPlayers, OpenLuxSonor, CloseLuxSonor,
     LuxReadRegister, LuxWriteRegister, SetLuxFrameRate},
    {"RealMagic Hollywood+", hollywoodPlayers, OpenHollywood, 0, 0, 0, 0},
    {"CineMaster Software Engine", cineMasterPlayers, OpenCineMaster, CloseCineMaster, 0, 0, 0},
    {"Chromatic Research Mpact2", mpact2Players, OpenMpact2, CloseMpact2, 0, 0, 0},
};

DecoderEntry *SelectedDecoder;
unsigned char VideoPageKind;

int SelectedDecoderIndex(void)
{
    // Pointer subtraction counts whole rows: &DecoderTable[3] gives 3.
    return SelectedDecoder ? (int)(SelectedDecoder - DecoderTable) : -1;
}

const char *DecoderName(int row)
{
    // A row out of range gives an empty string, not null.
    return row >= 0 && row < DECODER_COUNT ? DecoderTable[row].name : "";
}
