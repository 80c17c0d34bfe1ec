/*
 * Fills the Decoder and Player combo boxes and turns a pick into an open decoder and a selected
 * player. A decoder pick closes the old decoder, opens the new one and refills the player list
 * from it before a player is selected.
 */
#include <windows.h>

#include "app/main_window.h"
#include "app/selection.h"
#include "core/app.h"
#include "core/settings.h"
#include "decoders/decoder_table.h"
#include "players/catalogue.h"
#include "players/player_control.h"
#include "ui/page.h"

void FillDecoderCombo(HWND window)
{
    for (int i = 0; i < DECODER_COUNT; ++i)
        SendDlgItemMessageA(window, ID_DECODER_COMBO, CB_ADDSTRING, 0, (LPARAM)DecoderName(i));
}

static void FillPlayerCombo(const int *players)
{
    SendDlgItemMessageA(mainWindow, ID_PLAYER_COMBO, CB_RESETCONTENT, 0, 0);
    // The list holds PlayerCatalogue indices and ends at a negative value. Rows are appended in
    // list order, so a combo box row is also a position in the list.
    for (const int *p = players; *p >= 0; ++p)
        SendDlgItemMessageA(mainWindow, ID_PLAYER_COMBO, CB_ADDSTRING, 0,
                            (LPARAM)PlayerCatalogue[*p].name);
}

void SelectDecoder(int decoder, int player_position)
{
    if (!OpenDecoder(decoder))
        player_position = 0;
    // Reads back which decoder is selected, since the requested row may be -1.
    SendDlgItemMessageA(mainWindow, ID_DECODER_COMBO, CB_SETCURSEL,
                        (WPARAM)SelectedDecoderIndex(), 0);
    FillPlayerCombo(SelectedDecoder->players);
    SelectPlayer(DetectPlayer ? -1 : player_position);
}

void DecoderPicked(int row)
{
    CloseDecoder();
    SelectDecoder(row, 0);
}

void PlayerPicked(int row)
{
    SelectPlayer(row);
}

const int *OfferedPlayerList(void)
{
    return SelectedDecoder ? SelectedDecoder->players : 0;
}

void ShowPlayerSelection(int row)
{
    SendDlgItemMessageA(mainWindow, ID_PLAYER_COMBO, CB_SETCURSEL, (WPARAM)row, 0);
}

void RefreshShownPage(void)
{
    HWND tabsheet = GetDlgItem(mainWindow, ID_TABSHEET);
    if (tabsheet)
        SendMessageA(tabsheet, MSG_REFRESH, 0, 0);
}
