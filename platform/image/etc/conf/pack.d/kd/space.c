/*
 * Console keyboard and display.
 */
#include "config.h"

int	kd_nscreens = 8;		/* virtual terminals */
unsigned long	kd_vidbase = 0xa0000;	/* display memory window */
unsigned long	kd_vidsize = 0x20000;
int	kd_beep_hz = 1000;
