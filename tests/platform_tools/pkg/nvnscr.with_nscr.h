/* This file is created by SVI for nscreen defines */
#define NSCR_VEXA
#define NSCR_PCZZ
#define NSCR_PCZK
#define NSCR_WAVX
