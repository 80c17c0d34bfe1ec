/* Detection and release of each decoder row. */
#ifndef MIRABEAM_DECODER_OPENS_H
#define MIRABEAM_DECODER_OPENS_H

/* The two player lists of the Dxr2 row: with the newer Creative software
 * (navigator library present) and with the older one. */
extern const int Dxr2NewerPlayers[];
extern const int Dxr2OlderPlayers[];

/* The engine configuration key the CineMaster open looks for, below
 * HKLM\SOFTWARE\Quadrant International, Inc.\Software Cinemaster\0.9. */
#define CINEMASTER_CONFIG_KEY \
    "SOFTWARE\\Quadrant International, Inc.\\Software Cinemaster\\0.9\\Decoder"
/* Under HKEY_CLASSES_ROOT; the Mpact2 open reads MPACT2_VALUE of it. */
#define MPACT2_SERVER_KEY "CLSID\\{D1C275A0-DA0C-11d1-AECF-00609759EA13}\\InprocServer32"
#define MPACT2_VALUE "ThreadingModel"

int OpenNoDecoder(void);
int OpenDxr2(void);
void CloseDxr2(void);
int OpenDxr3(void);
int OpenHollywood(void);
int OpenCineMaster(void);
void CloseCineMaster(void);
int OpenMpact2(void);
void CloseMpact2(void);

#endif
