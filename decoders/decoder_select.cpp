#include <windows.h>

#include "core/app.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "decoders/video_pages.h"
#include "players/catalogue.h"
#include "players/player_control.h"

static void FillPlayerCombo(const DecoderEntry *decoder)
{
    SendDlgItemMessageA(mainWindow, ID_PLAYER_COMBO, CB_RESETCONTENT, 0, 0);
    for (const int *p = decoder->players; *p >= 0; ++p)
        SendDlgItemMessageA(mainWindow, ID_PLAYER_COMBO, CB_ADDSTRING, 0,
                            (LPARAM)PlayerCatalogue[*p].name);
}

void SelectDecoder(int decoder, int player_position)
{
    int opened = 0;
    if (decoder == -1) {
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
        player_position = 0;
    }

    PrefDecoder = decoder;
    SelectedDecoder = &DecoderTable[decoder];
    SendDlgItemMessageA(mainWindow, ID_DECODER_COMBO, CB_SETCURSEL, (WPARAM)decoder, 0);
    ChooseVideoPage();
    FillPlayerCombo(SelectedDecoder);
    SelectPlayer(DetectPlayer ? -1 : player_position);
}

void CloseDecoder(void)
{
    if (!SelectedDecoder)
        return;
    if (SelectedDecoder->close)
        SelectedDecoder->close();
    SelectedDecoder = 0;
}
