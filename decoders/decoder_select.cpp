/* Opening the chosen (or the first detected) decoder and closing it. */
#include <windows.h>

#include "core/app.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"

// The earlier selection is not closed here, so CloseDecoder has to run first; reopening the same
// row would overwrite the handle it holds.
int OpenDecoder(int decoder)
{
    int opened = 0;
    if (decoder == -1) {
        // Detection skips row 0, whose open always succeeds and would end the search at once.
        for (int row = 1; row < DECODER_COUNT && !opened; ++row)
            if (DecoderTable[row].open()) {
                decoder = row;
                opened = 1;
            }
    } else if (decoder >= 0 && decoder < DECODER_COUNT) {
        opened = DecoderTable[decoder].open();
        if (!opened)
            ErrorBox("Unable to find decoder '%s'", DecoderTable[decoder].name);
    }
    if (!opened) {
        DecoderTable[DECODER_NONE].open();
        decoder = DECODER_NONE;
    }
    PrefDecoder = decoder;
    SelectedDecoder = &DecoderTable[decoder];
    return opened;
}

void CloseDecoder(void)
{
    if (!SelectedDecoder)
        return;
    if (SelectedDecoder->close)
        SelectedDecoder->close();
    // Cleared so that a second call returns at the top.
    SelectedDecoder = 0;
}
