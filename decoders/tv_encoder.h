/* The TV encoder's mode registers: values computed from the settings, and
 * ApplyTvMode, which writes them through the selected decoder. */
#ifndef MIRABEAM_TV_ENCODER_H
#define MIRABEAM_TV_ENCODER_H

/* Registers of the encoder at TV_ENCODER_ADDRESS, always written in this order. */
enum { TV_ENCODER_MODE_REGISTER = 0xCC, TV_ENCODER_OUTPUT_REGISTER = 0xCE };

/* Bits of the two registers. */
enum {
    TV_MODE_SETUP_OFF = 0x40,   /* 0xCC: no 7.5 IRE set-up          */
    TV_MODE_50HZ = 0x04,        /* 0xCC: 50 Hz output               */
    TV_OUTPUT_BASE = 0x82,      /* 0xCE                              */
    TV_OUTPUT_PAL_60HZ = 0x08,  /* 0xCE: PAL Europe/Argentina at 60 Hz */
    TV_OUTPUT_RGB = 0x40        /* 0xCE: RGB output                  */
};

/* Values of TVSystem (the TV Color Signal group's items). */
enum {
    TV_SYSTEM_MULTI = 0,
    TV_SYSTEM_NTSC = 1,
    TV_SYSTEM_PAL_EUROPE = 2,
    TV_SYSTEM_PAL_ARGENTINA = 3,
    TV_SYSTEM_PAL_BRAZIL = 4,
    TV_SYSTEM_COUNT = 5
};

struct TvModeSettings {
    int tv_system;        /* TVSystem                                     */
    int disc_system;      /* DiscSystem: 0 NTSC (60 Hz), 1 PAL (50 Hz)    */
    int ire75;            /* IRE75: 1 set-up on                           */
    int rgb_value;        /* RgbValue                                     */
    int frame_rate_mode;  /* FrameRateMode: 0 follow the disc, 1 60, 2 50 */
};

struct TvEncoderValues {
    unsigned char mode;    /* register 0xCC */
    unsigned char output;  /* register 0xCE */
};

/* The two register values for these settings. Values out of range are
 * taken bit by bit as the settings store holds them: a TVSystem outside
 * 0..4 gives no carrier bits. */
TvEncoderValues TvEncoderRegisters(const TvModeSettings &settings);

/* Writes the registers for the current settings into the encoder, through
 * SelectedDecoder's write_register; only while VideoPageKind is 1. */
void ApplyTvMode(void);

#endif
