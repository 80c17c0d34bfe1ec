/* The decoder boards: detection, selection and the players they drive. */
#ifndef MIRABEAM_DECODER_TABLE_H
#define MIRABEAM_DECODER_TABLE_H

enum { DECODER_COUNT = 7 };

/* Decoder indexes; also the Decoder combo box rows and PrefDecoder values.
 * DECODER_DXR2 uses the "Encore" driver set, DECODER_DXR3 "Encore2". */
enum {
    DECODER_NONE = 0,
    DECODER_DXR2 = 1,
    DECODER_DXR3 = 2,
    DECODER_LUXSONOR = 3,
    DECODER_HOLLYWOOD = 4,
    DECODER_CINEMASTER = 5,
    DECODER_MPACT2 = 6
};

/* I2C device addresses on the boards, write form (read form is + 1). */
enum { TV_ENCODER_ADDRESS = 0x8A, BOARD_MEMORY_ADDRESS = 0xA0 };

/* The Video page a decoder brings, set by its open. */
enum {
    VIDEO_PAGE_NONE = 0,        /* "No supported features"   */
    VIDEO_PAGE_TV_ENCODER = 1,
    VIDEO_PAGE_HOLLYWOOD = 2,
    VIDEO_PAGE_DXR2_FILES = 3,  /* Dxr2 without its driver   */
    VIDEO_PAGE_DXR3 = 4,
    VIDEO_PAGE_ENTERTAINMENT = 5
};

/* One decoder choice. A null operation means there is nothing to do. */
struct DecoderEntry {
    const char *name;
    const int *players;  /* player indexes, first 0 ("None"), ended by -1 */
    int (*open)(void);   /* 1: found and ready; sets VideoPageKind */
    void (*close)(void);
    unsigned char (*read_register)(unsigned char device, unsigned char reg);
    void (*write_register)(unsigned char device, unsigned char reg, unsigned char value);
    int (*set_frame_rate)(int option);
};

extern DecoderEntry DecoderTable[DECODER_COUNT];

/* The selected row, or null before the first selection and after CloseDecoder. */
extern DecoderEntry *SelectedDecoder;
extern unsigned char VideoPageKind;

/* Index of SelectedDecoder in DecoderTable, -1 when none is selected. */
int SelectedDecoderIndex(void);

/* Name of decoder row i (0..DECODER_COUNT-1), as the Decoder combo box shows it. */
const char *DecoderName(int row);

/* Opens row decoder, or with -1 the first of rows 1.. that opens, and makes
 * it SelectedDecoder and PrefDecoder. When nothing opens (a chosen row that
 * fails is reported, a row out of range is not), "None, player only" is
 * selected instead and the result is 0; else 1. The main window's combo
 * boxes and the player selection follow in SelectDecoder (core). */
int OpenDecoder(int decoder);
void CloseDecoder(void);

#endif
