/* This file is created by SVI for nscreen defines */
#define NSCR_VEXA                                                                                                      \
    unsigned int nscr_ndev = 0;                                                                                        \
    unsigned int nscr_pd[1] = {0};
#define NSCR_PCZZ
#define NSCR_PCZK
#define NSCR_WAVX
