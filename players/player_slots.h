/* What player selection and the general functions need from the subsystems
 * above players. Start-up (ConnectSubsystems in core) fills the record in
 * before the first selection; a null slot does nothing. */
#ifndef MIRABEAM_PLAYER_SLOTS_H
#define MIRABEAM_PLAYER_SLOTS_H

#include "players/catalogue.h"

struct PlayerSlots {
    /* The players list of the selected decoder (first 0, ended by -1);
     * null offers only "None". */
    const int *(*offered_players)(void);
    /* SelectPlayer, in this order, once the row is taken: */
    void (*show_selection)(int row);   /* the Player combo box shows row        */
    void (*reset_frame_rate)(void);    /* frame-rate state back to 0            */
    PlayerSelectedHook on_selected[PLAYER_COUNT];  /* the new player's hook     */
    void (*refresh_pages)(void);       /* the shown page re-reads its state     */
    void (*refresh_video)(void);       /* also the "Refresh Video" function     */
    /* General function "Toggle 7.5 IRE". */
    void (*toggle_ire75)(void);
    /* The shutdown sequence, run by the general function "Shutdown" first. */
    void (*quit_program)(void);
};

extern PlayerSlots PlayerHooks;

#endif
